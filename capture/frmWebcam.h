#pragma once
// "Tire uma foto": the live picture of a webcam, switching between the
// cameras present, a frozen snapshot, handed back to the photo dialog.
#include <QDialog>
#include <QImage>
#include <QTimer>

#include <memory>

namespace Ui {
class TfWebcam;
}

namespace qrv::capture {

class TCamImage;

class TfWebcam : public QDialog {
    Q_OBJECT
public:
    explicit TfWebcam(QWidget *parent = nullptr);
    ~TfWebcam() override;

    // 1 after 'Selecionar Foto'; 0 otherwise (set to 0 at each showing).
    int sim = 0;
    // img1's picture: what the user sees and what the opener takes.
    const QImage &imagem() const { return img1_; }
    // The last frame taken from the grabber, which the buttons copy.
    const QImage &quadro() const { return fVideoBitmap; }
    // The grabber while the dialog is open (tests).
    TCamImage *grabber() const { return fVideoImage.get(); }
    // The delay of the first picture (one second; tests shorten it).
    void setIntervaloInicial(int ms) { Timer1.setInterval(ms); }

    void btnligarClick();
    void btn1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Timer1Timer();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int r) override;

private:
    void FormShow();
    void FormClose();
    void mostraQuadro();
    void guardaQuadro();
    void inicia(int indice, const QString &texto);
    void mostraImg1();

    Ui::TfWebcam *ui;
    std::unique_ptr<TCamImage> fVideoImage;
    QImage fVideoBitmap;
    QImage img1_;
    QTimer Timer1;
    bool aoVivo_ = true; // the frame handler: mostraQuadro (live) or guardaQuadro
};

} // namespace qrv::capture
