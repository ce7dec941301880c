#pragma once
// The main window: the shell that hosts the tab pages of the whole program.
// Each page registers its tab, its restriction and its steps (app/abas/aba.h);
// the shell applies the restrictions, runs the steps, keeps the union's
// entry counter, watches the internet connection and runs the start-up task.
#include "app/abas/aba.h"
#include "app/abas/contexto.h"
#include "app/shell/tarefa_inicial.h"

#include <QMainWindow>
#include <vector>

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

    // 0 right after a good login: the first showing runs the pages' steps
    // for it once.
    int inicio = 1;
    // The session's union code, set at the first showing.
    QString codSTR;

    // What the pages and dialogs share (the open member, the session).
    Contexto &contexto() { return ctx_; }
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
    // The tab rule, applied on every change of tab: the restriction the
    // page registered, and its steps.
    void PageControl1Change(int index);
    // Enlarges the window to the screen, or restores it.
    void SpeedButton1Click();
    // The internet watcher reported a change.
    void IdIPWatch1StatusChanged();

    // Adds a page's tab after the others; the shell runs its steps.
    void registra(Aba aba);
    // The page of a class, nullptr when none.
    template <class P>
    P *pagina() const { return findChild<P *>(); }

    // The start-up task; its job is set by the page that owns it.
    TarefaInicial &tarefaInicial() { return tarefa_; }
    VigiaInternet *vigiaInternet() const { return vigia_; }
    // 1 normal size, 2 enlarged.
    int wStado() const { return wStado_; }
    // The page at a visible tab index (the hidden tab takes none).
    QWidget *paginaVisivel(int indice) const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The pages, in the order of their tabs.
    void criaPaginas();
    // The screen's area free of panels and task bars.
    QRect areaLivre() const;
    void escala(double fator);
    void centraHorizontal(int topo);
    TfDiretoria *diretoria();
    TfTutoriais *tutoriais();
    // Runs one step of every page that registered it, in the tabs' order.
    template <class Passo, class... Args>
    void executa(Passo Aba::*passo, Args... args);

    // Daily cash balance.
    void carregaSaldo();
    void mostraSaldo();

    Ui::TfPrincipal *ui;
    Contexto ctx_;
    std::vector<Aba> abas_;
    int wStado_ = 1;
    double escala_ = 1.0;
    QSize tamanhoNormal_;
    int fonteBase_ = 13;
    bool emExibicao_ = false;
    bool sessaoAberta_ = false;
    bool avisandoInternet_ = false;
    VigiaInternet *vigia_ = nullptr;
    TfDiretoria *diretoria_ = nullptr;
    TfTutoriais *tutoriais_ = nullptr;
    TarefaInicial tarefa_;
};

} // namespace qrv::app
