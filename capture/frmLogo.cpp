/*
 * Runs the logo dialog on top of the shared image dialog: the constructor hands it the widgets and
 * the memo text, and most buttons pass straight to its methods. A loaded file is fitted into the
 * preview at once, so confirming needs no drag.
 */
#include "capture/frmLogo.h"

#include "ui_frmLogo.h"

namespace qrv::capture {

namespace {

const QStringList &linhasMemo()
{
    static const QStringList l = instrucoes(QStringLiteral("o Logo do Sindicato."), {});
    return l;
}

} // namespace

TfLogo::TfLogo(QWidget *parent) : DialogoImagem(parent), ui(new Ui::TfLogo)
{
    ui->setupUi(this);
    liga(ui->Image1, ui->Image2, ui->Memo1, linhasMemo());
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TfLogo::BitBtn1Click);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TfLogo::BitBtn2Click);
    connect(ui->BitBtn3, &QPushButton::clicked, this, &TfLogo::BitBtn3Click);
    connect(ui->BitBtn4, &QPushButton::clicked, this, &TfLogo::BitBtn4Click);
}

TfLogo::~TfLogo() { delete ui; }

void TfLogo::escolhe(const QImage &picture, Resposta resposta) { abre(picture, std::move(resposta)); }

void TfLogo::BitBtn1Click() { entregaPrevia(); }

void TfLogo::BitBtn2Click() { close(); }

void TfLogo::BitBtn3Click()
{
    const QImage img = abreArquivo();
    if (img.isNull())
        return;
    // Both fits take img itself, and the preview goes last, so bmpG is left at 300 × 300.
    Dimenciona(700, 700, img, ui->Image1);
    Dimenciona(300, 300, img, ui->Image2);
}

void TfLogo::BitBtn4Click() { limpaPrevia(); }

} // namespace qrv::capture
