// The 'Movimentações' page offscreen: its fields follow the kind, its
// buttons call the rules and show their refusals.
#include "cashbook/pages/pagina_movimentos.h"
#include "tests/support/pagina_no_servidor.h"
#include "core/prompt.h"
#include "gui/money_edit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qrv::cashbook::teste {
namespace {

// Fixture for the movements page: no movements stored for the union and 100.00 in cash from six
// days ago to today, so a movement dated in the past has later balances to change.
class Movimentos : public PaginaNoServidor {
protected:
    void SetUp() override
    {
        PaginaNoServidor::SetUp();
        sql(QStringLiteral("DELETE FROM Movimentacao WHERE codstr = '0301'"));
        poeSaldo(hoje.addDays(-6), hoje, reais("100.00"));
    }
};

// First the fields follow the chosen kind, then a withdrawal is refused, recorded and deleted,
// with the cash balance checked at each stage.
TEST_F(Movimentos, TheKindEnablesItsFieldsAndACashMovementIsRecordedAndDeleted)
{
    PaginaMovimentos p(*conn, sessao);
    // A cheque opens the number field and closes ComboBox14; a deposit does the reverse and closes
    // ComboBox12 as well.
    em<QRadioButton>(p, "rbCheque17")->click();
    EXPECT_TRUE(em<QLineEdit>(p, "Edit35")->isEnabled());
    EXPECT_FALSE(em<QComboBox>(p, "ComboBox14")->isEnabled());
    em<QRadioButton>(p, "rbDeposito17")->click();
    EXPECT_FALSE(em<QLineEdit>(p, "Edit35")->isEnabled());
    EXPECT_TRUE(em<QComboBox>(p, "ComboBox14")->isEnabled());
    EXPECT_FALSE(em<QComboBox>(p, "ComboBox12")->isEnabled());

    em<QRadioButton>(p, "rbSaque17")->click();
    auto *contas = em<QComboBox>(p, "ComboBox12");
    // The account is put in the list by hand, with the id of a stored bank account as its data.
    contas->addItem(QStringLiteral("1"), novaContaBancaria(QStringLiteral("1")));
    contas->setCurrentIndex(0);
    // 0,99 is turned down with a message. The page stays usable, and the same press is repeated
    // with 300,00.
    em<gui::MoneyEdit>(p, "JvValidateEdit13")->setText(QStringLiteral("0,99"));
    em<QPushButton>(p, "BitBtn74")->click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("O valor da transação esta incorreto!"));
    em<gui::MoneyEdit>(p, "JvValidateEdit13")->setText(QStringLiteral("300,00"));
    em<QDateEdit>(p, "JvDateEdit19")->setDate(hoje.addDays(-3));
    em<QPushButton>(p, "BitBtn74")->click();
    // A withdrawal from the bank is money coming into the cash: 100.00 plus 300.00 gives 400.00 on
    // its own day, three days ago.
    EXPECT_EQ(saldo(hoje.addDays(-3)), reais("400.00"));
    // The days after the movement carry it too, so today's balance is also 400.00.
    EXPECT_EQ(saldo(hoje), reais("400.00"));

    prompts.answerNext(Answer::Yes);
    em<QPushButton>(p, "BitBtn73")->click();
    EXPECT_EQ(prompts.questions.value(0), QStringLiteral("Você deseja excluir essa entrada no caixa?"));
    // The deletion takes the 300.00 out of the later days as well, and the row itself is gone, not
    // marked.
    EXPECT_EQ(saldo(hoje), reais("100.00"));
    EXPECT_EQ(conta(QStringLiteral("Movimentacao"), QStringLiteral("codstr = '0301'")), 0);
}

} // namespace
} // namespace qrv::cashbook::teste
