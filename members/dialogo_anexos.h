#pragma once
// What the two attachment dialogs share: the list, the preview (picture,
// PDF or the 'no preview' panel), the cache folder, the portal client with
// its progress bar, opening a file in its application and deleting.
#include "members/engine/anexos.h"

#include <QDialog>
#include <QImage>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QPdfDocument;
class QPdfView;
class QWidget;

namespace qrv::db {
class DataSetModel;
class Query;
}

namespace qrv::members {

class DialogoAnexos : public QDialog {
    Q_OBJECT
public:
    // The cache folder and the stored name being previewed.
    QString pastaAnexos;
    QString ativo;

    void DBGrid1CellClick();
    void DBGrid1DblClick();
    void BitBtn18Click();
    void BitBtn1Click();

    // The portal (tests point it at the stand-in); by default the machine
    // settings' portal.
    void setPortal(const net::PortalConfig &c);
    net::PortalClient &portal();
    // Replaces the file dialog (tests): the chosen path or "".
    void setEscolheArquivo(std::function<QString()> f) { escolheArquivo_ = std::move(f); }
    // Replaces opening a file in its application (tests).
    void setAbreArquivo(std::function<void(const QString &)> f) { abreArquivo_ = std::move(f); }
    // The moment that names a new attachment (tests); now by default.
    void setRelogio(std::function<QDateTime()> f) { relogio_ = std::move(f); }

    // What the preview shows now: "" (nothing), "imagem", "pdf" or "geral".
    QString previa() const;
    QImage imagemMostrada() const;
    int paginasPdf() const;

protected:
    struct Partes {
        QLabel *Image1;
        QWidget *pdf;
        QLabel *Geral;
        QTableView *DBGrid1;
        QPushButton *BitBtn18, *BitBtn2, *BitBtn1;
        QProgressBar *ProgressBar1;
    };
    DialogoAnexos(QWidget *parent);
    ~DialogoAnexos() override;
    void liga(const Partes &p, DonoAnexo dono, db::Query *consulta);
    void showEvent(QShowEvent *e) override;

    // The whole attaching step after the dialog's own checks.
    void anexaArquivo(const NovoAnexo &base, const std::function<void()> &limpaCampos);
    bool enviando() const;
    QString escolheArquivo();
    std::optional<Anexo> anexoAtual() const;
    void reabre(int idDono);
    // Caption "Controle de Anexos de " + nome, the owner's list, then shown.
    void abrePara(int idDono, const QString &nome, bool modal);
    // The running-upload refusal; true when it was shown.
    bool recusaSeEnviando();
    void limpaPrevia();

    DonoAnexo dono_ = DonoAnexo::Socio;
    int idDono_ = 0;
    Partes p_{};
    db::Query *consulta_ = nullptr;

private:
    db::DataSetModel *modelo_ = nullptr;
    QPdfDocument *documento_ = nullptr;
    QPdfView *visor_ = nullptr;
    QImage imagem_;
    std::unique_ptr<net::PortalClient> portal_;
    std::function<QString()> escolheArquivo_;
    std::function<void(const QString &)> abreArquivo_;
    std::function<QDateTime()> relogio_;
};

} // namespace qrv::members
