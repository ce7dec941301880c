#include "app/pages/pagina_relatorios.h"

#include "app/abas/contexto.h"
#include "ui_pagRelatorios.h"

namespace qrv::app {

PaginaRelatorios::PaginaRelatorios(Contexto &ctx, QWidget *parent)
    : QWidget(parent), ctx_(ctx), ui(new Ui::PaginaRelatorios)
{
    ui->setupUi(this);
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
    ui->PageControl4->setTabVisible(ui->PageControl4->indexOf(ui->TabSheet38), ctx_.sessao().master);
}

} // namespace qrv::app
