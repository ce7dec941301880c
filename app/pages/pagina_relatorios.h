#pragma once
// The 'Relatórios' page: the reports, and the system log for the master.
#include "app/abas/aba.h"

#include <QWidget>

namespace Ui {
class PaginaRelatorios;
}

namespace qrv::app {

class Contexto;

class PaginaRelatorios : public QWidget {
    Q_OBJECT
public:
    explicit PaginaRelatorios(Contexto &ctx, QWidget *parent = nullptr);
    ~PaginaRelatorios() override;

    Aba registro();

private:
    void entraRelatorios();
    // The system log, read again when it is shown.
    void mostraLog();

    Contexto &ctx_;
    Ui::PaginaRelatorios *ui;
};

} // namespace qrv::app
