// The advances page offscreen: an advance, the party's open balance, a
// repayment, and the printing of the number the receipt stored.
#include "cashbook/frmAdiantamentosD.h"
#include "cashbook/pages/pagina_adiantamentos.h"
#include "tests/support/pagina_no_servidor.h"
#include "core/prompt.h"
#include "db/query.h"
#include "gui/money_edit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace qrv::cashbook::teste {
namespace {

// Leaves member 7 as the only one of union 0301, so the name list and the grid can hold just this
// party from DADOS, and gives the cash 1000.00 to lend from.
class Adiantamentos : public PaginaNoServidor {
protected:
    void SetUp() override
    {
        PaginaNoServidor::SetUp();
        sql(QStringLiteral("DELETE FROM DADOS WHERE id = 7 OR cod = '0301';"
                           "INSERT INTO DADOS (id, cod, nome, status) VALUES (7, '0301', 'JOAO DA ROCA', 'A');"));
        poeSaldo(hoje.addDays(-6), hoje, reais("1000.00"));
    }
};

// The balance goes from 1000.00 to 500.00 with the advance, and back to 1000.00 after repayments
// of 200.00 and 300.00. The party then stays in the grid with nothing owed.
TEST_F(Adiantamentos, AnAdvanceAndItsRepaymentsLeaveTheMemberListedAtZero)
{
    PaginaAdiantamentos p(*conn, sessao);
    struct Impresso {
        Lado lado;
        QString numero, nome, tipo;
    };
    // Filled by the print callback in place of a printer. Its size also shows that nothing was
    // issued by the refused clicks: it is still 1 after two refusals and one advance.
    std::vector<Impresso> impressos;
    p.imprime = [&](Lado lado, const ReciboEmitido &f, const QString &nome, int, const QString &tipo, bool) {
        impressos.push_back({lado, f.numero, nome, tipo});
    };
    p.encheRubricaSaida = [](QComboBox &c) { c.clear(); c.addItem(QStringLiteral("2.1 ADIANTAMENTOS"), 9); };
    p.encheRubricaEntrada = [](QComboBox &c) { c.clear(); c.addItem(QStringLiteral("1.4 DEVOLUCOES"), 11); };

    // The rubric is checked before the name. With the rubric and an amount filled in, the second
    // click gets as far as the missing name.
    em<QPushButton>(p, "BitBtn52")->click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("A rubrica de quitação de adiantamento escolhida esta em branco ou é inválida!"));
    auto *rubricaQ = em<QComboBox>(p, "ComboBox30");
    p.encheRubricaEntrada(*rubricaQ);
    rubricaQ->setCurrentIndex(0);
    em<gui::MoneyEdit>(p, "JvValidateEdit17")->setText(QStringLiteral("200,00"));
    em<QPushButton>(p, "BitBtn52")->click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("O nome escolhido esta em branco ou é inválido!"));

    // The kind of party is chosen before the list is filled, and the name can be looked up only
    // after the filling.
    em<QRadioButton>(p, "rbSocio24")->click();
    p.ComboBox25Enter();
    auto *nomes = em<QComboBox>(p, "ComboBox25");
    nomes->setCurrentIndex(nomes->findText(QStringLiteral("JOAO DA ROCA")));
    auto *rubrica = em<QComboBox>(p, "ComboBox28");
    p.encheRubricaSaida(*rubrica);
    rubrica->setCurrentIndex(0);
    em<gui::MoneyEdit>(p, "JvValidateEdit16")->setText(QStringLiteral("500,00"));
    em<QPushButton>(p, "BitBtn51")->click();
    ASSERT_EQ(impressos.size(), 1u) << prompts.lastText().toStdString();
    EXPECT_EQ(impressos[0].numero, QStringLiteral("000100"));
    EXPECT_EQ(impressos[0].tipo, QStringLiteral("Z"));
    EXPECT_EQ(saldo(hoje), reais("500.00"));
    EXPECT_EQ(nomes->currentText(), QString());

    // The repayment takes its party from the selected grid row, which Panel42 confirms by name.
    em<QTableView>(p, "JvDBGrid3")->selectRow(0);
    EXPECT_EQ(em<QLabel>(p, "Panel42")->text(), QStringLiteral("JOAO DA ROCA"));
    // Only the amount is typed again: the party and the rubric chosen before must outlast the
    // first repayment.
    for (const char *v : {"200,00", "300,00"}) {
        em<gui::MoneyEdit>(p, "JvValidateEdit17")->setText(QLatin1String(v));
        em<QPushButton>(p, "BitBtn52")->click();
    }
    ASSERT_EQ(impressos.size(), 3u) << prompts.lastText().toStdString();
    EXPECT_EQ(impressos[2].lado, Lado::Entrada);
    EXPECT_EQ(impressos[2].nome, QStringLiteral("JOAO DA ROCA"));
    EXPECT_EQ(saldo(hoje), reais("1000.00"));
    auto *grade = em<QTableView>(p, "JvDBGrid3");
    ASSERT_EQ(grade->model()->rowCount(), 1);
    EXPECT_EQ(grade->model()->index(0, 1).data().toString(), Money().toDisplay());

    // The dialog lists the party's receipts and sends deletions to the receipts page.
    int vistos = 0;
    // Runs the dialog's handlers directly, without showing it. The query is only lent to the
    // dialog, which lives no longer than this call.
    p.mostraDetalhes = [&](int idNome, const QString &letra, db::Query &q) {
        TfAdiantamentosD d;
        d.idNome = idNome;
        d.letra = letra;
        d.detalhes = &q;
        d.FormActivate();
        vistos = q.recordCount();
        d.BitBtn28Click();
    };
    p.JvDBGrid3DblClick();
    // One advance and two repayments.
    EXPECT_EQ(vistos, 3);
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Por favor, exclua o recibo correspondente na aba RECIBOS!"));
}

} // namespace
} // namespace qrv::cashbook::teste
