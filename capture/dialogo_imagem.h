#pragma once
// What the photo and logo dialogs share: the preview and its answer to the
// opener, the file chooser, the fitting into the work area and the memo.
#include "capture/engine/resposta_imagem.h"

#include <QDialog>
#include <QImage>
#include <QStringList>

#include <functional>

class QLabel;
class QPlainTextEdit;

namespace qrv::capture {

inline constexpr const char *kFiltroJpeg =
    "Todos (*.jpg *.jpeg *.JPG *.JPEG);;JPEG Image File (*.jpg *.JPG);;JPEG Image File (*.jpeg *.JPEG)";
inline constexpr const char *kImagemIlegivel = "Não foi possível abrir a imagem! Escolha um arquivo JPEG.";

// The instruction text of the memo: how to choose the file, what the
// picture should hold (quem), the dialog's own steps, and how to finish.
QStringList instrucoes(const QString &quem, const QStringList &passos);

class DialogoImagem : public QDialog {
    Q_OBJECT
public:
    // The clean fitted picture of the work area, kept across openings.
    QImage bmpG;

    // Fits jpg into a widthL × HeightL bitmap (white around it), shows it in
    // Imagem and keeps it in bmpG.
    void Dimenciona(int widthL, int HeightL, const QImage &jpg, QLabel *Imagem);

    // The preview's picture (null when cleared).
    const QImage &previa() const { return previa_; }
    // Replaces the file dialog (tests): gives the chosen path, or "".
    void setEscolheArquivo(std::function<QString()> f) { escolheArquivo_ = std::move(f); }

protected:
    DialogoImagem(QWidget *parent);
    void liga(QLabel *area, QLabel *previa, QPlainTextEdit *memo, const QStringList &linhas);
    // Shows the dialog for a new opener; an earlier opening still waiting
    // gets nothing.
    void abre(const QImage &previa, Resposta resposta);
    // The user's JPEG file, upright; null (with the message shown) when it
    // cannot be read or none was chosen.
    QImage abreArquivo();
    void novaPrevia(const QImage &img);
    void limpaPrevia();
    // Hands the preview back by what happened to it, then closes.
    void entregaPrevia();
    void mostraArea(const QImage &img);
    void done(int r) override;

private:
    enum class Estado { Intocada, Nova, Limpa };
    void responde(const RespostaImagem &r);
    QLabel *area_ = nullptr;
    QLabel *labelPrevia_ = nullptr;
    QImage previa_;
    Estado estado_ = Estado::Intocada;
    Resposta resposta_;
    std::function<QString()> escolheArquivo_;
};

} // namespace qrv::capture
