#pragma once
// The page 'Movimentações': transfers between the union's accounts and the
// cash's withdrawals, cashed cheques and deposits.
#include "app/engine/sessao.h"
#include "db/connection.h"
#include "db/query.h"

#include <QWidget>
#include <memory>

class QButtonGroup;

namespace Ui {
class PaginaMovimentos;
}

namespace qrv::cashbook {

class PaginaMovimentos : public QWidget {
    Q_OBJECT
public:
    PaginaMovimentos(db::Connection &conn, const app::Sessao &sessao, QWidget *parent = nullptr);
    ~PaginaMovimentos() override;

    void BitBtn72Click();    // record a transfer
    void BitBtn71Click();    // delete the current transfer
    void BitBtn74Click();    // record a cash movement
    void BitBtn73Click();    // delete the current cash movement
    // Enables the fields of the chosen kind; also run on every change of
    // page of 'Fluxo de Caixa'.
    void RadioGroup17Click();
    void atualiza();


private:
    db::Connection &conn_;
    const app::Sessao &sessao_;
    std::unique_ptr<Ui::PaginaMovimentos> ui;
    QButtonGroup *tipo_ = nullptr;
    db::Query transferencias_;
    db::Query entradas_;
};

} // namespace qrv::cashbook
