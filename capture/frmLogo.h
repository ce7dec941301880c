#pragma once
// "Selecionar Imagem" for the union's logo: a JPEG file fitted into the work
// area and, 300 × 300, into the logo preview, handed back to the settings.
#include "capture/dialogo_imagem.h"

namespace Ui {
class TfLogo;
}

namespace qrv::capture {

class TfLogo : public DialogoImagem {
    Q_OBJECT
public:
    explicit TfLogo(QWidget *parent = nullptr);
    ~TfLogo() override;

    // Opens the dialog beside the opener with picture in the preview;
    // resposta runs once: nothing, the new logo as JPEG, or "no picture".
    void escolhe(const QImage &picture, Resposta resposta);

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();

private:
    Ui::TfLogo *ui;
};

} // namespace qrv::capture
