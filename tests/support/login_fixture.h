#pragma once
// What the login and user-account tests add to the data-module fixture: a
// temporary per-user registry and the seeded unions and users.
#include "core/registry.h"
#include "tests/support/dm_fixture.h"

#include <QTemporaryDir>

namespace qrv::test {


// Unions of the seed: 8101 with the master "ana", 8102 with a user of the
// same name and password, 8103 off-line, 8104 without CONTROLE and Config.
inline constexpr int kSindicatoA = 8101;
inline constexpr int kSindicatoB = 8102;
inline constexpr int kSindicatoOff = 8103;
inline constexpr int kSindicatoSemControle = 8104;

struct Marcas {
    bool p1 = false, p2 = false, p3 = false, p4 = false, p5 = false;
};

class LoginFixture : public DmFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A user row with the password stored as the program stores it.
    int insereUsuario(const QString &codStr, const QString &nome, const QString &senha, bool master = false,
                      Marcas m = {}, int aparencia = 0);
    static int conta(const QString &sql);
    QString registroSTR() const;
    // A fresh, empty per-user registry for the forms created next.
    void novoRegistro();

    QTemporaryDir dir;
    QString registroPath;
};

} // namespace qrv::test
