#include "cashbook/pages/pagina_fluxo.h"

#include "app/abas/contexto.h"
#include "app/caixa/caixa.h"
#include "app/dm/frmDM.h"
#include "app/funcoes/mostra_recibos.h"
#include "ui_pagFluxo.h"

#include <QPointer>

namespace qrv::cashbook {

using app::DM;

PaginaFluxo::PaginaFluxo(app::Contexto &ctx, QWidget *parent)
    : QWidget(parent), ctx_(ctx), ui(new Ui::PaginaFluxo)
{
    ui->setupUi(this);
    // The cash balance shows in this page's panel.
    app::setPainelCaixa([painel = QPointer<QLabel>(ui->Panel22)](const QString &texto) {
        if (painel)
            painel->setText(texto);
    });
    connect(&ctx_, &app::Contexto::valoresGravados, this, [this] { entraFluxo(); });
}

PaginaFluxo::~PaginaFluxo() { delete ui; }

app::Aba PaginaFluxo::registro()
{
    app::Aba a;
    a.pagina = this;
    a.titulo = QStringLiteral("Fluxo de Caixa");
    a.restricao = &app::Sessao::p3;
    a.antes = [this] { entraFluxo(); };
    a.recusada = [this] { ui->Panel22->hide(); };
    a.exibe = [this] { atualizaPeriodoFluxo(); };
    a.primeiraExibicao = [this] { expandeContas(); };
    return a;
}

// Entering, and after the union's numbering is saved: the next receipt numbers.
void PaginaFluxo::entraFluxo()
{
    if (db::Query *config = DM->query(QStringLiteral("qryConfig")); config && config->isActive())
        Funcoes::mostraRecibos(*config, *ui->nReciboS, *ui->nReciboE);
}

// First showing after the login: the selected nodes of both charts of
// accounts expanded.
void PaginaFluxo::expandeContas() {}

// Every showing: the cash-flow report's period at the current year and month.
void PaginaFluxo::atualizaPeriodoFluxo() {}

} // namespace qrv::cashbook
