#include "members/pages/pagina_socios.h"

#include "app/abas/contexto.h"
#include "app/dm/frmDM.h"
#include "app/funcoes/enche_combo.h"
#include "app/funcoes/protegido.h"
#include "app/engine/sindicatos.h"
#include "members/pages/consultas.h"
#include "ui_pagSocios.h"

namespace qrv::members {

using app::DM;

PaginaSocios::PaginaSocios(app::Contexto &ctx, QWidget *parent)
    : QWidget(parent), ctx_(ctx), ui(new Ui::PaginaSocios)
{
    ui->setupUi(this);
    connect(&ctx_, &app::Contexto::totalCadastros, this, &PaginaSocios::mostraTotalCadastros);
    preparaPagina();
    encheMunicipios();
}

PaginaSocios::~PaginaSocios() { delete ui; }

app::Aba PaginaSocios::registro()
{
    app::Aba a;
    a.pagina = this;
    a.titulo = QStringLiteral("Sócios");
    a.restricao = &app::Sessao::p1;
    a.entra = [this] { entraSocios(); };
    return a;
}

// Creation: the record sheet's and the member list's first items checked.
void PaginaSocios::preparaPagina() {}

void PaginaSocios::mostraTotalCadastros(int n) { ui->Label16->setText(QString::number(n)); }

void PaginaSocios::encheMunicipios()
{
    // The unions, the same list as the login's, on the connection as the
    // data module was created.
    if (!DM || !DM->Socios.isConnected())
        return;
    app::protegido([this] {
        db::Query &q = *DM->qryGeral;
        q.setSql(app::login::sqlSindicatos());
        q.open();
        Funcoes::encheCombo(*ui->cbMunicipio, q, QStringLiteral("str"), QStringLiteral("1"));
        q.close(); // the combo holds the list; the scratch query is free again
    });
}

void PaginaSocios::entraSocios()
{
    if (ctx_.idSocio() != QLatin1String("0"))
        editaSocio();
    atualizaSeAberta("qryConsulta");
}

// Entering 'Sócios' with a member open: reopens idSocio.
void PaginaSocios::editaSocio() {}

} // namespace qrv::members
