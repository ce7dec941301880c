#pragma once
// The 'Convênios' page (PageControl11): the agreements' products with their
// stock, the members' orders with a down payment and the debt declaration,
// and the open and closed orders with their payments.
#include "app/abas/aba.h"
#include "app/engine/sessao.h"
#include "cashbook/engine/convenios.h"
#include "cashbook/engine/emissao.h"
#include "db/query.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;

namespace Ui {
class PaginaConvenios;
}

namespace qrv::app {
class Contexto;
}

namespace qrv::cashbook {

class PaginaConvenios : public QWidget {
    Q_OBJECT
public:
    explicit PaginaConvenios(app::Contexto &ctx, QWidget *parent = nullptr);
    // On a given connection and session (the tab builds them at its first
    // showing from the data module).
    PaginaConvenios(db::Connection &conn, const app::Sessao &sessao, QWidget *parent = nullptr);
    ~PaginaConvenios() override;

    app::Aba registro();

    // Prints the income receipt of a payment (kind "C").
    std::function<void(const ReciboEmitido &feito, const QString &nome, int idSocio)> imprimeRecibo;
    // Shows the debt declaration in the preview.
    std::function<void(const Termo &termo)> mostraTermo;
    // Asks the reason of an 'Acordo'; nothing when cancelled.
    std::function<std::optional<QString>()> pedeMotivo;

    void BitBtn54Click();   // register a product
    void BitBtn61Click();   // delete the current product
    void cbMedidaChange();
    void JvDBGrid8CellClick();
    void listaSociosClick();
    void JvValidateEdit19Change();
    void pagAnteChange();
    void RadioGroup31Click();
    void BitBtn58Click();   // record the order
    void RadioGroup13Click();
    void JvDBGrid9DblClick();
    void BitBtn85Click();   // delete the current order
    void BitBtn86Click();   // reprint the declaration
    void RadioGroup32Click();
    void BitBtn59Click();   // record a payment
    void dtsPedidosSDataChange();
    void atualizaDatasConvenios();
    void atualiza();


private:
    void monta(db::Connection &conn, const app::Sessao &sessao);
    void listaSociosEnter();

    app::Contexto *ctx_ = nullptr;
    db::Connection *conn_ = nullptr;
    app::Sessao sessao_;
    std::unique_ptr<Ui::PaginaConvenios> ui;
    QButtonGroup *tipo_ = nullptr;
    QButtonGroup *pagAntecipado_ = nullptr;
    QButtonGroup *mostra_ = nullptr;
    QButtonGroup *pagamento_ = nullptr;
    std::unique_ptr<db::Query> produtos_, pedidos_, especies_, socios_;
};

} // namespace qrv::cashbook
