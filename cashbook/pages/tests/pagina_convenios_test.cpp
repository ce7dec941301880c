// The agreements page offscreen: a product, an order with its down payment
// and declaration, payments up to the order's value and the 'Acordo'.
#include "cashbook/pages/pagina_convenios.h"
#include "tests/support/pagina_no_servidor.h"
#include "core/prompt.h"
#include "gui/money_edit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace qrv::cashbook::teste {
namespace {

// PagPedidos is emptied completely, so the test can count its rows without a filter. The species
// row has id 1, the same id the test gives to the item it adds to cbEspecie.
class Convenios : public PaginaNoServidor {
protected:
    void SetUp() override
    {
        PaginaNoServidor::SetUp();
        sql(QStringLiteral("DELETE FROM PagPedidos; DELETE FROM Pedidos WHERE codStr = '0301'; DELETE FROM PedidosS WHERE CodStr = '0301';"
                           "DELETE FROM DADOS WHERE id = 7 OR cod = '0301';"
                           "INSERT INTO DADOS (id, cod, nome, status, inadimplente) VALUES (7, '0301', 'JOAO DA ROCA', 'A', 1);"
                           "DELETE FROM Especies; INSERT INTO Especies (Id, Nome) VALUES (1, 'MILHO');"));
        poeSaldo(hoje.addDays(-6), hoje, reais("100.00"));
    }
};

// Ten units at 50.00 make an order of 500.00; 200.00 is paid down and 300.00 is left. The cash
// rises from 100.00 to 300.00 with the down payment, and the agreement closes the rest without
// moving cash.
TEST_F(Convenios, AnOrderWithADownPaymentIsPaidOffAndClosedByAnAgreement)
{
    PaginaConvenios p(*conn, sessao);
    std::vector<Termo> termos;
    std::vector<QString> recibos;
    p.mostraTermo = [&](const Termo &t) { termos.push_back(t); };
    p.imprimeRecibo = [&](const ReciboEmitido &f, const QString &nome, int) { recibos.push_back(f.numero + QLatin1Char(' ') + nome); };
    // A value means the reason's box was confirmed, and an empty optional means it was cancelled.
    // The test swaps this callback later to try both.
    p.pedeMotivo = [] { return std::optional<QString>(QStringLiteral("colheita perdida")); };

    em<QPushButton>(p, "BitBtn54")->click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Você deve informar uma descrição!"));
    em<QLineEdit>(p, "Edit27")->setText(QStringLiteral("milho"));
    em<gui::MoneyEdit>(p, "valorPedido")->setText(QStringLiteral("50,00"));
    em<QLineEdit>(p, "qtdePedido")->setText(QStringLiteral("100"));
    em<QDateEdit>(p, "ConvVence")->setDate(hoje.addDays(30));
    auto *especie = em<QComboBox>(p, "cbEspecie");
    especie->addItem(QStringLiteral("MILHO"), 1);
    especie->setCurrentIndex(0);
    em<QComboBox>(p, "cbMedida")->setCurrentIndex(0);
    EXPECT_EQ(em<QLabel>(p, "Label200")->text(), QStringLiteral("Sacas"));
    em<QPushButton>(p, "BitBtn54")->click();
    ASSERT_EQ(em<QTableView>(p, "JvDBGrid8")->model()->rowCount(), 1) << prompts.lastText().toStdString();
    // Selecting a row in code is not a mouse click, so the cell handler that loads the product's
    // fields is called by hand.
    em<QTableView>(p, "JvDBGrid8")->selectRow(0);
    p.JvDBGrid8CellClick();
    EXPECT_EQ(em<QDateEdit>(p, "vencimento")->date(), hoje.addDays(30));
    EXPECT_EQ(em<QLabel>(p, "Label213")->text(), QStringLiteral("100,00"));

    auto *socios = em<QComboBox>(p, "listaSocios");
    // The page is never shown here, so it gets no real focus. Sending the event directly makes the
    // list fill before the name is looked up.
    QFocusEvent foco(QEvent::FocusIn);
    QCoreApplication::sendEvent(socios, &foco);
    socios->setCurrentIndex(socios->findText(QStringLiteral("JOAO DA ROCA")));
    em<QLineEdit>(p, "JvValidateEdit19")->setText(QStringLiteral("10"));
    EXPECT_EQ(em<gui::MoneyEdit>(p, "valorTP")->value(), reais("500.00"));
    em<gui::MoneyEdit>(p, "pagAnte")->setText(QStringLiteral("200,00"));
    em<QPushButton>(p, "BitBtn58")->click();
    ASSERT_EQ(termos.size(), 1u) << prompts.lastText().toStdString();
    // The declaration covers only what is still owed: 500.00 less the 200.00 paid down.
    EXPECT_TRUE(termos[0].declaracao.contains(QStringLiteral("o valor de R$300,00")));
    ASSERT_EQ(recibos.size(), 1u);
    EXPECT_EQ(recibos[0], QStringLiteral("000500 JOAO DA ROCA"));
    EXPECT_EQ(saldo(hoje), reais("300.00"));
    // The product had 100 units and the order took 10.
    EXPECT_EQ(em<QLabel>(p, "Label213")->text(), QStringLiteral("90,00"));

    auto *pedidos = em<QTableView>(p, "JvDBGrid9");
    ASSERT_EQ(pedidos->model()->rowCount(), 1);
    pedidos->selectRow(0);
    // The down payment already counts as a payment, so the order can no longer be deleted.
    em<QPushButton>(p, "BitBtn85")->click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Esse pedido já tem pagamentos efetuados e não pode ser excluído!"));
    em<QRadioButton>(p, "rbAcordo32")->click();
    // Half of the 300.00 owed is refused, because an agreement has to settle the whole remainder
    // at once.
    em<gui::MoneyEdit>(p, "JvValidateEdit21")->setText(QStringLiteral("150,00"));
    em<QPushButton>(p, "BitBtn59")->click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Para utilizar essa forma de quitação, o pagmento deve ser do valor total!"));
    em<gui::MoneyEdit>(p, "JvValidateEdit21")->setText(QStringLiteral("300,00"));
    // Cancel on the reason's box writes nothing; an empty OK settles.
    p.pedeMotivo = [] { return std::optional<QString>(); };
    em<QPushButton>(p, "BitBtn59")->click();
    // The one row is the down payment's; the cancelled agreement added none.
    EXPECT_EQ(conta(QStringLiteral("PagPedidos")), 1);
    p.pedeMotivo = [] { return std::optional<QString>(QStringLiteral("colheita perdida")); };
    em<QPushButton>(p, "BitBtn59")->click();
    // The settled order leaves the list of open ones, while the balance checked next stays at
    // 300.00 because no money came in.
    EXPECT_EQ(pedidos->model()->rowCount(), 0);
    EXPECT_EQ(saldo(hoje), reais("300.00"));

    // Switching to the closed orders brings the same order back. BitBtn86 is disabled in this
    // view, and a double click shows the reason stored with the agreement.
    em<QRadioButton>(p, "rbFechados13")->click();
    EXPECT_FALSE(em<QPushButton>(p, "BitBtn86")->isEnabled());
    ASSERT_EQ(pedidos->model()->rowCount(), 1);
    pedidos->selectRow(0);
    p.JvDBGrid9DblClick();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("colheita perdida"));
}

} // namespace
} // namespace qrv::cashbook::teste
