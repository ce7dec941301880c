/*
 * Runs a non-modal picture dialog whose result goes to a callback instead of a return value. An
 * opening stores the callback and the starting preview; later changes to the preview move a state
 * (untouched, new or cleared), and that state decides which answer is built. The callback is used
 * up by its first answer, whether that comes from handing the preview over, from closing or from
 * another opening. liga must run before the dialog is opened, since the display code uses the
 * labels it stores.
 */
#include "capture/dialogo_imagem.h"

#include "capture/engine/imagem.h"
#include "capture/engine/jpeg.h"
#include "core/prompt.h"

#include <QFileDialog>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>

namespace qrv::capture {

QStringList instrucoes(const QString &quem, const QStringList &passos)
{
    QStringList l = {
        QStringLiteral("Clique no botão abaixo "), QStringLiteral("\"Abrir uma Imagem\" e "),
        QStringLiteral("selecione em seu "),       QStringLiteral("computador uma "),
        QStringLiteral("imagem que contenha "),    quem,
        QString(),
    };
    l << passos;
    l << QStringLiteral("Verifique na prévisua-") << QStringLiteral("lização e, se estiver de ")
      << QStringLiteral("acordo, clique em ") << QStringLiteral("Salvar.");
    return l;
}

DialogoImagem::DialogoImagem(QWidget *parent) : QDialog(parent)
{
    setModal(false);
    escolheArquivo_ = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), QString::fromUtf8(kFiltroJpeg));
    };
}

void DialogoImagem::liga(QLabel *area, QLabel *previa, QPlainTextEdit *memo, const QStringList &linhas)
{
    area_ = area;
    labelPrevia_ = previa;
    memo->setPlainText(linhas.join(u'\n'));
}

void DialogoImagem::mostraArea(const QImage &img)
{
    if (img.isNull())
        area_->clear();
    else
        area_->setPixmap(QPixmap::fromImage(img));
}

void DialogoImagem::Dimenciona(int widthL, int HeightL, const QImage &jpg, QLabel *Imagem)
{
    if (jpg.isNull())
        return;
    const QImage bmp = encaixa(widthL, HeightL, jpg);
    // The preview label goes through novaPrevia, so the fitted picture also becomes the pending
    // answer; in another label it is only displayed.
    if (Imagem == labelPrevia_)
        novaPrevia(bmp);
    else
        Imagem->setPixmap(QPixmap::fromImage(bmp));
    bmpG = bmp;
}

void DialogoImagem::abre(const QImage &previa, Resposta resposta)
{
    responde({}); // the earlier opener, if still waiting, gets nothing
    previa_ = previa;
    estado_ = Estado::Intocada;
    if (previa_.isNull())
        labelPrevia_->clear();
    else
        labelPrevia_->setPixmap(QPixmap::fromImage(previa_));
    resposta_ = std::move(resposta);
    const bool jaAberto = isVisible();
    show();
    if (jaAberto)
        raise();
    activateWindow();
}

QImage DialogoImagem::abreArquivo()
{
    const QString caminho = escolheArquivo_ ? escolheArquivo_() : QString();
    if (caminho.isEmpty())
        return QImage();
    QImage img = leImagem(caminho);
    if (img.isNull())
        prompt().message(QString::fromUtf8(kImagemIlegivel));
    return img;
}

void DialogoImagem::novaPrevia(const QImage &img)
{
    previa_ = img;
    estado_ = Estado::Nova;
    labelPrevia_->setPixmap(QPixmap::fromImage(previa_));
}

void DialogoImagem::limpaPrevia()
{
    previa_ = QImage();
    estado_ = Estado::Limpa;
    labelPrevia_->clear();
}

void DialogoImagem::entregaPrevia()
{
    RespostaImagem r;
    // An untouched preview, or one whose encoding comes out empty, leaves r as constructed, which
    // is the same answer a cancel gives.
    if (estado_ == Estado::Limpa) {
        r.tipo = RespostaImagem::Tipo::SemImagem;
    } else if (estado_ == Estado::Nova) {
        r.jpeg = codificaJpeg(previa_);
        if (!r.jpeg.isEmpty())
            r.tipo = RespostaImagem::Tipo::Jpeg;
    }
    // The answer goes out before close(), because closing leads to done(), whose empty answer must
    // find no callback left.
    responde(r);
    close();
}

void DialogoImagem::responde(const RespostaImagem &r)
{
    // The callback is moved out before it runs: one that opens this dialog again can store a new
    // callback without it being wiped afterwards.
    Resposta f = std::move(resposta_);
    resposta_ = nullptr;
    if (f)
        f(r);
}

void DialogoImagem::done(int r)
{
    responde({}); // 'Cancelar' and the close box hand nothing back
    area_->clear();
    QDialog::done(r);
}

} // namespace qrv::capture
