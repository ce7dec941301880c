#pragma once
// "Selecionar Imagem" for a person's photo: a JPEG file or a webcam snapshot
// fitted into the work area, a three-by-four rectangle dragged over the
// face, the cut-out in the preview, handed back to the opener.
#include "capture/dialogo_imagem.h"

#include <QPoint>

namespace Ui {
class TfFoto;
}

namespace qrv::capture {

class TfWebcam;

class TfFoto : public DialogoImagem {
    Q_OBJECT
public:
    explicit TfFoto(QWidget *parent = nullptr);
    ~TfFoto() override;

    // Opens the dialog beside the opener with picture in the preview; SD
    // names the destination (0 member, 1 dependant, 2 employee). resposta
    // runs once: nothing, the new photo as JPEG, or "no picture".
    void escolhe(const QImage &picture, int SD, Resposta resposta);

    // The webcam dialog 'Usar Webcam' opens (not owned); without one the
    // dialog makes its own.
    void setWebcam(TfWebcam *w) { webcam_ = w; }

    int SD = 0;
    int points[4] = {0, 0, 0, 0};
    QPoint Origin, MovePt;
    bool Drawing = false;

    void Image1MouseDown(int X, int Y);
    void Image1MouseMove(int Y);
    void Image1MouseUp();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();

    // What the work area shows (the outline over bmpG while one is drawn).
    QImage areaMostrada() const;

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;
    void done(int r) override;

private:
    void desenhaArea();
    Ui::TfFoto *ui;
    TfWebcam *webcam_ = nullptr;
    TfWebcam *webcamPropria_ = nullptr;
    bool contorno_ = false;
    bool areaVazia_ = true;
};

} // namespace qrv::capture
