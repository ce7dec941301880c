/*
 * Wraps the 'Convênios' form in a widget and describes it as a tab through registro().
 */
#include "members/pages/pagina_convenios.h"

#include "ui_pagConvenios.h"

namespace qrv::members {

PaginaConvenios::PaginaConvenios(app::Contexto &ctx, QWidget *parent)
    : QWidget(parent), ctx_(ctx), ui(new Ui::PaginaConvenios)
{
    ui->setupUi(this);
}

PaginaConvenios::~PaginaConvenios() { delete ui; }

app::Aba PaginaConvenios::registro()
{
    app::Aba a;
    a.pagina = this;
    a.titulo = QStringLiteral("Convênios");
    // The callback captures this page, so the Aba must not be used after the page is destroyed.
    a.exibe = [this] { atualizaDatasConvenios(); };
    return a;
}

// Every showing: the order and settlement dates at now.
void PaginaConvenios::atualizaDatasConvenios() {}

} // namespace qrv::members
