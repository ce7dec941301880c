#pragma once
// The page 'Contas a Pagar' (PageControl10): the bill being entered item by
// item with its registration and payment, the history of registered bills,
// and the accumulated bills settled together.
#include "app/engine/sessao.h"
#include "cashbook/engine/baixas.h"
#include "db/connection.h"
#include "db/query.h"

#include <QWidget>
#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;

namespace Ui {
class PaginaNotas;
}

namespace qrv::cashbook {

class PaginaNotas : public QWidget {
    Q_OBJECT
public:
    PaginaNotas(db::Connection &conn, const app::Sessao &sessao, QWidget *parent = nullptr);
    ~PaginaNotas() override;

    // The expense rubric lookup of the charts' page.
    std::function<void(QComboBox &)> encheRubricaSaida;

    int idNota() const { return idNota_; }

    void nEmpresaEnter();
    void BitBtn53Click();   // add an item (also Enter and keypad '+' in valorRN)
    void BitBtn69Click();   // remove the current item
    void BitBtn56Click();   // register the bill
    void BitBtn55Click();   // new bill
    void BitBtn79Click() {} // 'Atualizar Rubricas': nothing
    void rgPagNClick();
    void Edit24Change(const QString &texto);
    void BitBtn57Click();   // filter the history
    void BitBtn70Click();   // delete the bill selected in the history
    void JvDBGrid19CellClick();
    void RadioGroup20Click();
    void divideChange();    // the split's remainder
    void BitBtn42Click();   // settle the selected accumulated bills
    void BitBtn76Click();   // delete the current accumulated bill
    void atualiza();


private:
    void novaNota();
    FormaQuitacao forma() const;

    db::Connection &conn_;
    const app::Sessao &sessao_;
    std::unique_ptr<Ui::PaginaNotas> ui;
    QButtonGroup *tipoNota_ = nullptr;
    QButtonGroup *pagamento_ = nullptr;
    QButtonGroup *filtro_ = nullptr;
    QButtonGroup *forma_ = nullptr;
    db::Query itens_;
    db::Query notas_;
    db::Query acumuladas_;
    db::Query empresas_;
    int idNota_ = 0;
};

} // namespace qrv::cashbook
