#pragma once
// The page 'Pagamento de Salários': the standing payroll list, the runs that
// pay its selected rows and the history of salary payments.
#include "app/engine/sessao.h"
#include "db/connection.h"
#include "db/query.h"

#include <QWidget>
#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;

namespace Ui {
class PaginaFolha;
}

namespace qrv::cashbook {

class PaginaFolha : public QWidget {
    Q_OBJECT
public:
    PaginaFolha(db::Connection &conn, const app::Sessao &sessao, QWidget *parent = nullptr);
    ~PaginaFolha() override;

    // The expense rubric lookup of the charts' page.
    std::function<void(QComboBox &)> encheRubricaSaida;

    void cbListaFuncEnter();
    void BitBtn25Click();   // add to the payroll list
    void BitBtn44Click();   // remove the current person
    void BitBtn27Click();   // pay the selected rows
    void BitBtn43Click();   // delete the current payment
    // A change of page of 'Fluxo de Caixa': the year and payment date when empty.
    void completaDatas();
    void atualiza();


private:
    db::Connection &conn_;
    const app::Sessao &sessao_;
    std::unique_ptr<Ui::PaginaFolha> ui;
    QButtonGroup *salario_ = nullptr;
    QButtonGroup *pagamento_ = nullptr;
    db::Query folha_;
    db::Query salarios_;
    db::Query pessoas_;
};

} // namespace qrv::cashbook
