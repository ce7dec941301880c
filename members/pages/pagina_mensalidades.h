#pragma once
// The 'Mensalidades' page: the members' dues. Its steps wait for the page
// itself.
#include "app/abas/aba.h"
#include "core/money.h"

#include <QWidget>

namespace Ui {
class PaginaMensalidades;
}

namespace qrv::app {
class Contexto;
}

namespace qrv::members {

class PaginaMensalidades : public QWidget {
    Q_OBJECT
public:
    explicit PaginaMensalidades(app::Contexto &ctx, QWidget *parent = nullptr);
    ~PaginaMensalidades() override;

    app::Aba registro();

private:
    void preparaPagina();
    void entraMensalidades();
    void atualizaSaldoMensalidades();
    void ajustaPagamentoIntervalo(bool porIntervalo);
    void copiaMensalidade(Money valor);
    void limpaFin();
    void ajustaGradeMensalidades(int delta);

    int editandoFin = 0;
    app::Contexto &ctx_;
    Ui::PaginaMensalidades *ui;
};

} // namespace qrv::members
