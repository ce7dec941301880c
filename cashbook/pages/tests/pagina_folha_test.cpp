// The payroll page offscreen: the list refuses in order, a run pays the
// selected rows and moves the cash.
#include "cashbook/pages/pagina_folha.h"
#include "tests/support/pagina_no_servidor.h"
#include "core/prompt.h"
#include "gui/money_edit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

namespace qrv::cashbook::teste {
namespace {

// Fixture for the payroll page: it starts with no payroll or salary rows for the union and with
// 5000.00 in cash on the days from six days ago to today, so a run can be dated in the past.
class Folha : public PaginaNoServidor {
protected:
    void SetUp() override
    {
        PaginaNoServidor::SetUp();
        // Rows left from elsewhere would make the person look already registered or upset the
        // count of salaries paid.
        sql(QStringLiteral("DELETE FROM Folha WHERE codStr = '0301'; DELETE FROM Salarios WHERE codStr = '0301';"));
        poeSaldo(hoje.addDays(-6), hoje, reais("5000.00"));
    }
};

// One person goes through the whole cycle: refused without a name, refused without a salary,
// registered, refused as a duplicate, paid, and the payment deleted.
TEST_F(Folha, TheListRefusesInOrderAndARunPaysTheSelectedRows)
{
    const int ana = novaPessoa(QStringLiteral("ANA"));
    sql(QStringLiteral("UPDATE Pessoas SET sindicato = 1 WHERE id = %1").arg(ana));
    PaginaFolha p(*conn, sessao);
    // The page gets its rubrics through this function; here it supplies a single one, with id 5.
    p.encheRubricaSaida = [](QComboBox &c) { c.clear(); c.addItem(QStringLiteral("1.1 SALARIOS"), 5); };
    auto *lista = em<QComboBox>(p, "cbListaFunc");
    em<QPushButton>(p, "BitBtn25")->click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Você deve selecionar uma pessoa ou a pessoa informada não esta cadastrada!"));
    p.cbListaFuncEnter();
    lista->setCurrentIndex(lista->findText(QStringLiteral("ANA")));
    em<QPushButton>(p, "BitBtn25")->click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Você deve informar ao menos algum Salário!"));
    em<gui::MoneyEdit>(p, "edSalario1")->setText(QStringLiteral("1000,00"));
    em<QPushButton>(p, "BitBtn25")->click();
    // The list falling back to its heading is the sign that the registration was accepted.
    EXPECT_EQ(lista->currentText(), QStringLiteral("LISTA DE DIRETORES E FUNCIONÁRIOS"));
    // After that reset the list is filled and the person chosen again. A salary is typed as well,
    // so the refusal that follows is for the duplicate and not for a missing value.
    p.cbListaFuncEnter();
    lista->setCurrentIndex(lista->findText(QStringLiteral("ANA")));
    em<gui::MoneyEdit>(p, "edSalario1")->setText(QStringLiteral("5,00"));
    em<QPushButton>(p, "BitBtn25")->click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Esta pessoa ja esta cadastrada na Folha de Pagamento!"));

    auto *rubrica = em<QComboBox>(p, "ComboBox22");
    p.encheRubricaSaida(*rubrica);
    rubrica->setCurrentIndex(0);
    p.completaDatas();
    // The run is dated yesterday, so the balance is looked up on that day and not on today's.
    em<QDateEdit>(p, "JvDateEdit6")->setDate(hoje.addDays(-1));
    // A rubric and a date are already given, which leaves the missing selection as the reason for
    // the refusal.
    em<QPushButton>(p, "BitBtn27")->click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Selecione ao menos uma pessoa da Folha de Pagamento!"));
    em<QTableView>(p, "JvDBGrid1")->selectAll();
    em<QPushButton>(p, "BitBtn27")->click();
    // One selected row of 1000.00 takes the balance of the payment day from 5000.00 to 4000.00.
    EXPECT_EQ(saldo(hoje.addDays(-1)), reais("4000.00"));
    EXPECT_EQ(conta(QStringLiteral("Salarios"), QStringLiteral("codStr = '0301' AND ano = YEAR(CURDATE()) AND mes = 1")), 1);

    // The answer is queued before the click because the question is asked and answered inside it.
    prompts.answerNext(Answer::Yes);
    em<QPushButton>(p, "BitBtn43")->click();
    EXPECT_EQ(prompts.questions.value(0), QStringLiteral("Você deseja excluir o pagamento de salário de ANA?"));
    // Deleting the payment gives the 1000.00 back, up to today's balance: 4000.00 returns to
    // 5000.00.
    EXPECT_EQ(saldo(hoje), reais("5000.00"));
}

} // namespace
} // namespace qrv::cashbook::teste
