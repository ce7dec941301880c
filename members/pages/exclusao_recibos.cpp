/*
 * Deletes a dues receipt from the yearly grid and lists the deletions already made. The Delete key
 * reaches sgKeyDown through an event filter, which asks for the reason, finds the receipt behind
 * the selected cell and has the engine delete it. The open queries, the history and the grid are
 * then brought up to date. The history covers the page's member or all of them, as the radio
 * buttons say, and the page can refresh it through a hook.
 */
#include "members/pages/exclusao_recibos.h"

#include "app/abas/contexto.h"
#include "app/dm/frmDM.h"
#include "app/funcoes/textos_gravaveis.h"
#include "app/funcoes/protegido.h"
#include "core/prompt.h"
#include "db/dataset_model.h"
#include "db/query.h"
#include "members/engine/historico_mensalidades.h"
#include "members/pages/pagina_mensalidades.h"
#include "ui_pagMensalidades.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QTableWidget>

namespace qrv::members {

using app::DM;

ExclusaoRecibos::ExclusaoRecibos(PaginaMensalidades &pagina) : QObject(&pagina), pagina_(pagina)
{
    Ui::PaginaMensalidades &ui = *pagina_.ui;
    ui.sg->installEventFilter(this);
    if (db::Query *q = DM->query(QStringLiteral("qryHistoricoDeleteMensa"))) {
        modelo_ = new db::DataSetModel(*q, this);
        modelo_->setColumns({{QStringLiteral("nome"), QStringLiteral("Nome"), {}},
                             {QStringLiteral("recibo"), QStringLiteral("Recibo"), {}},
                             {QStringLiteral("data"), QString::fromUtf8("Data exclusão"), {}},
                             {QStringLiteral("motivo"), QString::fromUtf8("Motivo da exclusão"), {}}});
        ui.JvDBGrid25->setModel(modelo_);
    }
    for (QRadioButton *b : {ui.RadioGroup330, ui.RadioGroup331})
        connect(b, &QRadioButton::clicked, this, [this] { app::protegido([&] { RadioGroup33Click(); }); });
    // The hook ignores the id it is given: RadioGroup33Click takes the member from the page
    // itself.
    pagina_.ganchos.historicoExcluidos = [this](std::uint64_t) { RadioGroup33Click(); };
}

bool ExclusaoRecibos::eventFilter(QObject *o, QEvent *e)
{
    if (o == pagina_.ui->sg && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(e)->key() == Qt::Key_Delete) {
        app::protegido([&] { sgKeyDown(); });
        // The key is consumed even when sgKeyDown finds nothing to delete, so the grid does not
        // handle it as well.
        return true;
    }
    return QObject::eventFilter(o, e);
}

void ExclusaoRecibos::RadioGroup33Click()
{
    db::Query *q = DM->query(QStringLiteral("qryHistoricoDeleteMensa"));
    if (!q)
        return;
    // Bound on every call, before either refresh or open, so a change of member or of radio button
    // takes effect in both cases.
    q->setParam(QStringLiteral("codstr"), DM->sessao().codStr);
    q->setParam(QStringLiteral("tipo"), 0);
    q->setParam(QStringLiteral("socio"),
                pagina_.ui->RadioGroup331->isChecked() ? pagina_.idSocioFin() : QStringLiteral("%"));
    if (q->isActive())
        q->refresh();
    else
        q->open();
}

void ExclusaoRecibos::sgKeyDown()
{
    QTableWidget &sg = *pagina_.ui->sg;
    const int col = pagina_.selCol, row = pagina_.selRow;
    const QTableWidgetItem *cell = sg.item(row, col);
    const QTableWidgetItem *ano = sg.item(row, 0);
    const std::uint64_t socio = pagina_.idSocioFin().toULongLong();
    // Column 0 holds the year and columns 1 to 12 the months, so column 3 of the row reading 2024
    // means March 2024. An empty cell has no receipt to delete.
    if (col < 1 || col > 12 || !cell || cell->text().isEmpty() || !ano || socio == 0)
        return;
    const std::optional<QString> motivo =
        prompt().askText(QStringLiteral("Motivo"), QString::fromUtf8("Qual o motivo da exclusão?"), 100);
    if (!motivo || !Funcoes::textoGravavel(QStringLiteral("Motivo"), *motivo, 100))
        return;
    // Looked up only after the reason is given, so a receipt that has gone since the grid was
    // drawn is noticed here and the grid is redrawn.
    const auto r = reciboDoMes(DM->Socios, socio, ano->text().toInt(), col);
    if (!r) {
        prompt().message(QString::fromUtf8("Este recibo já foi excluído."));
        pagina_.montaFinanceiro();
        return;
    }
    // Deletion is by receipt number, not by month, so a receipt with several lines affects more
    // than the selected cell and needs a second consent.
    if (r->linhas > 1 && !prompt().confirm(perguntaVariosMeses()))
        return;
    const auto feito = excluiReciboMensalidade(DM->Socios, DM->sessao(), socio, r->recibo, *motivo,
                                               QDateTime::currentDateTime());
    // A refusal is shown but does not stop the method, so the queries and the grid are still
    // renewed below.
    if (!feito)
        prompt().message(feito.mensagem());
    // If the page is editing this very receipt, its form is cleared so that it does not stay open
    // on it.
    if (pagina_.editandoFin != 0 && pagina_.recibo == r->recibo)
        pagina_.limpaFin();
    if (db::Query *fin = DM->query(QStringLiteral("qryFinanceiro")); fin && fin->isActive())
        fin->refresh();
    RadioGroup33Click();
    pagina_.montaFinanceiro();
}

} // namespace qrv::members
