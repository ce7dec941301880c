#pragma once
// The 'Sócios' page: the member register. For now it shows the union's
// total of members and the list of unions; the register itself comes with
// its own page.
#include "app/abas/aba.h"

#include <QWidget>

namespace Ui {
class PaginaSocios;
}

namespace qrv::app {
class Contexto;
}

namespace qrv::members {

class PaginaSocios : public QWidget {
    Q_OBJECT
public:
    explicit PaginaSocios(app::Contexto &ctx, QWidget *parent = nullptr);
    ~PaginaSocios() override;

    // The tab and its steps, for the main window.
    app::Aba registro();

    // Busy mark of the dependants panel.
    int estouAtualizandoDep = 0;

private:
    void preparaPagina();
    void encheMunicipios();
    void mostraTotalCadastros(int n);
    void entraSocios();
    void editaSocio();

    app::Contexto &ctx_;
    Ui::PaginaSocios *ui;
};

} // namespace qrv::members
