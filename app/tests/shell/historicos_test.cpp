// A login reads only what its first page shows: no audit row and no
// receipt history; the log sheet and the receipt histories still show
// every row as the user scrolls, searches or filters.
#include "cashbook/engine/listas.h"
#include "cashbook/pages/pagina_recibos.h"
#include "tests/support/shell_fixture.h"

namespace qrv::app::teste {

namespace {

// Statements the server ran since the log was started whose text has `trecho`.
int rodadas(const char *trecho)
{
    return qrv::test::sharedServer()
        .admin()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM mysql.general_log WHERE command_type IN ('Query', 'Execute') "
                               "AND CONVERT(argument USING latin1) LIKE :t AND CONVERT(argument USING latin1) NOT LIKE '%general_log%'"),
                {{QStringLiteral("t"), QStringLiteral("%%%1%%").arg(QLatin1String(trecho))}})
        .toInt();
}

// Scrolls the grid to its end until every row is read, as the user does.
int rolaAteOFim(QTableView &grid)
{
    for (int vez = 0; vez < 100 && grid.model()->canFetchMore(QModelIndex()); ++vez) {
        grid.scrollToBottom();
        QCoreApplication::processEvents();
        if (grid.model()->canFetchMore(QModelIndex()))
            grid.model()->fetchMore(QModelIndex()); // a view not laid out yet
    }
    return grid.model()->rowCount();
}

class Historicos : public Shell {
protected:
    void SetUp() override
    {
        Shell::SetUp();
        // 1,200 audit rows since 2021, half of the members' module, and 10
        // from before 2020 that the log never shows; 450 expense receipts,
        // numbers 1 to 450, to one person, 3 of them deleted.
        exec(QStringLiteral(
            "SET SESSION max_recursive_iterations = 100000;"
            "INSERT INTO Log (codstr, `user`, `time`, acao, modulo, dados) "
            "WITH RECURSIVE n AS (SELECT 1 AS k UNION ALL SELECT k + 1 FROM n WHERE k < 1210) "
            "SELECT '0301', 1, IF(k <= 1200, TIMESTAMP('2021-01-01') + INTERVAL k HOUR, '2019-05-05'), 'Alterou', "
            "IF(k % 2 = 0, 'Sócios', 'Recibos'), CONCAT('linha ', k) FROM n;"
            "DELETE FROM Recibos WHERE codStr = '0301'; DELETE FROM HistoricoDelete WHERE CodStr = '0301';"
            "INSERT INTO Pessoas (codStr, nome, abrev, status) VALUES ('0301', 'PEDRO DAS NEVES', 'PN', 0);"
            "SET @p = LAST_INSERT_ID();"
            "INSERT INTO Recibos (codStr, nRecibo, tipo, nome, idNome, pagamento, data, valor, status) "
            "WITH RECURSIVE n AS (SELECT 1 AS k UNION ALL SELECT k + 1 FROM n WHERE k < 450) "
            "SELECT '0301', k, 'S', 'P', @p, 'T', '2024-03-01' + INTERVAL k DAY, 10.00 + k, IF(k IN (7, 8, 9), 1, 0) FROM n;"
            "INSERT INTO HistoricoDelete (CodStr, tipo, recibo, data, motivo) VALUES "
            "('0301', 1, 7, NOW(), 'ERRO'), ('0301', 1, 8, NOW(), 'ERRO'), ('0301', 1, 9, NOW(), 'ERRO');"
            "UPDATE Config SET reciboS = 451 WHERE codstr = '0301';"
            "SET GLOBAL log_output = 'TABLE'; SET GLOBAL general_log = 1; TRUNCATE mysql.general_log;"));
    }
    void TearDown() override
    {
        exec(QStringLiteral("SET GLOBAL general_log = 0; TRUNCATE mysql.general_log;"));
        Shell::TearDown();
    }
};

} // namespace

TEST_F(Historicos, TheLoginReadsNoLogNorHistoryAndTheirPagesShowEveryRowAsTheyAreUsed)
{
    // The login's session and shared lists, then the first showing.
    app::Sessao mestre = dm->sessao();
    mestre.master = true;
    dm->relLog->close();
    dm->abreSessao(mestre);
    dm->abreConsultas();
    janela().inicio = 0; // as after a login
    TfPrincipal &jan = mostra();
    EXPECT_EQ(rodadas("FROM Log"), 0);
    EXPECT_EQ(rodadas("AS extenso FROM Recibos"), 0);
    EXPECT_EQ(rodadas("JOIN HistoricoDelete"), 0);
    EXPECT_EQ(dm->relLog->linhasLidas(), 0u);
    EXPECT_EQ(dm->qryLog->linhasLidas(), 0u);
    for (const char *nome : {"qryRecibosS", "qryRecibosE", "qryRecibosA", "qryHistoricoDelete", "qryHistoricoDeleteMensa"})
        EXPECT_EQ(dm->query(QLatin1String(nome))->linhasLidas(), 0u) << nome;

    // 'Relatórios' entered: still no log until its sheet is shown; then a
    // page of it, every row as it is scrolled, each filter whole.
    vaiPara(jan, "TabSheet4");
    QCoreApplication::processEvents();
    EXPECT_EQ(rodadas("FROM Log"), 0);
    QWidget &relatorios = *filho<QWidget>(jan, "TabSheet4");
    filho<QTabWidget>(relatorios, "PageControl4")->setCurrentWidget(filho<QWidget>(relatorios, "TabSheet38"));
    QCoreApplication::processEvents();
    auto &log = *filho<QTableView>(jan, "JvDBGrid12");
    // A page, or two when the grid asks for more before it is laid out.
    EXPECT_GE(log.model()->rowCount(), TDM::kPaginaHistorico);
    EXPECT_LE(log.model()->rowCount(), 2 * TDM::kPaginaHistorico);
    EXPECT_LE(rodadas("FROM Log"), 2);
    // The showing's own login row and the one of this test's session come on top.
    const int socios =
        valor(QStringLiteral("SELECT COUNT(*) FROM SOCIOS2.Log WHERE codstr = :c AND modulo = 'Sócios' "
                             "AND `time` >= '2020-01-01'"))
            .toInt();
    EXPECT_EQ(socios, 600);
    EXPECT_EQ(rolaAteOFim(log), socios);
    EXPECT_EQ(log.model()->index(socios - 1, 4).data().toString(), QStringLiteral("linha 2"));
    filho<QRadioButton>(jan, "RadioGroup14_7")->click(); // 'Todos'
    const int todos =
        valor(QStringLiteral("SELECT COUNT(*) FROM SOCIOS2.Log WHERE codstr = :c AND `time` >= '2020-01-01'")).toInt();
    EXPECT_GE(todos, 1200);
    EXPECT_LE(log.model()->rowCount(), 2 * TDM::kPaginaHistorico);
    EXPECT_EQ(rolaAteOFim(log), todos);

    // The expense receipts: a page when the cash book is shown, the rest as
    // the grid scrolls; a number beyond the page is found; a filter.
    vaiPara(jan, "TabSheet3");
    QCoreApplication::processEvents();
    cashbook::PaginaRecibos *saida = nullptr;
    for (auto *p : jan.findChildren<cashbook::PaginaRecibos *>())
        if (p->lado() == cashbook::Lado::Saida)
            saida = p;
    ASSERT_NE(saida, nullptr);
    auto &lista = *filho<QTableView>(*saida, "JvDBGrid7");
    EXPECT_GE(lista.model()->rowCount(), cashbook::kPaginaRecibos);
    EXPECT_LE(lista.model()->rowCount(), 2 * cashbook::kPaginaRecibos);
    EXPECT_EQ(rodadas("JOIN HistoricoDelete"), 1); // the deleted list's first page
    // The income side is not shown: none of its receipts is read.
    EXPECT_EQ(rodadas("r.tipo IN ('E', 'C', 'F')"), 0);
    filho<QLineEdit>(*saida, "Edit14")->setText(QStringLiteral("12"));
    EXPECT_EQ(lista.currentIndex().row() >= 0 ? lista.model()->index(lista.currentIndex().row(), 0).data().toString()
                                              : QString(),
              QStringLiteral("129"));
    filho<QLineEdit>(*saida, "Edit14")->setText(QStringLiteral("5"));
    ASSERT_GE(lista.currentIndex().row(), 0);
    EXPECT_EQ(lista.model()->index(lista.currentIndex().row(), 0).data().toString(), QStringLiteral("59"));
    filho<QLineEdit>(*saida, "Edit14")->setText(QStringLiteral("6"));
    EXPECT_EQ(lista.model()->index(lista.currentIndex().row(), 0).data().toString(), QStringLiteral("69"));
    filho<QLineEdit>(*saida, "Edit14")->setText(QStringLiteral("10"));
    EXPECT_EQ(lista.model()->index(lista.currentIndex().row(), 0).data().toString(), QStringLiteral("109"));
    filho<QLineEdit>(*saida, "Edit14")->setText(QStringLiteral("1"));
    EXPECT_EQ(lista.model()->index(lista.currentIndex().row(), 0).data().toString(), QStringLiteral("199"));
    filho<QLineEdit>(*saida, "Edit14")->setText(QStringLiteral("3"));
    EXPECT_EQ(lista.model()->index(lista.currentIndex().row(), 0).data().toString(), QStringLiteral("399"));
    filho<QLineEdit>(*saida, "Edit14")->setText(QStringLiteral("8"));
    EXPECT_EQ(lista.model()->index(lista.currentIndex().row(), 0).data().toString(), QStringLiteral("89"));
    filho<QLineEdit>(*saida, "Edit14")->setText(QStringLiteral("x"));
    EXPECT_EQ(lista.model()->index(lista.currentIndex().row(), 0).data().toString(), QStringLiteral("89"));
    EXPECT_EQ(rolaAteOFim(lista), 447);
    EXPECT_EQ(lista.model()->index(446, 0).data().toString(), QStringLiteral("1"));
    filho<QRadioButton>(*saida, "rbValor15")->click();
    filho<QLineEdit>(*saida, "Edit15")->setText(QStringLiteral("11,00"));
    saida->BitBtn34Click();
    EXPECT_EQ(lista.model()->rowCount(), 1);
    EXPECT_EQ(lista.model()->index(0, 0).data().toString(), QStringLiteral("1"));
    filho<QLineEdit>(*saida, "Edit15")->clear();
    saida->BitBtn34Click();
    EXPECT_EQ(rolaAteOFim(lista), 447);
    EXPECT_TRUE(avisos.messages.isEmpty()) << avisos.lastText().toStdString();
}

} // namespace qrv::app::teste
