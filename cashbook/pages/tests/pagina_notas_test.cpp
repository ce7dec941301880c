// The bills page offscreen: items by the keypad's '+', registration in
// cash, 'Nova Nota' on an open bill, and the settlement of accumulated bills.
#include "cashbook/pages/pagina_notas.h"
#include "tests/support/pagina_no_servidor.h"
#include "core/prompt.h"
#include "gui/money_edit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>

namespace qrv::cashbook::teste {
namespace {

// Fixture for the bills page: one company, no bills and 100.00 in cash from six days ago to today.
// Its two helpers repeat what a user does for an item and for the company.
class Notas : public PaginaNoServidor {
protected:
    void SetUp() override
    {
        PaginaNoServidor::SetUp();
        // ProdutosN is emptied for every union because a test below counts its rows without a
        // condition.
        sql(QStringLiteral("DELETE FROM Notas WHERE codStr = '0301'; DELETE FROM ProdutosN;"
                           "INSERT INTO Empresas (codStr, nome, abrev, cnpj, status) VALUES ('0301', 'AGROPECUARIA SUL', 'AGRO', '', 0);"));
        poeSaldo(hoje.addDays(-6), hoje, reais("100.00"));
    }
    // Adds one item: quantity and unit value are set first, as the key press takes them as they
    // stand. The rubric must have been chosen by the caller.
    void item(PaginaNotas &p, int qtd, const char *valor)
    {
        em<QSpinBox>(p, "SpinEdit5")->setValue(qtd);
        auto *v = em<gui::MoneyEdit>(p, "valorRN");
        v->setText(QLatin1String(valor));
        // The key carries the keypad modifier, as the '+' of the numeric keypad does. sendEvent
        // delivers it at once, so the item is there when the helper returns.
        QKeyEvent mais(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
        QCoreApplication::sendEvent(v, &mais);
    }
    void empresa(PaginaNotas &p)
    {
        // Entering the field fills the list; before that findText would give -1 and no company
        // would be chosen.
        p.nEmpresaEnter();
        auto *c = em<QComboBox>(p, "nEmpresa");
        c->setCurrentIndex(c->findText(QStringLiteral("AGROPECUARIA SUL")));
    }
};

// Takes a cash bill from its first item to its deletion, with the refusals met on the way and the
// balance before and after.
TEST_F(Notas, ItemsRaiseTheTotalAndACashBillLowersTheBalance)
{
    PaginaNotas p(*conn, sessao);
    p.encheRubricaSaida = [](QComboBox &c) { c.clear(); c.addItem(QStringLiteral("2.3 MATERIAL"), 3); };
    auto *rubrica = em<QComboBox>(p, "ComboRN");
    p.encheRubricaSaida(*rubrica);
    rubrica->setCurrentIndex(0);
    item(p, 3, "10,00");
    // 3 x 10,00 gives 30.00 without the total being typed.
    EXPECT_EQ(em<gui::MoneyEdit>(p, "valorNota")->value(), reais("30.00"));
    em<QTableView>(p, "JvDBGrid4")->selectRow(0);
    // Removes the selected item. As it was the last, the total returns to zero and idNota to 0,
    // the value it has with no bill open.
    em<QPushButton>(p, "BitBtn69")->click();
    EXPECT_EQ(em<gui::MoneyEdit>(p, "valorNota")->value(), Money());
    EXPECT_EQ(p.idNota(), 0);

    item(p, 1, "7,00");
    em<QPushButton>(p, "BitBtn55")->click();
    // Neither count can be negative, so a sum of zero means that neither the bill nor its items
    // stayed behind.
    EXPECT_EQ(conta(QStringLiteral("Notas"), QStringLiteral("codStr = '0301'")) + conta(QStringLiteral("ProdutosN")), 0);

    // The company is checked before the items: with both missing, the message is about the
    // company, and the one about items comes after it is chosen.
    em<QPushButton>(p, "BitBtn56")->click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("A empresa escolhida esta em branco ou é inválida!"));
    empresa(p);
    em<QPushButton>(p, "BitBtn56")->click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Você deve cadastrar as rúbricas primeiro!"));
    item(p, 2, "12,50");
    em<QLineEdit>(p, "Edit32")->setText(QStringLiteral("NF-1"));
    // Dated yesterday, the bill must leave the balance of two days ago at 100.00 and lower the
    // days from its own on.
    em<QDateEdit>(p, "dataNota")->setDate(hoje.addDays(-1));
    em<QPushButton>(p, "BitBtn56")->click();
    EXPECT_EQ(saldo(hoje.addDays(-2)), reais("100.00"));
    // 2 x 12,50 makes 25.00, so 100.00 becomes 75.00.
    EXPECT_EQ(saldo(hoje), reais("75.00"));
    // Registering closes the bill; the next item starts another.
    EXPECT_EQ(p.idNota(), 0);

    // Two searches in a row that differ in case, for a bill numbered NF-1. It must still be the
    // one the deletion below asks about.
    em<QLineEdit>(p, "Edit24")->setText(QStringLiteral("nf"));
    em<QLineEdit>(p, "Edit24")->setText(QStringLiteral("NF"));
    prompts.answerNext(Answer::Yes);
    em<QPushButton>(p, "BitBtn70")->click();
    EXPECT_EQ(prompts.questions.value(0), QStringLiteral("Você deseja excluir a Nota de AGROPECUARIA SUL?"));
    // The 25.00 returns to the cash: 75.00 back to 100.00.
    EXPECT_EQ(saldo(hoje), reais("100.00"));
}

// An accumulated bill costs nothing when it is registered; the cash goes out when the bills are
// settled, on the day of the payment and not on the bills' own date.
TEST_F(Notas, AccumulatedBillsAreSettledOnThePaymentDay)
{
    PaginaNotas p(*conn, sessao);
    p.encheRubricaSaida = [](QComboBox &c) { c.clear(); c.addItem(QStringLiteral("2.3 MATERIAL"), 3); };
    auto *rubrica = em<QComboBox>(p, "ComboRN");
    p.encheRubricaSaida(*rubrica);
    rubrica->setCurrentIndex(0);
    for (const char *v : {"10,00", "20,50"}) {
        item(p, 1, v);
        empresa(p);
        // Chosen for each bill, so the test does not rely on the kind surviving a registration.
        em<QRadioButton>(p, "rbAcumulaN")->click();
        em<QDateEdit>(p, "dataNota")->setDate(hoje.addDays(-5));
        em<QPushButton>(p, "BitBtn56")->click();
    }
    // Two bills dated five days ago are stored and the balance is still 100.00.
    EXPECT_EQ(saldo(hoje), reais("100.00"));
    auto *grade = em<QTableView>(p, "JvDBGrid19");
    ASSERT_EQ(grade->model()->rowCount(), 2);
    grade->selectAll();
    // selectAll makes no mouse click, so the handler that adds up the selected bills is called
    // directly: 10,00 and 20,50 give 30.50.
    p.JvDBGrid19CellClick();
    EXPECT_EQ(em<gui::MoneyEdit>(p, "JvValidateEdit10")->value(), reais("30.50"));
    // Without a payment date nothing is settled; the same selection serves for the press after the
    // date is given.
    em<QPushButton>(p, "BitBtn42")->click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("A data de pagamento deve ser informada!"));
    em<QDateEdit>(p, "JvDateEdit5")->setDate(hoje.addDays(-1));
    em<QPushButton>(p, "BitBtn42")->click();
    EXPECT_EQ(saldo(hoje.addDays(-2)), reais("100.00"));
    // 100.00 less 30.50 is 69.50 from the payment day, while the day before it keeps 100.00.
    EXPECT_EQ(saldo(hoje.addDays(-1)), reais("69.50"));
    // Settled bills leave the list at once, with no refresh asked by the test.
    EXPECT_EQ(grade->model()->rowCount(), 0);
}

} // namespace
} // namespace qrv::cashbook::teste
