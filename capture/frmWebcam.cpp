/*
 * Shows a webcam's picture and freezes it on request. Each showing builds a new grabber and starts
 * a camera; its handler stores the frames in fVideoBitmap and, while aoVivo_ is set, also paints
 * them into img1_, which the user sees. Closing goes through done to FormClose, which drops the
 * grabber but keeps img1_, so the opener can still read sim and the picture afterwards.
 */
#include "capture/frmWebcam.h"

#include "capture/engine/cam_frames.h"
#include "ui_frmWebcam.h"

#include <QPainter>
#include <QPixmap>
#include <QShowEvent>

namespace qrv::capture {

TfWebcam::TfWebcam(QWidget *parent) : QDialog(parent), ui(new Ui::TfWebcam)
{
    ui->setupUi(this);
    Timer1.setInterval(1000);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &TfWebcam::Timer1Timer);
    connect(ui->btnligar, &QPushButton::clicked, this, &TfWebcam::btnligarClick);
    connect(ui->btn1, &QPushButton::clicked, this, &TfWebcam::btn1Click);
    connect(ui->Button1, &QPushButton::clicked, this, &TfWebcam::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TfWebcam::Button2Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TfWebcam::Button3Click);
}

TfWebcam::~TfWebcam()
{
    FormClose();
    delete ui;
}

void TfWebcam::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window sends a spontaneous show event, which must not restart the
    // camera or lose the snapshot.
    if (!event->spontaneous())
        FormShow();
}

void TfWebcam::FormShow()
{
    sim = 0; // the close box hands nothing back, whatever the last use did
    fVideoBitmap = QImage();
    fVideoImage = std::make_unique<TCamImage>();
    fVideoImage->setOnNewVideoFrame([this](TCamImage *, int, int, const std::uint8_t *, std::size_t) {
        if (aoVivo_)
            mostraQuadro();
        else
            guardaQuadro();
    });
    QStringList nomes;
    fVideoImage->GetListOfDevices(nomes);
    ui->cbb1->clear();
    ui->cbb1->addItems(nomes);
    if (!nomes.isEmpty())
        ui->cbb1->setCurrentIndex(0);
    inicia(ui->cbb1->currentIndex(), ui->cbb1->currentText());
    aoVivo_ = true;
    // With no frame stored yet this copy is null, which blanks the last use's picture until Timer1
    // fires.
    img1_ = fVideoBitmap.copy();
    mostraImg1();
    Timer1.start();
}

// Starts the entry at indice, or the typed text when none is selected. Of
// two cameras with one name, the entry starts by its position ("#n").
void TfWebcam::inicia(int indice, const QString &texto)
{
    QString nome = aparaNome(texto);
    if (indice >= 0 && indice < ui->cbb1->count()) {
        const QString item = ui->cbb1->itemText(indice);
        nome = aparaNome(item);
        int iguais = 0;
        for (int i = 0; i < ui->cbb1->count(); ++i)
            if (aparaNome(ui->cbb1->itemText(i)).compare(nome, Qt::CaseInsensitive) == 0)
                ++iguais;
        // With HD CAM second and third in the list, the name alone cannot tell them apart; the
        // third is asked for as "#3".
        if (iguais > 1)
            nome = QStringLiteral("#%1").arg(indice + 1);
    }
    fVideoImage->VideoStart(nome);
}

void TfWebcam::Timer1Timer()
{
    Timer1.stop();
    if (!fVideoImage)
        return; // the dialog closed before the first second
    aoVivo_ = true;
    img1_ = fVideoBitmap.copy();
    mostraImg1();
}

void TfWebcam::mostraQuadro()
{
    fVideoImage->GetBitmap(fVideoBitmap);
    // Live drawing needs a picture to draw into: the copies made by the timer and the buttons give
    // img1_ its size.
    if (img1_.isNull())
        return;
    {
        QPainter p(&img1_);
        p.drawImage(0, 0, fVideoBitmap);
    }
    mostraImg1();
}

void TfWebcam::guardaQuadro() { fVideoImage->GetBitmap(fVideoBitmap); }

void TfWebcam::mostraImg1()
{
    if (img1_.isNull()) {
        ui->img1->clear();
        return;
    }
    ui->img1->setPixmap(QPixmap::fromImage(img1_).scaled(ui->img1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TfWebcam::btn1Click()
{
    aoVivo_ = false;
    img1_ = fVideoBitmap.copy();
    mostraImg1();
}

void TfWebcam::Button1Click()
{
    aoVivo_ = true;
    img1_ = fVideoBitmap.copy();
    mostraImg1();
}

void TfWebcam::btnligarClick()
{
    if (!fVideoImage)
        return;
    fVideoImage->VideoStop();
    const int i = ui->cbb1->currentIndex();
    // Text typed over the selected entry can leave the index in place, so the index counts only
    // while both texts agree.
    const bool selecionado = i >= 0 && ui->cbb1->itemText(i) == ui->cbb1->currentText();
    inicia(selecionado ? i : -1, ui->cbb1->currentText());
    // Frames of the new camera are only stored from here; Button1Click, or Timer1 if still
    // pending, brings them to the screen.
    aoVivo_ = false;
}

void TfWebcam::Button2Click()
{
    sim = 0;
    close();
}

void TfWebcam::Button3Click()
{
    sim = 1;
    close();
}

void TfWebcam::done(int r)
{
    FormClose();
    QDialog::done(r);
}

void TfWebcam::FormClose()
{
    // Runs from done and again from the destructor, so it allows for a grabber that is already
    // gone.
    Timer1.stop();
    if (fVideoImage)
        fVideoImage->VideoStop();
    fVideoImage.reset();
    fVideoBitmap = QImage();
}

} // namespace qrv::capture
