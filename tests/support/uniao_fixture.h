#pragma once
// A union of its own for each test on the test program's server, with its
// settings row and main member type, and a workstation connection.
#include "app/engine/sessao.h"
#include "core/money.h"
#include "db/connection.h"
#include "tests/support/test_server.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

namespace qrv {
void PrintTo(const Money &m, std::ostream *os);
}

namespace qrv::members::test {

class UniaoTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    db::Connection &admin() { return qrv::test::sharedServer().admin(); }
    // A new workstation connection (tests of concurrency open several).
    std::unique_ptr<db::Connection> conecta();

    // A member inserted as it stands; `meses` dues rows of earlier months.
    std::uint64_t socio(int tipo, int mesesAtras = 10, const QString &status = QStringLiteral("A"),
                        const QString &cod = QString());
    void pagos(std::uint64_t id, int n, int anoInicial = 2000);
    int flag(std::uint64_t id);
    void poeFlag(std::uint64_t id, int v);
    qlonglong conta(const QString &sql);
    QVariant valor(const QString &sql);
    Money saldo(const QDate &dia);
    // A trigger that refuses the `n`-th row written to `tabela` (INSERT or
    // UPDATE) in this connection's session, dropped at the end of the test.
    void falhaNaLinha(const QString &tabela, const QString &evento, int n, const QString &condicao = QString());

    QString cod;
    app::Sessao sessao;
    std::unique_ptr<db::Connection> conn;
    QStringList gatilhos;
};

} // namespace qrv::members::test
