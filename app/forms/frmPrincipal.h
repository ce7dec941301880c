#pragma once
// The main window: the tab pages of the whole program under one shell
// that applies the user's restrictions, keeps the union's entry counter,
// watches the internet connection and runs the start-up task.
#include "app/shell/configuracoes.h"
#include "app/shell/tarefa_inicial.h"

#include <QImage>
#include <QMainWindow>
#include <functional>
#include <optional>

class QButtonGroup;
class QComboBox;

namespace Ui {
class TfPrincipal;
}

namespace qrv::app {

class TfDiretoria;
class TfTutoriais;
class VigiaInternet;

class TfPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TfPrincipal(QWidget *parent = nullptr);
    ~TfPrincipal() override;

    // 0 right after a good login: the first showing expands the chart of
    // accounts once.
    int inicio = 1;
    // The session's union code, set at the first showing.
    QString codSTR;
    // The member open on the 'Sócios' page; "0" for none.
    QString idSocio = QStringLiteral("0");
    // The member chosen on the 'Mensalidades' page; "0" for none.
    QString idSocioFin = QStringLiteral("0");
    // Busy mark of the dependants panel.
    int estouAtualizandoDep = 0;

    // Shows the number of active members in the 'Sócios' page.
    void mostraTotalCadastros(int n);
    // Closes the main window, which ends the program.
    void Terminar();

    // The verification token of a card holder's id (decimal text), as the
    // card check service recomputes it with the key both share.
    QString monta(const QString &ogico) const;
    // The link a provisional card's QR code carries for that holder.
    QString linkCartao(const QString &ogico) const;

    // The showing, once per real showing (not when restored from the task
    // bar), and the closing. Called by the window's own events.
    void FormShow();
    void FormClose();
    // The rule applied on every change of tab.
    void PageControl1Change(int index);
    // Enlarges the window to the screen, or restores it.
    void SpeedButton1Click();
    // The internet watcher reported a change.
    void IdIPWatch1StatusChanged();
    // 'Vídeo Tutoriais'.
    void Button2Click();

    // 'Configurações': loads the page from the union's settings, read anew.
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

    // The start-up task; its job is set by the page that owns it.
    TarefaInicial &tarefaInicial() { return tarefa_; }
    VigiaInternet *vigiaInternet() const { return vigia_; }
    // Chooses the logo's picture file ("" when cancelled); a file dialog
    // unless replaced (tests).
    void setEscolheLogo(std::function<QString()> f) { escolheLogo_ = std::move(f); }
    // 1 normal size, 2 enlarged.
    int wStado() const { return wStado_; }
    // The picture the logo panel shows (null when none).
    const QImage &logo() const { return logo_; }
    // The page at a visible tab index (the hidden tab takes none).
    QWidget *paginaVisivel(int indice) const;

    Ui::TfPrincipal *ui;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    void preparaEstilos();
    void preparaCamposConfig();
    void preparaRubricas(QComboBox *combo);
    void encheMunicipios();
    void escala(double fator);
    void centraHorizontal(int topo);
    bool semPermissao(bool restrito);
    TfDiretoria *diretoria();
    TfTutoriais *tutoriais();
    // Reads the counters anew; those that moved since the page loaded them
    // are shown. True when an edit now shows another number than before.
    bool lembraContadores();
    void gravaTipoImpressora(int impressora);

    // Daily cash balance.
    void carregaSaldo();
    void mostraSaldo();

    // Pages entered through the tab rule.
    void entraSocios();
    void entraMensalidades();
    void entraRelatorios();
    void entraFluxo();

    // Steps that belong to the pages of the member register, the dues, the
    // cash book, the agreements and the cards; each page fills its own.
    void preparaPaginas();                    // creation: lists, grids and dates of the pages
    void expandeContas();                     // first showing: the charts of accounts
    void atualizaPeriodoFluxo();              // the cash-flow report's year and month
    void atualizaSaldoMensalidades();         // the dues page's cash box switch
    void atualizaDatasConvenios();            // the agreements page's dates
    void AtualizaInfoCartao();                // the card counters
    void editaSocio();                        // reopens the member idSocio
    void ajustaPagamentoIntervalo(bool porIntervalo); // the dues page's interval mode
    void copiaMensalidade(Money valor);       // the dues page's value edit
    void limpaFin();                          // resets the dues entry panel
    void ajustaGradeMensalidades(int delta);  // the dues grid's cell size

    // Private state of the pages.
    int editandoFin = 0;
    int idReciboS = 0;
    int idReciboE = 0;
    int idNota = 0;

    int wStado_ = 1;
    double escala_ = 1.0;
    QSize tamanhoNormal_;
    int fonteBase_ = 13;
    bool emExibicao_ = false;
    bool sessaoAberta_ = false;
    bool avisandoInternet_ = false;
    std::optional<Contadores> carregado_;
    QImage logo_;
    QButtonGroup *estilos_ = nullptr;
    VigiaInternet *vigia_ = nullptr;
    TfDiretoria *diretoria_ = nullptr;
    TfTutoriais *tutoriais_ = nullptr;
    std::function<QString()> escolheLogo_;
    TarefaInicial tarefa_;
};

} // namespace qrv::app
