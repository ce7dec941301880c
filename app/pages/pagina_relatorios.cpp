/*
 * Shows the reports, with the system log's tab for the master alone. The log is opened at its
 * first showing and read again at later ones, on entering the page or changing tabs.
 */
#include "app/pages/pagina_relatorios.h"

#include "app/abas/contexto.h"
#include "app/dm/frmDM.h"
#include "ui_pagRelatorios.h"

namespace qrv::app {

PaginaRelatorios::PaginaRelatorios(Contexto &ctx, QWidget *parent)
    : QWidget(parent), ctx_(ctx), ui(new Ui::PaginaRelatorios)
{
    ui->setupUi(this);
    connect(ui->PageControl4, &QTabWidget::currentChanged, this, [this] { mostraLog(); });
}

PaginaRelatorios::~PaginaRelatorios() { delete ui; }

Aba PaginaRelatorios::registro()
{
    Aba a;
    a.pagina = this;
    a.titulo = QStringLiteral("Relatórios");
    a.entra = [this] { entraRelatorios(); };
    return a;
}

void PaginaRelatorios::entraRelatorios()
{
    // Must come before mostraLog, which looks at the tab's visibility to decide whether to read
    // the log.
    ui->PageControl4->setTabVisible(ui->PageControl4->indexOf(ui->TabSheet38), ctx_.sessao().master);
    mostraLog();
}

void PaginaRelatorios::mostraLog()
{
    // Read again only when it is what the user sees.
    if (ui->PageControl4->currentWidget() != ui->TabSheet38 || !ui->TabSheet38->isVisibleTo(this)
        || !ctx_.sessao().master)
        return;
    if (DM->relLog->isActive())
        DM->relLog->refresh();
    else
        DM->relLog->open();
}

} // namespace qrv::app
