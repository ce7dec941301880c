// The 'Fluxo de Caixa' tab over a logged-in data module: its pages built at
// the first showing, the next-number panels following a new receipt.
#include "app/abas/contexto.h"
#include "app/caixa/caixa.h"
#include "app/dm/frmDM.h"
#include "tests/support/pagina_no_servidor.h"
#include "cashbook/pages/pagina_fluxo.h"
#include "cashbook/pages/pagina_recibos.h"
#include "core/prompt.h"
#include "tests/support/test_app.h"
#include "tests/support/test_server.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

namespace qrv::cashbook::teste {
namespace {

// Fixture that puts the tab over a data module whose session and configuration are already set, so
// a test has only to create the page and show it. The tests drive the page through its named child
// widgets and compare what it displays with rows written straight to the database, which play the
// part of other workstations.
class Fluxo : public PaginaNoServidor {
protected:
    void SetUp() override
    {
        // The base goes first: the SQL helper and the data module creation used below come from
        // it.
        PaginaNoServidor::SetUp();
        // This row must be written before qryConfig is opened at the end of SetUp. With mesmo at 1
        // both sides take their number from reciboS, so the next receipt is 42 whether it is an
        // expense or an income.
        sql(QStringLiteral("UPDATE Config SET reciboS = 42, mesmo = 1 WHERE codstr = '0301'"));
        criaDM();
        app::Sessao novaSessao = dm->sessao();
        novaSessao.codStr = uniao;
        novaSessao.usa = 7;
        novaSessao.nomeUsr = QStringLiteral("MARIA");
        // The session is copied, changed and handed back, so the union, the user number and the
        // name take effect together.
        dm->mudaSessao(novaSessao);
        dm->query(QStringLiteral("qryConfig"))->setParam(QStringLiteral("codstr"), uniao).open();
    }
    void TearDown() override
    {
        // The page is released before the base takes down what the page works over. Left to the
        // member's own destruction, it would live on until after TearDown.
        pagina.reset();
        PaginaNoServidor::TearDown();
    }
    app::Contexto ctx;
    std::unique_ptr<PaginaFluxo> pagina;
};

// The nickname box of the expense page decides how the income page lists companies, while the
// income page's own box has no say in it. Both states are tried with the two boxes set opposite to
// each other, so following the wrong one would fail.
TEST_F(Fluxo, BothSidesListTheCompaniesByTheExpensePagesNicknameBox)
{
    // Name and nickname differ, so the text in the list tells which column was used.
    sql(QStringLiteral("INSERT INTO Empresas (codStr, nome, abrev) VALUES ('0301', 'AGROPECUARIA SANTA RITA LTDA', 'AGRO')"));
    pagina = std::make_unique<PaginaFluxo>(ctx);
    // The receipts pages are dereferenced right below, so the first showing has to run before
    // them.
    pagina->registro().primeiraExibicao();
    PaginaRecibos &saida = *pagina->recibos(false);
    PaginaRecibos &entrada = *pagina->recibos(true);
    auto *empresas = entrada.findChild<QComboBox *>(QStringLiteral("cbEmpresaE"));
    auto *apelidoSaida = saida.findChild<QCheckBox *>(QStringLiteral("CheckBox10"));
    auto *apelidoEntrada = entrada.findChild<QCheckBox *>(QStringLiteral("CheckBox12"));
    ASSERT_TRUE(empresas && apelidoSaida && apelidoEntrada);
    apelidoEntrada->setChecked(true);
    // Entering the list fills it again; the box alone is not expected to change the items already
    // there.
    entrada.cbEmpresaSEnter();
    EXPECT_EQ(empresas->itemText(0), QStringLiteral("AGROPECUARIA SANTA RITA LTDA"));
    apelidoSaida->setChecked(true);
    apelidoEntrada->setChecked(false);
    entrada.cbEmpresaSEnter();
    EXPECT_EQ(empresas->itemText(0), QStringLiteral("AGRO"));
}

// Follows one income by cheque and one in cash through the income page, checking after them the
// number panels and the balance panel of the tab around it.
TEST_F(Fluxo, TheFirstShowingBuildsThePagesAndTheNumbersFollowANewReceipt)
{
    pagina = std::make_unique<PaginaFluxo>(ctx);
    app::Aba aba = pagina->registro();
    aba.primeiraExibicao();
    ASSERT_NE(pagina->recibos(false), nullptr);
    ASSERT_NE(pagina->recibos(true), nullptr);
    // Numbers are shown padded with zeros to six digits, so 42 reads 000042.
    EXPECT_EQ(pagina->findChild<QLabel *>(QStringLiteral("nReciboS"))->text(), QStringLiteral("000042"));

    // A cash-free income by cheque for a person, through the income page.
    PaginaRecibos &entrada = *pagina->recibos(true);
    // The person is stored before the name list is entered, since the list is filled at that
    // moment and findData would otherwise not find the id.
    const int pessoa = novaPessoa(QStringLiteral("ANA"));
    auto *nome = entrada.findChild<QComboBox *>(QStringLiteral("cbNomeRE"));
    entrada.cbNomeRSEnter();
    nome->setCurrentIndex(nome->findData(pessoa));
    auto *rubrica = entrada.findChild<QComboBox *>(QStringLiteral("ComboBox5"));
    rubrica->setCurrentIndex(rubrica->findData(3));
    entrada.findChild<QLineEdit *>(QStringLiteral("valorUnRE"))->setText(QStringLiteral("5,00"));
    // Adds the typed item to the receipt; BitBtn30Click further down issues it.
    entrada.BitBtn29Click();
    entrada.findChild<QRadioButton *>(QStringLiteral("rbChequeRS"))->click();
    // An empty function takes the place of the report, so issuing does not depend on a printer.
    entrada.imprimeRelatorio = [](const QString &, const TextosRelatorio &, bool, const QByteArray &) {};
    entrada.BitBtn30Click();
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.lastText().toStdString();
    // An income (tipo 'E') got number 42, which was set in reciboS: the shared numbering at work.
    EXPECT_EQ(conta(QStringLiteral("Recibos"), QStringLiteral("codStr = '0301' AND tipo = 'E' AND nRecibo = 42")), 1);
    // Both panels move from 42 to 43 after a single income receipt, because the sides share the
    // number.
    EXPECT_EQ(pagina->findChild<QLabel *>(QStringLiteral("nReciboS"))->text(), QStringLiteral("000043"));
    EXPECT_EQ(pagina->findChild<QLabel *>(QStringLiteral("nReciboE"))->text(), QStringLiteral("000043"));

    // A cash receipt moves the balance panel.
    poeSaldo(hoje, hoje, reais("100.00"));
    // The list is entered and the person chosen again for the second receipt. The rubric is not:
    // the choice made for the first one still serves.
    entrada.cbNomeRSEnter();
    nome->setCurrentIndex(nome->findData(pessoa));
    entrada.findChild<QLineEdit *>(QStringLiteral("valorUnRE"))->setText(QStringLiteral("5,00"));
    entrada.BitBtn29Click();
    entrada.findChild<QRadioButton *>(QStringLiteral("rbDinheiroRS"))->click();
    entrada.BitBtn30Click();
    // The balance was set to 100.00 after the cheque receipt, so 100.00 plus the 5.00 in cash
    // gives 105.00.
    EXPECT_EQ(pagina->findChild<QLabel *>(QStringLiteral("Panel22"))->text(), app::textoCaixa(reais("105.00")));
}

// The list of deleted receipts is read again when the user moves between pages, with no call from
// the test to refresh it.
TEST_F(Fluxo, AChangeOfPageShowsTheReceiptsDeletedAtAnotherWorkstation)
{
    pagina = std::make_unique<PaginaFluxo>(ctx);
    pagina->registro().primeiraExibicao();
    PaginaRecibos &saida = *pagina->recibos(false);
    auto *excluidos = saida.findChild<QTableView *>(QStringLiteral("JvDBGrid22"));
    auto *paginas = pagina->findChild<QTabWidget *>(QStringLiteral("PageControl5"));
    ASSERT_TRUE(excluidos && paginas);
    paginas->setCurrentIndex(0);
    // Read once while nothing is deleted, so that the row found later can only come from the
    // change of page.
    saida.atualizaListas();
    EXPECT_EQ(excluidos->model()->rowCount(), 0);

    // Another workstation deletes an expense receipt of the union.
    const int pessoa = novaPessoa(QStringLiteral("ANA"));
    // A deleted receipt keeps its row with status 1, and its reason goes to HistoricoDelete; the
    // two inserts leave what a deletion leaves.
    sql(QStringLiteral("INSERT INTO Recibos (codStr, nRecibo, tipo, nome, idNome, pagamento, data, valor, status) "
                       "VALUES ('0301', 7, 'S', 'P', %1, 'D', NOW(), 5.00, 1)").arg(pessoa));
    sql(QStringLiteral("INSERT INTO HistoricoDelete (CodStr, tipo, recibo, data, motivo) "
                       "VALUES ('0301', 1, 7, NOW(), 'LANCADO EM DOBRO')"));
    // Goes away and comes back because a tab widget signals no change when it is given the index
    // it already has.
    paginas->setCurrentIndex(1);
    paginas->setCurrentIndex(0);
    ASSERT_EQ(excluidos->model()->rowCount(), 1);
    EXPECT_EQ(excluidos->model()->index(0, 0).data().toString(), QStringLiteral("7"));
}

// With separate numbering, one change of page has to refresh the number on both receipts pages,
// the one shown and the one hidden.
TEST_F(Fluxo, AChangeOfPageShowsOnBothReceiptsPagesTheNumberAnotherWorkstationTook)
{
    // With mesmo at 0 the expense side keeps 42 and the income side counts from 7. SetUp opened
    // qryConfig before this update, so seeing 7 below takes a later read.
    sql(QStringLiteral("UPDATE Config SET reciboE = 7, mesmo = 0 WHERE codstr = '0301'"));
    pagina = std::make_unique<PaginaFluxo>(ctx);
    pagina->registro().primeiraExibicao();
    auto *paginas = pagina->findChild<QTabWidget *>(QStringLiteral("PageControl5"));
    ASSERT_TRUE(paginas);
    // Both pages have a label called numeroRecibo, so the search starts from the page of the
    // wanted side and not from the tab.
    const auto numero = [&](bool entrada) {
        return pagina->recibos(entrada)->findChild<QLabel *>(QStringLiteral("numeroRecibo"))->text();
    };
    EXPECT_EQ(numero(false), QStringLiteral("000042"));
    EXPECT_EQ(numero(true), QStringLiteral("000007"));

    // Another workstation issues a receipt of each side.
    sql(QStringLiteral("UPDATE Config SET reciboS = 43, reciboE = 8 WHERE codstr = '0301'"));
    paginas->setCurrentIndex(1);
    EXPECT_EQ(pagina->findChild<QLabel *>(QStringLiteral("nReciboE"))->text(), QStringLiteral("000008"));
    EXPECT_EQ(numero(true), QStringLiteral("000008"));
    // The expense label is checked too, though a single page change was made: 42 must have become
    // 43 there as well.
    EXPECT_EQ(numero(false), QStringLiteral("000043"));
}

} // namespace
} // namespace qrv::cashbook::teste
