#pragma once
// The 'Configurações' page: the union's data and logo, the user's style,
// values and numbering, the receipt printer, the board and the users.
#include "app/abas/aba.h"
#include "app/engine/configuracoes.h"
#include "capture/engine/resposta_imagem.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

class QButtonGroup;
class QComboBox;

namespace Ui {
class PaginaConfiguracoes;
}

namespace qrv::app {

class Contexto;

class PaginaConfiguracoes : public QWidget {
    Q_OBJECT
public:
    explicit PaginaConfiguracoes(Contexto &ctx, QWidget *parent = nullptr);
    ~PaginaConfiguracoes() override;

    Aba registro();

    // Loads the page from the union's settings, read anew.
    void carregaConfig();
    void BitBtn11Click();       // 'Salvar' of the union's data
    void BitBtn2Click();        // 'Salvar' of values and numbering
    void BitBtn80Click();       // the board dialog
    void Image2Click();         // the logo
    void imp1Click();           // report printer
    void imp2Click();           // receipt printer
    void salvaAparenciaClick(); // the user's style
    void BitBtn3Click();        // the users dialog
    void BitBtn1Click();        // the logged-in user's password change

    // The board's and the users' dialogs, as the program provides them.
    std::function<void()> abreDiretoria;
    std::function<void()> abreUsuarios;
    // The logo dialog, as the program provides it: shown with the logo
    // the panel holds, it answers once through the given call.
    std::function<void(const QImage &atual, capture::Resposta resposta)> abreLogo;
    // The picture the logo panel shows (null when none).
    const QImage &logo() const { return logo_; }
    // The logo's JPEG bytes, stored as they are by the union's data save
    // (empty: no logo).
    const QByteArray &logoJpeg() const { return logoJpeg_; }

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    void preparaEstilos();
    void preparaCamposConfig();
    void preparaRubricas(QComboBox *combo);
    bool semPermissao(bool restrito);
    // Reads the counters anew; those that moved since the page loaded them
    // are shown. True when an edit now shows another number than before.
    bool lembraContadores();
    void gravaTipoImpressora(int impressora);
    void recebeLogo(const capture::RespostaImagem &r);

    Contexto &ctx_;
    Ui::PaginaConfiguracoes *ui;
    std::optional<Contadores> carregado_;
    // The editions of the union's data and values as shown; none: no row.
    std::optional<unsigned> edicaoDados_;
    unsigned edicaoValores_ = 0;
    QImage logo_;
    QByteArray logoJpeg_;
    QButtonGroup *estilos_ = nullptr;
};

} // namespace qrv::app
