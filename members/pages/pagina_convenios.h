#pragma once
// The 'Convênios' page: the members' agreements. Its steps wait for the
// page itself.
#include "app/abas/aba.h"

#include <QWidget>

namespace Ui {
class PaginaConvenios;
}

namespace qrv::app {
class Contexto;
}

namespace qrv::members {

class PaginaConvenios : public QWidget {
    Q_OBJECT
public:
    explicit PaginaConvenios(app::Contexto &ctx, QWidget *parent = nullptr);
    ~PaginaConvenios() override;

    app::Aba registro();

private:
    void atualizaDatasConvenios();

    app::Contexto &ctx_;
    Ui::PaginaConvenios *ui;
};

} // namespace qrv::members
