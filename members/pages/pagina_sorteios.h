#pragma once
// The 'Sorteios' page: the members' prize draws; its tab is kept hidden.
#include "app/abas/aba.h"

#include <QWidget>

namespace Ui {
class PaginaSorteios;
}

namespace qrv::app {
class Contexto;
}

namespace qrv::members {

class PaginaSorteios : public QWidget {
    Q_OBJECT
public:
    explicit PaginaSorteios(app::Contexto &ctx, QWidget *parent = nullptr);
    ~PaginaSorteios() override;

    app::Aba registro();

private:
    app::Contexto &ctx_;
    Ui::PaginaSorteios *ui;
};

} // namespace qrv::members
