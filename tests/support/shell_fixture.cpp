/*
 * Puts one union, '0301', on the shared test server and a main window over it. SetUp() wipes and
 * reseeds the union's rows as the administrator, builds the data module, gives it the session and
 * only then opens the queries; janela() makes the window on demand after that. The free functions
 * read the tables through the administrator's connection, so a test can compare what was written
 * with what the window shows.
 */
#include "tests/support/shell_fixture.h"

#include <QCoreApplication>

namespace qrv::app::teste {

using qrv::test::sharedServer;

void exec(const QString &sql) { sharedServer().exec(sql); }

void vaiPara(TfPrincipal &jan, const char *pagina)
{
    filho<QTabWidget>(jan, "PageControl1")->setCurrentWidget(filho<QWidget>(jan, pagina));
}

// No rows, or a row without columns, gives a null QVariant, which the toInt() in SetUp() turns
// into 0.
QVariant valor(const QString &sql)
{
    const auto r = sharedServer().admin().select(sql, {{QStringLiteral("c"), kUniao}});
    return r.rows.empty() || r.rows[0].empty() ? QVariant() : r.rows[0][0];
}

int logs(const QString &dados)
{
    const auto r = sharedServer().admin().select(
        QStringLiteral("SELECT COUNT(*) FROM SOCIOS2.Log WHERE codstr = :c AND dados = :d"),
        {{QStringLiteral("c"), kUniao}, {QStringLiteral("d"), dados}});
    // COUNT(*) returns one row even when nothing matches, so no empty check is needed.
    return r.rows[0][0].toInt();
}

QString retrato()
{
    QString out;
    const char *const tabelas[][2] = {{"Config", "codstr"}, {"CONTROLE", "codstr"}, {"Diretoria", "codstr"},
                                      {"Usa", "codStr"},     {"Log", "codstr"},      {"vCaixa", "codstr"}};
    for (const auto &t : tabelas) {
        // Table and column names cannot be bound as parameters, so they are pasted in from the
        // fixed list above; only the union is bound.
        const auto r = sharedServer().admin().select(
            QStringLiteral("SELECT * FROM SOCIOS2.%1 WHERE %2 = :c ORDER BY 1").arg(QLatin1String(t[0]), QLatin1String(t[1])),
            {{QStringLiteral("c"), kUniao}});
        out += QLatin1String(t[0]) + QLatin1Char(':');
        for (const auto &row : r.rows) {
            for (const QVariant &v : row)
                out += v.toString() + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
    }
    return out;
}

void Shell::SetUp()
{
    guiApp();
    DmFixture::SetUp();
    // The server outlives each test, so the union's old rows go first. The dbasico row is not
    // deleted, and INSERT IGNORE tolerates one that is already there.
    exec(QStringLiteral(
        "USE SOCIOS2;"
        "DELETE FROM Config WHERE codstr = '0301'; DELETE FROM CONTROLE WHERE codstr = '0301';"
        "DELETE FROM Diretoria WHERE codstr = '0301'; DELETE FROM Usa WHERE codStr = '0301';"
        "DELETE FROM Log WHERE codstr = '0301'; DELETE FROM vCaixa WHERE codstr = '0301';"
        "INSERT IGNORE INTO COMUM.dbasico (Cod, CodReg, Munnome, nome) VALUES (301, 7, 'SERRA ALTA', 'STR DE SERRA ALTA');"
        "INSERT INTO Config (codstr, nome, recibo, reciboS, reciboE, social, meses) "
        "  VALUES ('0301', 'STR DE SERRA ALTA', 5, 10, 20, 12.50, 3);"
        "INSERT INTO Usa (codStr, nome, master) VALUES ('0301', 'MARIA', 0);"));

    criaDM();
    // The session as the login leaves it.
    app::Sessao novaSessao = dm->sessao();
    novaSessao.codStr = kUniao;
    // The Usa row was inserted without an id, so its number is read back.
    novaSessao.usa = valor(QStringLiteral("SELECT id FROM SOCIOS2.Usa WHERE codStr = :c")).toInt();
    novaSessao.nomeUsr = QStringLiteral("MARIA");
    dm->mudaSessao(novaSessao);
    dm->query(QStringLiteral("qryConfig"))->setParam(QStringLiteral("codstr"), kUniao).open();
    dm->relLog->setParam(QStringLiteral("codstr"), kUniao).open();
}

void Shell::TearDown()
{
    // Left to the fixture's destructor, the window would outlive the base fixture's teardown.
    w.reset();
    DmFixture::TearDown();
}

TfPrincipal &Shell::janela()
{
    if (!w)
        w = std::make_unique<TfPrincipal>();
    return *w;
}

TfPrincipal &Shell::mostra()
{
    janela().show();
    QCoreApplication::processEvents();
    return *w;
}

} // namespace qrv::app::teste
