/*
 * Wraps a generated form in a page, deletes that form with the page, and describes it to the tab
 * registry as a hidden tab.
 */
#include "members/pages/pagina_sorteios.h"

#include "ui_pagSorteios.h"

namespace qrv::members {

PaginaSorteios::PaginaSorteios(app::Contexto &ctx, QWidget *parent)
    : QWidget(parent), ctx_(ctx), ui(new Ui::PaginaSorteios)
{
    ui->setupUi(this);
}

PaginaSorteios::~PaginaSorteios() { delete ui; }

app::Aba PaginaSorteios::registro()
{
    app::Aba a;
    a.pagina = this;
    a.titulo = QStringLiteral("Sorteios");
    a.oculta = true;
    return a;
}

} // namespace qrv::members
