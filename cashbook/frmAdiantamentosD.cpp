/*
 * Shows one party's receipts in a read-only grid. The opener sets the id, the letter and the query
 * before showing the dialog, and each show runs the query again with those values. Nothing is
 * changed from here.
 */
#include "cashbook/frmAdiantamentosD.h"

#include "core/prompt.h"
#include "db/dataset_model.h"
#include "db/query.h"
#include "ui_frmAdiantamentosD.h"

namespace qrv::cashbook {

TfAdiantamentosD::TfAdiantamentosD(QWidget *parent) : QDialog(parent), ui(new Ui::TfAdiantamentosD)
{
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    ui->JvDBGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->JvDBGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(ui->BitBtn28, &QPushButton::clicked, this, &TfAdiantamentosD::BitBtn28Click);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TfAdiantamentosD::BitBtn1Click);
}

TfAdiantamentosD::~TfAdiantamentosD() { delete ui; }

void TfAdiantamentosD::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TfAdiantamentosD::FormActivate()
{
    // Without a query there is nothing to list, and the dialog still opens.
    if (!detalhes)
        return;
    // Closed first so that reopening fetches rows for the current party.
    detalhes->close();
    detalhes->setParam(QStringLiteral("nome"), letra);
    detalhes->setParam(QStringLiteral("idNome"), idNome);
    detalhes->open();
    // The model is built once, on the first show with a query, and is owned by the dialog; later
    // shows reuse it.
    if (!ui->JvDBGrid3->model()) {
        auto *m = new db::DataSetModel(*detalhes, this);
        m->setColumns({{QStringLiteral("extenso"), QStringLiteral("Nome"), {}},
                       {QStringLiteral("nRecibo"), QStringLiteral("Nº Recibo"), {}},
                       {QStringLiteral("data"), QStringLiteral("Data"), [](const db::Field &f) { return f.asDate().toString(QStringLiteral("dd/MM/yyyy")); }},
                       {QStringLiteral("valor"), QStringLiteral("Valor"), [](const db::Field &f) { return f.asMoney().toDisplay(); }},
                       {QStringLiteral("tipo"), QStringLiteral("Tipo"), {}}});
        ui->JvDBGrid3->setModel(m);
    }
}

// Deletes nothing; it only sends the user to the receipts tab.
void TfAdiantamentosD::BitBtn28Click()
{
    prompt().message(QStringLiteral("Por favor, exclua o recibo correspondente na aba RECIBOS!"));
}

void TfAdiantamentosD::BitBtn1Click()
{
    close();
}

} // namespace qrv::cashbook
