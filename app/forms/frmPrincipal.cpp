#include "app/forms/frmPrincipal.h"

#include "app/caixa/caixa.h"
#include "app/dm/frmDM.h"
#include "app/forms/frmDiretoria.h"
#include "app/forms/frmtutoriais.h"
#include "app/programa.h"
#include "app/engine/controle.h"
#include "app/shell/ambiente.h"
#include "app/shell/filtro_roda.h"
#include "app/funcoes/colunas.h"
#include "app/funcoes/protegido.h"
#include "app/shell/texto_versao.h"
#include "app/shell/vigia_internet.h"
#include "ui_frmPrincipal.h"

#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QHideEvent>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <cmath>

namespace qrv::app {

namespace {

const char *const kInternetCaiu =
    "Sua internet caiu! Verifique a conexão ou aguarde um momento até voltar para evitar erros.";

// A page taller or wider than the window scrolls inside itself, so the
// window keeps its size on every tab. The page stays the tab's widget
// (its name, class and controls as they are); its layout and controls move
// into a content widget inside a scroll area that fills the page.
void rolaDentro(QWidget *pagina)
{
    auto *conteudo = new QWidget;
    conteudo->setObjectName(pagina->objectName() + QStringLiteral("_conteudo"));
    if (QLayout *l = pagina->layout()) {
        conteudo->setLayout(l);   // takes the layout and its controls with it
    } else {
        // Controls placed by position keep their places.
        const QRect ocupado = pagina->childrenRect();
        for (QObject *o : pagina->children())
            if (auto *w = qobject_cast<QWidget *>(o); w && !w->isWindow())
                w->setParent(conteudo);
        conteudo->setMinimumSize(ocupado.right() + 1, ocupado.bottom() + 1);
    }
    auto *rolagem = new QScrollArea(pagina);
    rolagem->setObjectName(pagina->objectName() + QStringLiteral("_rolagem"));
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    rolagem->setWidget(conteudo);
    auto *fora = new QVBoxLayout(pagina);
    fora->setContentsMargins(0, 0, 0, 0);
    fora->addWidget(rolagem);
    // Its grids show their values.
    for (QTableView *grade : pagina->findChildren<QTableView *>())
        Funcoes::ajustaColunas(*grade);
}

} // namespace

TfPrincipal::TfPrincipal(QWidget *parent) : QMainWindow(parent), ui(new Ui::TfPrincipal)
{
    ui->setupUi(this);
    // The program's font, at the size the enlarging scales.
    setFont(fontePrograma(fonteBase_));

    ui->SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
    ui->PageControl1->setCornerWidget(ui->SpeedButton1, Qt::TopRightCorner);
    wStado_ = 1;
    criaPaginas();
    ui->PageControl1->setCurrentIndex(0);
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, &TfPrincipal::PageControl1Change);
    connect(ui->SpeedButton1, &QToolButton::clicked, this, &TfPrincipal::SpeedButton1Click);

    // The internet watcher, on from the start.
    vigia_ = new VigiaInternet(this);
    connect(vigia_, &VigiaInternet::mudou, this, &TfPrincipal::IdIPWatch1StatusChanged);
    vigia_->liga();
    // The wheel never scrolls grids, lists or combo boxes.
    FiltroRoda::instala(this);
    // Every grid shows its values, those built after the pages too.
    Funcoes::ajustaColunasAoMostrar(this);
}

TfPrincipal::~TfPrincipal()
{
    // The pages go with the window's children, after its own state: no
    // change of tab reaches the tab rule then.
    disconnect(ui->PageControl1, nullptr, this, nullptr);
    // The worker must be gone before the data module is.
    tarefa_.para();
    delete ui;
}

void TfPrincipal::mostraTotalCadastros(int n) { ctx_.anunciaTotalCadastros(n); }

void TfPrincipal::Terminar() { close(); }

void TfPrincipal::registra(Aba aba)
{
    rolaDentro(aba.pagina);
    const int i = ui->PageControl1->addTab(aba.pagina, aba.titulo);
    if (aba.oculta)
        ui->PageControl1->setTabVisible(i, false);
    abas_.push_back(std::move(aba));
}

template <class Passo, class... Args>
void TfPrincipal::executa(Passo Aba::*passo, Args... args)
{
    for (const Aba &a : abas_)
        if (a.*passo)
            (a.*passo)(args...);
}

QWidget *TfPrincipal::paginaVisivel(int indice) const
{
    int visivel = -1;
    for (int i = 0; i < ui->PageControl1->count(); ++i) {
        if (!ui->PageControl1->isTabVisible(i))
            continue;
        if (++visivel == indice)
            return ui->PageControl1->widget(i);
    }
    return nullptr;
}

// Showing and closing ------------------------------------------------------

void TfPrincipal::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The window system's own show events (a restore from the task bar)
    // and a second show while showing are not a new showing.
    if (event->spontaneous() || emExibicao_)
        return;
    emExibicao_ = true;
    if (wStado_ == 1) {
        const QRect livre = areaLivre();
        centraHorizontal(livre.y() + (livre.height() - frameGeometry().height()) / 2);
    }
    if (!protegido([this] { FormShow(); }))
        PageControl1Change(ui->PageControl1->currentIndex()); // the restrictions stand all the same
}

void TfPrincipal::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    if (!event->spontaneous())
        emExibicao_ = false;
}

void TfPrincipal::FormShow()
{
    // The start-up task is prepared with its job by the page that owns it.
    if (inicio == 0) {
        executa(&Aba::primeiraExibicao);
        inicio = 1;
    }
    codSTR = DM->sessao().codStr;
    setWindowTitle(QStringLiteral("Quorvane - Tarvenna V.") + textoVersao(DM->ver()) + QStringLiteral(" - (Usuário: ")
                   + DM->sessao().nomeUsr + QStringLiteral(")"));
    carregaSaldo();

    registraEntrada(DM->Socios, codSTR, DM->ver());
    sessaoAberta_ = true;
    if (db::Query *controle = DM->query(QStringLiteral("qryControle")); controle && controle->hasStatement())
        controle->refresh(); // the first read of the session's counter row

    // The log view on the members' module, read when it is shown (the
    // 'Relatórios' page).
    DM->relLog->close();
    DM->relLog->setParam(QStringLiteral("modulo"), QStringLiteral("Sócios"));
    DM->relLog->setParam(QStringLiteral("codstr"), codSTR);
    ctx_.anunciaSessao();
    executa(&Aba::exibe);
    PageControl1Change(ui->PageControl1->currentIndex());
    tarefa_.inicia(*DM);
}

void TfPrincipal::closeEvent(QCloseEvent *event)
{
    FormClose();
    QMainWindow::closeEvent(event);
}

void TfPrincipal::FormClose()
{
    tarefa_.para();
    if (!sessaoAberta_ || !DM || !DM->Socios.isConnected())
        return;
    sessaoAberta_ = false;
    protegido([] { encerraSessao(DM->Socios, DM->sessao()); });
}

// Daily cash balance: carried forward to today at the showing, shown at
// every change of tab.
void TfPrincipal::carregaSaldo() { carregaCaixa(); }

void TfPrincipal::mostraSaldo() { mostraCaixa(); }

// Internet watch -----------------------------------------------------------

void TfPrincipal::IdIPWatch1StatusChanged()
{
    // The watch goes on while the warning is open; a drop seen then adds
    // no second warning over the first.
    if (avisandoInternet_ || vigia_->online())
        return;
    avisandoInternet_ = true;
    const auto fim = qScopeGuard([this] { avisandoInternet_ = false; });
    prompt().message(QString::fromUtf8(kInternetCaiu));
}

// Enlarge and restore ------------------------------------------------------

QRect TfPrincipal::areaLivre() const
{
    return (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
}

void TfPrincipal::escala(double fator)
{
    escala_ *= fator;
    QFont f = font();
    f.setPixelSize(std::max(1, int(std::lround(fonteBase_ * escala_))));
    setFont(f);
    // The window grows by the factor, but its frame never beyond the
    // screen's free area.
    const QSize livre = areaLivre().size() - (frameGeometry().size() - size());
    resize(std::min(int(std::lround(width() * fator)), livre.width()),
           std::min(int(std::lround(height() * fator)), livre.height()));
}

void TfPrincipal::centraHorizontal(int topo)
{
    const QRect livre = areaLivre();
    const QRect moldura = frameGeometry();
    move(livre.x() + std::max(0, (livre.width() - moldura.width()) / 2),
         std::clamp(topo, livre.y(), std::max(livre.y(), livre.bottom() + 1 - moldura.height())));
}

void TfPrincipal::SpeedButton1Click()
{
    // The factor comes from the whole screen; the window stays in its free area.
    const QRect tela = (screen() ? screen() : QGuiApplication::primaryScreen())->geometry();
    const double k = std::min(tela.width() / 995.0, tela.height() / 730.0);
    const int cem = int(std::trunc(100 * k));
    const int passo = int(std::trunc(25 * k));
    if (wStado_ == 1 && cem > 0) {
        wStado_ = 2;
        tamanhoNormal_ = size();
        escala(cem / 100.0);
        executa(&Aba::escala, passo);
        centraHorizontal(areaLivre().y());
    } else if (wStado_ == 2 && cem > 0) {
        wStado_ = 1;
        escala(100.0 / cem);
        // The scaled size may have met the layout's limits: back to the
        // size the window had.
        resize(tamanhoNormal_);
        executa(&Aba::escala, -passo);
        const QRect livre = areaLivre();
        centraHorizontal(livre.y() + (livre.height() - frameGeometry().height()) / 2);
    } else {
        centraHorizontal(y());
    }
}

// Dialogs ------------------------------------------------------------------

TfDiretoria *TfPrincipal::diretoria()
{
    if (fDiretoria)
        return fDiretoria;
    if (!diretoria_)
        diretoria_ = new TfDiretoria(this);
    return diretoria_;
}

TfTutoriais *TfPrincipal::tutoriais()
{
    if (fTutoriais)
        return fTutoriais;
    if (!tutoriais_)
        tutoriais_ = new TfTutoriais(this);
    return tutoriais_;
}

} // namespace qrv::app
