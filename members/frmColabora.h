#pragma once
// 'Cadastro de Colaboradores': the union's employees, their photo, their
// attachments and their card requests.
#include "members/engine/colaborador.h"

#include <QDialog>
#include <QImage>
#include <functional>

namespace Ui {
class TfColabora;
}
namespace qrv::db {
class DataSetModel;
class Query;
}
namespace qrv::capture {
class TfFoto;
}

namespace qrv::members {

class TfAnexosFunc;

// The other subsystems' steps of 'Pedir Cartão'.
struct PedidoCartao {
    std::function<bool()> confirmaCartao;      // the card data confirmed (sn non-zero)
    std::function<void()> imprimeProvisorio;   // the provisional employee card
    std::function<void()> atualizaInfoCartao;  // recount the union's cards
};

class TfColabora : public QDialog {
    Q_OBJECT
public:
    explicit TfColabora(QWidget *parent = nullptr);
    ~TfColabora() override;

    // Non-zero while an employee is being stored: the change handler is silent.
    int estouAtualizandoFunc = 0;

    void FormCreate();
    void limpaForm();
    void dtsColaboraDataChange();
    void DBGrid10DblClick();
    void BitBtn17Click();
    void BitBtn18Click();
    void BitBtn77Click();
    void BitBtn2Click();
    void Image1Click();

    // The photo dialog (when absent, a picture-file chooser stands in).
    void setFotoDialog(capture::TfFoto *f) { fFoto_ = f; }
    // Replaces the picture-file chooser (tests).
    void setEscolheFoto(std::function<QString()> f) { escolheFoto_ = std::move(f); }
    void setAnexos(TfAnexosFunc *a) { anexos_ = a; }
    // The cards subsystem's steps: the card data confirmation, the provisional
    // employee card and the recount of the union's cards.
    void setGanchosCartao(PedidoCartao g) { ganchos_ = std::move(g); }

    const QImage &foto() const { return foto_; }
    // The stored photo of the listed employee, as Image7 shows it.
    const QImage &imagem7() const { return foto7_; }
    void setFoto(const QImage &img);

private:
    Colaborador doFormulario() const;
    void mostraBotaoCartao(const BotaoCartao &b);
    int idAtual() const;
    void mostraImagem7(const QImage &img);

    Ui::TfColabora *ui;
    db::Query *qryFunc_ = nullptr;
    db::DataSetModel *modelo_ = nullptr;
    QImage foto_;
    QImage foto7_;
    int idCarregado_ = 0;
    unsigned edicaoCarregada_ = 0;  // its row's edition as loaded
    capture::TfFoto *fFoto_ = nullptr;
    std::function<QString()> escolheFoto_;
    TfAnexosFunc *anexos_ = nullptr;
    PedidoCartao ganchos_;
};

} // namespace qrv::members
