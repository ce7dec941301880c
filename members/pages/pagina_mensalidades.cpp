#include "members/pages/pagina_mensalidades.h"

#include "app/abas/contexto.h"
#include "members/pages/consultas.h"
#include "ui_pagMensalidades.h"

namespace qrv::members {

using app::DM;

PaginaMensalidades::PaginaMensalidades(app::Contexto &ctx, QWidget *parent)
    : QWidget(parent), ctx_(ctx), ui(new Ui::PaginaMensalidades)
{
    ui->setupUi(this);
    // After the union's values are saved: the value edit and the entry panel.
    connect(&ctx_, &app::Contexto::valoresGravados, this, [this](Money social) {
        copiaMensalidade(social);
        limpaFin();
    });
    preparaPagina();
}

PaginaMensalidades::~PaginaMensalidades() { delete ui; }

app::Aba PaginaMensalidades::registro()
{
    app::Aba a;
    a.pagina = this;
    a.titulo = QStringLiteral("Mensalidades");
    a.restricao = &app::Sessao::p2;
    a.entra = [this] { entraMensalidades(); };
    a.exibe = [this] { atualizaSaldoMensalidades(); };
    a.escala = [this](int delta) { ajustaGradeMensalidades(delta); };
    return a;
}

void PaginaMensalidades::entraMensalidades()
{
    // The pay-by-interval switch as the union's settings keep it.
    bool porIntervalo = false;
    if (db::Query *config = DM->query(QStringLiteral("qryConfig")); config && config->isActive() && !config->isEmpty())
        porIntervalo = config->field(QStringLiteral("PagManual")).asBool();
    ajustaPagamentoIntervalo(porIntervalo);
    atualizaSeAberta("qryConsulta2");
}

// Creation: the dues grid's month titles and the page's dates and years.
void PaginaMensalidades::preparaPagina() {}

// Every showing: "Atualizar o saldo do Caixa" from the union's settings.
void PaginaMensalidades::atualizaSaldoMensalidades() {}

// Entering: the interval panel, the value and year edits and the total, by
// the pay-by-interval switch.
void PaginaMensalidades::ajustaPagamentoIntervalo(bool) {}

// After the values save: the value edit.
void PaginaMensalidades::copiaMensalidade(Money) {}

// After the values save: the entry panel reset.
void PaginaMensalidades::limpaFin() {}

// Enlarging or restoring: the grid's default column width and row height
// grow or shrink by delta.
void PaginaMensalidades::ajustaGradeMensalidades(int) {}

} // namespace qrv::members
