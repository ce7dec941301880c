// A page following the stored actions on its connection.
#include "app/funcoes/acompanha.h"

#include "db/error.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

void armazena(qrv::db::Connection &conn, const QString &sql)
{
    conn.alteracoes().anota(sql);
    conn.alteracoes().confirma();
}

// An action stored while the page reads (a question asked during the read
// runs the event loop, and a worker's announcement comes in): the page reads
// once more after, so it never stays behind it.
TEST(Acompanha, AnActionStoredWhileThePageReadsIsReadOnceMoreAfter)
{
    qrv::db::Connection conn(QStringLiteral("sem servidor"));
    QWidget pagina;
    pagina.show();
    int leituras = 0;
    auto *acompanha = new Funcoes::Acompanha(pagina, conn, {QStringLiteral("Recibos")}, [&] {
        if (++leituras == 1)
            armazena(conn, QStringLiteral("UPDATE Recibos SET status = 1 WHERE id = 1"));
    });
    armazena(conn, QStringLiteral("INSERT INTO Recibos (id) VALUES (1)"));
    EXPECT_EQ(leituras, 2);
    EXPECT_FALSE(acompanha->pendente());
    armazena(conn, QStringLiteral("UPDATE Pessoas SET nome = 'X' WHERE id = 1"));
    EXPECT_EQ(leituras, 2); // a table it does not show
}

// A read that itself stores what the page follows does not read on and on:
// it stops and waits for the next showing.
TEST(Acompanha, AReadThatStoresWhatItFollowsStops)
{
    qrv::db::Connection conn(QStringLiteral("sem servidor"));
    QWidget pagina;
    pagina.show();
    int leituras = 0;
    auto *acompanha = new Funcoes::Acompanha(pagina, conn, {QStringLiteral("vCaixa")}, [&] {
        ++leituras;
        armazena(conn, QStringLiteral("INSERT INTO vCaixa (codstr) VALUES ('0301')"));
    });
    armazena(conn, QStringLiteral("UPDATE vCaixa SET caixa = 1"));
    EXPECT_EQ(leituras, 3);
    EXPECT_TRUE(acompanha->pendente());
}

// A read that failed while the page was shown is tried again when the page
// is shown next.
TEST(Acompanha, AReadThatFailedIsTriedAgainAtTheNextShowing)
{
    qrv::db::Connection conn(QStringLiteral("sem servidor"));
    QWidget pagina;
    pagina.show();
    int leituras = 0;
    auto *acompanha = new Funcoes::Acompanha(pagina, conn, {QStringLiteral("Recibos")}, [&] {
        if (++leituras == 1)
            throw qrv::db::Error(qrv::db::ErrorKind::ConnectionLost, 0, QStringLiteral("gone"));
    });
    armazena(conn, QStringLiteral("INSERT INTO Recibos (id) VALUES (1)"));
    EXPECT_EQ(leituras, 1);
    EXPECT_TRUE(acompanha->pendente());
    pagina.hide();
    pagina.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(leituras, 2);
    EXPECT_FALSE(acompanha->pendente());
}

} // namespace
