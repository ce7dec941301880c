#pragma once
#include "tests/support/test_app.h"
// What the login and user-account tests share: the application object, a
// data module on the test server pointed as a workstation's would be, a
// temporary per-user registry, the scripted prompt and the seeded unions.
#include "app/dm/frmDM.h"
#include "core/prompt.h"
#include "core/registry.h"
#include "tests/support/test_server.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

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

class LoginFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A data module as the start-up leaves it: session server, port and
    // database of the workstation, connected to the test server.
    app::TDM &criaDM(MachineSettings s);
    app::TDM &criaDM() { return criaDM(settings); }
    // Points a data module made elsewhere (by the start-up) at the test server.
    static void apontaParaTeste(app::TDM &dm);

    // A user row with the password stored as the program stores it.
    int insereUsuario(const QString &codStr, const QString &nome, const QString &senha, bool master = false,
                      Marcas m = {}, int aparencia = 0);
    static int conta(const QString &sql);
    QString registroSTR() const;
    // A fresh, empty per-user registry for the forms created next.
    void novoRegistro();

    MachineSettings settings;
    QTemporaryDir dir;
    QString registroPath;
    std::unique_ptr<app::TDM> dm;
    ScriptedPrompt prompts;
    std::unique_ptr<PromptGuard> guard;
};

} // namespace qrv::test
