/*
 * Shows a card's data and photo for confirmation and leaves the outcome in sn. Set foto and dados
 * before showing: showEvent copies them into the widgets and resets sn each time, so later changes
 * do not reach an open dialog. Confirming may also run the imprimeProvisorio callback.
 */
#include "cards/dialogs/frmConfirmaCartao.h"

#include "core/prompt.h"
#include "ui_frmConfirmaCartao.h"

#include <QPixmap>

namespace qrv::cards {

TfConfirmaCartao::TfConfirmaCartao(QWidget *parent) : QDialog(parent), ui(new Ui::TfConfirmaCartao)
{
    ui->setupUi(this);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TfConfirmaCartao::BitBtn1Click);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TfConfirmaCartao::BitBtn2Click);
}

TfConfirmaCartao::~TfConfirmaCartao() { delete ui; }

void TfConfirmaCartao::showEvent(QShowEvent *e)
{
    // Each showing starts as a cancel: only the confirm button makes it 1.
    sn = 0;
    ui->cFoto->setPixmap(QPixmap::fromImage(foto));
    ui->cNome->setText(dados.nome);
    ui->cCPF->setText(dados.cpf);
    ui->cRG->setText(dados.rg);
    ui->cData->setText(dados.data);
    ui->cMatricula->clear();
    ui->cSTR->setText(dados.sindicato);
    ui->cRegional->setText(dados.regional);
    QDialog::showEvent(e);
}

void TfConfirmaCartao::BitBtn1Click()
{
    sn = 1; // the data are confirmed whatever the answer below
    // The callback is tested only after a Yes; when none is set, printing is skipped without a
    // message and the dialog still closes as accepted.
    if (prompt().ask(QString::fromUtf8("Deseja imprimir um cartão Provisório até a chegada do cartão oficial?"),
                     QStringLiteral("Pergunta!"), Buttons::YesNo, Severity::Question)
            == Answer::Yes
        && imprimeProvisorio)
        imprimeProvisorio();
    accept();
}

void TfConfirmaCartao::BitBtn2Click()
{
    sn = 0;
    reject();
}

} // namespace qrv::cards
