#pragma once
// The page 'Recibos Acumulados': the expense receipts issued to be paid
// later, settled together by cash, cheque, deposit or a split.
#include "app/engine/sessao.h"
#include "cashbook/engine/baixas.h"
#include "db/connection.h"
#include "db/query.h"

#include <QWidget>
#include <memory>

class QButtonGroup;

namespace Ui {
class TfRecibosAcumulados;
}

namespace qrv::cashbook {

class PaginaAcumulados : public QWidget {
    Q_OBJECT
public:
    PaginaAcumulados(db::Connection &conn, const app::Sessao &sessao, QWidget *parent = nullptr);
    ~PaginaAcumulados() override;

    void JvDBGrid18CellClick();   // the selection's sum into 'Valor Total:'
    void RadioGroup16Click();
    void divideChange();          // 'Total a Dividir:' after a part changes
    void BitBtn35Click();         // settle
    void BitBtn75Click();         // delete the current receipt
    void atualiza();


private:
    std::vector<int> selecionados() const;
    FormaQuitacao forma() const;

    db::Connection &conn_;
    const app::Sessao &sessao_;
    std::unique_ptr<Ui::TfRecibosAcumulados> ui;
    QButtonGroup *forma_ = nullptr;
    db::Query lista_;
    bool quitando_ = false;
};

} // namespace qrv::cashbook
