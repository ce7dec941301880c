// The accumulated receipts, the charts and the registers, offscreen.
#include "cashbook/pages/pagina_acumulados.h"
#include "cashbook/pages/pagina_cadastros.h"
#include "cashbook/pages/pagina_plano.h"
#include "core/prompt.h"
#include "gui/money_edit.h"
#include "tests/support/pagina_no_servidor.h"

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>

namespace qrv::cashbook::teste {
namespace {

// Runs the accumulated receipts, chart and register pages on a test server connection, with
// widgets found by object name and used as a user would. Rows are prepared in SQL, the page is
// acted on, and both the last prompt and the stored rows are checked, so a refusal must also leave
// the tables unchanged. Where setting a value in code does not raise the signal a user's action
// would, the tests call the handler or emit the signal themselves. The class adds nothing to its
// base and only gives the tests their suite name.
class Paginas : public PaginaNoServidor {};

TEST_F(Paginas, TheSelectionsSumAndASplitThatDoesNotAddUpIsRefused)
{
    const int pessoa = novaPessoa(QStringLiteral("ANA"));
    // Three open receipts, pagamento 'A', that add up to 60.50, the sum all later figures start
    // from.
    for (const char *v : {"10.00", "20.00", "30.50"})
        sql(QStringLiteral("INSERT INTO Recibos (codStr, nRecibo, tipo, nome, idNome, pagamento, data, valor) "
                           "VALUES ('0301', 1, 'S', 'P', %1, 'A', CURDATE(), %2)").arg(pessoa).arg(QLatin1String(v)));
    PaginaAcumulados p(*conn, sessao);
    auto *grade = em<QTableView>(p, "JvDBGrid18");
    grade->selectAll();
    // Selecting in code raises no cell click, so the handler that adds up the selection is called
    // directly.
    p.JvDBGrid18CellClick();
    EXPECT_EQ(em<gui::MoneyEdit>(p, "vTotalRAcu")->value(), reais("60.50"));
    em<QRadioButton>(p, "rbDividir16")->click();
    EXPECT_EQ(em<gui::MoneyEdit>(p, "vTotRDivide")->value(), reais("60.50"));
    em<gui::MoneyEdit>(p, "JvValidateEdit5")->setText(QStringLiteral("20,00"));
    em<gui::MoneyEdit>(p, "JvValidateEdit7")->setText(QStringLiteral("40,49"));
    // What is left to divide is 60.50 − 20.00 − 40.49 = 0.01. One cent is enough for the
    // settlement to be refused.
    EXPECT_EQ(em<gui::MoneyEdit>(p, "vTotRDivide")->value(), reais("0.01"));
    // The entry carries the account's id as its data. Account and date are filled in so that the
    // split is what stops the settlement.
    em<QComboBox>(p, "ComboBox8")->addItem(QStringLiteral("9"), novaContaBancaria(QStringLiteral("9")));
    em<QComboBox>(p, "ComboBox8")->setCurrentIndex(0);
    em<QDateEdit>(p, "JvDateEdit3")->setDate(hoje);
    em<QPushButton>(p, "BitBtn35")->click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Ainda possui valor a ser dividido!"));
    // Payment in cash needs no split, so the next refusal can come from the empty selection.
    em<QRadioButton>(p, "rbDinheiro16")->click();
    grade->clearSelection();
    em<QPushButton>(p, "BitBtn35")->click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Selecione o(s) recibo(s) que deseja quitar!"));
    // Both refusals left all three receipts open.
    EXPECT_EQ(conta(QStringLiteral("Recibos"), QStringLiteral("codStr = '0301' AND pagamento = 'A'")), 3);

    grade->selectAll();
    p.JvDBGrid18CellClick();
    // The balance must exist before the receipts are settled: they take 100.00 − 60.50 = 39.50
    // from today's cash, change to 'D' and leave the grid, which lists the open ones.
    poeSaldo(hoje, hoje, reais("100.00"));
    em<QPushButton>(p, "BitBtn35")->click();
    EXPECT_EQ(conta(QStringLiteral("Recibos"), QStringLiteral("codStr = '0301' AND pagamento = 'D'")), 3);
    EXPECT_EQ(saldo(hoje), reais("39.50"));
    EXPECT_EQ(grade->model()->rowCount(), 0);
}

TEST_F(Paginas, PlusOnTheChartAddsAChildAndTheRootKeepsItsName)
{
    // Leaves only the root, id 1, so that 'id > 1' below can mean just the child added by the key.
    sql(QStringLiteral("DELETE FROM RubricaS WHERE id > 1"));
    PaginaPlano p(*conn, sessao);
    auto *arvore = em<QTreeWidget>(p, "tvSaida");
    ASSERT_EQ(arvore->currentItem()->data(0, Qt::UserRole).toInt(), 1);
    QKeyEvent mais(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
    QCoreApplication::sendEvent(arvore, &mais);
    EXPECT_EQ(valor(QStringLiteral("SELECT rubrica FROM RubricaS WHERE id > 1")).toString(), QStringLiteral("001"));
    // The new child becomes the current item, so the description typed next goes to it and not to
    // the root.
    EXPECT_NE(arvore->currentItem()->data(0, Qt::UserRole).toInt(), 1);
    auto *descricao = em<QLineEdit>(p, "DBEdit3");
    descricao->setText(QStringLiteral("Aluguel"));
    // setText does not raise textEdited, which Qt keeps for typing by the user, so the signal is
    // emitted by hand.
    emit descricao->textEdited(descricao->text());
    // The tree shows the stored code 001 as 1, followed by the description.
    EXPECT_EQ(arvore->currentItem()->text(0), QStringLiteral("1 Aluguel"));

    // Deleted on another workstation while shown: the typing is refused and
    // the tree read again.
    sql(QStringLiteral("UPDATE RubricaS SET status = 1 WHERE id > 1"));
    // The deletion only set status to 1 and kept the row, so the check below can still read the
    // old description and prove that the new one was not written.
    descricao->setText(QStringLiteral("Aluguel2"));
    emit descricao->textEdited(descricao->text());
    EXPECT_EQ(prompts.lastText(), QStringLiteral("A rúbrica selecionada não existe mais. A lista foi atualizada."));
    EXPECT_EQ(valor(QStringLiteral("SELECT descricao FROM RubricaS WHERE id > 1")).toString(), QStringLiteral("Aluguel"));
    // Once read again, the tree has no children and the selection falls back to the root.
    EXPECT_EQ(arvore->currentItem()->data(0, Qt::UserRole).toInt(), 1);
    EXPECT_EQ(arvore->topLevelItem(0)->childCount(), 0);

    arvore->setCurrentItem(arvore->topLevelItem(0));
    descricao->setText(QStringLiteral("X"));
    emit descricao->textEdited(descricao->text());
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Esta é a conta principal, você não pode alterar o nome CONTAS DE ENTRADA!"));
    // The refused text does not stay in the field: the root's own name is put back.
    EXPECT_EQ(descricao->text(), QStringLiteral("CONTAS DE SAÍDA"));
}

TEST_F(Paginas, ThePersonsRegisterWarnsOnTheCpfAndKeepsTheMask)
{
    PaginaCadastros p(*conn, sessao);
    em<QPushButton>(p, "incPessoa")->click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Você deve informar um Nome!"));
    // The exit handler is called directly, as offscreen no focus moves. The CPF warning does not
    // block the registration that follows.
    p.MaskEdit1Exit();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Por favor, verifique o CPF!"));
    em<QLineEdit>(p, "Edit17")->setText(QStringLiteral("ANA"));
    em<QPushButton>(p, "incPessoa")->click();
    // The brackets make the blanks visible: an unfilled CPF is stored as its bare mask, while an
    // unfilled birth date is stored as null.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT('[', cpf, ']', COALESCE(nascimento, 'null')) FROM Pessoas WHERE codStr = '0301'")).toString(),
              QStringLiteral("[   .   .   -  ]null"));
    EXPECT_EQ(em<QTableView>(p, "DBGrid13")->model()->rowCount(), 1);
    em<QLineEdit>(p, "numeroConta")->setText(QStringLiteral("1"));
    em<QLineEdit>(p, "agencia")->setText(QStringLiteral("1"));
    em<QLineEdit>(p, "banco")->setText(QStringLiteral("B"));
    // The other account fields are valid, so only this text can cause the refusal.
    em<QLineEdit>(p, "contaRubrica")->setText(QStringLiteral("abc"));
    em<QPushButton>(p, "BitBtn22")->click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("A Referência Contábil deve ser um número inteiro!"));
    EXPECT_EQ(conta(QStringLiteral("Contas"), QStringLiteral("codStr = '0301'")), 0);
}

TEST_F(Paginas, RegistersRefuseTextTheDatabaseCannotHoldByTheFieldsCaption)
{
    PaginaCadastros p(*conn, sessao);
    // Builds the expected message from the field's caption and the offending character.
    const auto fora = [](const char *campo, const char *ch) {
        return QString::fromUtf8("O campo %1 tem um caractere que não pode ser gravado (\"%2\"). Use só letras, números e "
                                 "sinais do teclado.")
            .arg(QString::fromUtf8(campo), QString::fromUtf8(ch));
    };
    em<QLineEdit>(p, "Edit17")->setText(QString::fromUtf8("ANA ✓"));
    em<QPushButton>(p, "incPessoa")->click();
    EXPECT_EQ(prompts.lastText(), fora("Nome", "✓"));
    em<QLineEdit>(p, "Edit4")->setText(QStringLiteral("LOJA"));
    em<QLineEdit>(p, "Edit12")->setText(QString::fromUtf8("ŁÓDŹ"));
    em<QPushButton>(p, "incEmpresa")->click();
    // The message names the first character that cannot be stored, here the Ł that opens the word.
    EXPECT_EQ(prompts.lastText(), fora("Abreviatura", "Ł"));
    // Counts are never negative, so a sum of zero means that neither table got a row.
    EXPECT_EQ(conta(QStringLiteral("Pessoas"), QStringLiteral("codStr = '0301'")) +
                  conta(QStringLiteral("Empresas"), QStringLiteral("codStr = '0301'")),
              0);

    // A cell edited in place: the column's caption, and its width.
    em<QLineEdit>(p, "Edit17")->setText(QStringLiteral("ANA"));
    em<QPushButton>(p, "incPessoa")->click();
    QAbstractItemModel *m = em<QTableView>(p, "DBGrid13")->model();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_FALSE(m->setData(m->index(0, 1), QString::fromUtf8("A→B"), Qt::EditRole));
    EXPECT_EQ(prompts.lastText(), fora("Abreviatura", "→"));
    // Twenty-one letters are one more than the column takes. They are plain letters, so it is the
    // length that is refused.
    EXPECT_FALSE(m->setData(m->index(0, 1), QString(21, QLatin1Char('X')), Qt::EditRole));
    EXPECT_EQ(prompts.lastText(), QStringLiteral("O campo Abreviatura aceita até 20 caracteres."));
    // Neither refused edit reached the row, whose abbreviation is still empty.
    EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(abrev, '') FROM Pessoas WHERE codStr = '0301'")).toString(), QString());
}

} // namespace
} // namespace qrv::cashbook::teste
