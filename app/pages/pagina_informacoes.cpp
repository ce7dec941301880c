/*
 * Shows the card counters and opens the tutorials, the detailed card list and the employees
 * register through calls the program provides; a button whose call is not set does nothing.
 */
#include "app/pages/pagina_informacoes.h"

#include "app/abas/contexto.h"
#include "app/dm/frmDM.h"
#include "cards/engine/contadores.h"
#include "core/prompt.h"
#include "db/error.h"
#include "ui_pagInformacoes.h"

namespace qrv::app {

PaginaInformacoes::PaginaInformacoes(Contexto &ctx, QWidget *parent)
    : QWidget(parent), ctx_(ctx), ui(new Ui::PaginaInformacoes)
{
    ui->setupUi(this);
    connect(ui->Button2, &QPushButton::clicked, this, &PaginaInformacoes::Button2Click);
    connect(ui->BitBtn81, &QPushButton::clicked, this, [this] {
        if (abreRelacaoCartao)
            abreRelacaoCartao();
    });
    connect(ui->BitBtn82, &QPushButton::clicked, this, &PaginaInformacoes::BitBtn82Click);
}

PaginaInformacoes::~PaginaInformacoes() { delete ui; }

Aba PaginaInformacoes::registro()
{
    Aba a;
    a.pagina = this;
    a.titulo = QStringLiteral("Informações");
    // Counts on each showing; the employees register also asks for a recount through the program's
    // card hooks.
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
void PaginaInformacoes::AtualizaInfoCartao()
{
    cards::Contadores n{};
    try {
        n = cards::contaCartoes(DM->Socios, ctx_.sessao().codStr);
    } catch (const db::Error &e) {
        prompt().message(e.text());
        return;
    }
    // The order of the labels must follow the order of the counts: n[0] goes to ss and n[7] to ce.
    // The loop runs to n.size(), so a further counter needs a further label here.
    QLabel *const rotulos[] = {ui->ss, ui->sc, ui->sa, ui->se, ui->cs, ui->cc, ui->ca, ui->ce};
    for (std::size_t i = 0; i < n.size(); ++i)
        rotulos[i]->setText(QString::number(n[i]));
}

} // namespace qrv::app
