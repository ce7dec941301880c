#include "app/pages/pagina_informacoes.h"

#include "ui_pagInformacoes.h"

namespace qrv::app {

PaginaInformacoes::PaginaInformacoes(Contexto &ctx, QWidget *parent)
    : QWidget(parent), ctx_(ctx), ui(new Ui::PaginaInformacoes)
{
    ui->setupUi(this);
    connect(ui->Button2, &QPushButton::clicked, this, &PaginaInformacoes::Button2Click);
    connect(ui->BitBtn82, &QPushButton::clicked, this, &PaginaInformacoes::BitBtn82Click);
}

PaginaInformacoes::~PaginaInformacoes() { delete ui; }

Aba PaginaInformacoes::registro()
{
    Aba a;
    a.pagina = this;
    a.titulo = QStringLiteral("Informações");
    a.exibe = [this] { AtualizaInfoCartao(); };
    return a;
}

void PaginaInformacoes::Button2Click()
{
    if (abreTutoriais)
        abreTutoriais();
}

void PaginaInformacoes::BitBtn82Click()
{
    if (abreColaboradores)
        abreColaboradores();
}

// Every showing: the card counters.
void PaginaInformacoes::AtualizaInfoCartao() {}

} // namespace qrv::app
