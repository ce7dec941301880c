#pragma once
// The balance of one day corrected by hand ('Valor do Caixa..'): the dialog
// shows the day and its stored balance; 'Salvar' moves the balance by what
// the user changed, so a posting made meanwhile elsewhere stays counted.
#include "app/engine/sessao.h"
#include "core/money.h"
#include "db/connection.h"

#include <QDate>
#include <QDialog>
#include <optional>

namespace Ui {
class TfVCaixa;
}

namespace qrv::cashbook {

class TfVCaixa : public QDialog {
    Q_OBJECT
public:
    explicit TfVCaixa(QWidget *parent = nullptr);
    ~TfVCaixa() override;

    // Shows the dialog modally for the union's `dia`. Returns the day's
    // balance after 'Salvar', nothing after 'Cancelar' or a refusal (whose
    // message the user has seen). A day without a balance row is refused
    // before the dialog opens.
    std::optional<Money> corrige(db::Connection &c, const app::Sessao &sessao, const QDate &dia);

    void BitBtn2Click();
    void BitBtn1Click();

private:
    Ui::TfVCaixa *ui;
    db::Connection *conn_ = nullptr;
    app::Sessao sessao_;
    QDate dia_;
    Money mostrado_;
    std::optional<Money> gravado_;
};

} // namespace qrv::cashbook
