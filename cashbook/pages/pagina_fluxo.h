#pragma once
// The 'Fluxo de Caixa' page: the cash book. For now it shows the cash
// balance and the next receipt numbers.
#include "app/abas/aba.h"

#include <QWidget>

namespace Ui {
class PaginaFluxo;
}

namespace qrv::app {
class Contexto;
}

namespace qrv::cashbook {

class PaginaRelatoriosConsultas;

class PaginaFluxo : public QWidget {
    Q_OBJECT
public:
    explicit PaginaFluxo(app::Contexto &ctx, QWidget *parent = nullptr);
    ~PaginaFluxo() override;

    app::Aba registro();

    // Every change of page of the tab: today's balance in the panel, and
    // today's date and month in the empty fields of the salaries and
    // advances pages.
    void PageControl9Change();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void entraFluxo();
    void expandeContas();
    void atualizaPeriodoFluxo();

    int idReciboS = 0;
    int idReciboE = 0;
    int idNota = 0;
    app::Contexto &ctx_;
    Ui::PaginaFluxo *ui;
    PaginaRelatoriosConsultas *relatorios_ = nullptr;
};

} // namespace qrv::cashbook
