#include "cashbook/pages/pagina_fluxo.h"

#include "app/abas/contexto.h"
#include "app/caixa/caixa.h"
#include "app/dm/frmDM.h"
#include "app/funcoes/acompanha.h"
#include "app/funcoes/mostra_recibos.h"
#include "cashbook/frmAdiantamentosD.h"
#include "cashbook/pages/pagina_acumulados.h"
#include "cashbook/pages/pagina_adiantamentos.h"
#include "cashbook/pages/pagina_cadastros.h"
#include "cashbook/pages/pagina_folha.h"
#include "cashbook/pages/pagina_movimentos.h"
#include "cashbook/pages/pagina_notas.h"
#include "cashbook/pages/pagina_plano.h"
#include "cashbook/pages/pagina_recibos.h"
#include "cashbook/pages/pagina_relatorios_consultas.h"
#include "core/dates.h"
#include "ui_pagFluxo.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QPointer>

namespace qrv::cashbook {

using app::DM;

PaginaFluxo::PaginaFluxo(app::Contexto &ctx, QWidget *parent)
    : QWidget(parent), ctx_(ctx), ui(new Ui::PaginaFluxo)
{
    ui->setupUi(this);
    // The cash balance shows in this page's panel.
    app::setPainelCaixa([painel = QPointer<QLabel>(ui->Panel22)](const QString &texto) {
        if (painel)
            painel->setText(texto);
    });
    connect(&ctx_, &app::Contexto::valoresGravados, this, [this] { entraFluxo(); });
    connect(ui->PageControl5, &QTabWidget::currentChanged, this, &PaginaFluxo::PageControl5Change);
    // A double click on the panel corrects the balance by hand.
    ui->Panel22->installEventFilter(this);
    // The next numbers follow every stored action that moved them, whichever
    // page stored it (the balance panel follows its own, app/caixa).
    new Funcoes::Acompanha(*ui->nReciboS, DM->Socios, {QStringLiteral("Config"), QStringLiteral("Recibos")},
                           [this] { mostraNumeros(); });

    relatorios_ = new PaginaRelatoriosConsultas(ui->PageControl9);
    ui->PageControl9->addTab(relatorios_, QString::fromUtf8("Relatórios e Consultas"));
    connect(ui->PageControl9, &QTabWidget::currentChanged, this, [this] {
        PageControl9Change();
        if (ui->PageControl9->currentWidget() == relatorios_)
            relatorios_->entra();
    });
}

bool PaginaFluxo::eventFilter(QObject *o, QEvent *e)
{
    if (o == ui->Panel22 && e->type() == QEvent::MouseButtonDblClick) {
        Panel22DblClick(this, [painel = QPointer<QLabel>(ui->Panel22)](const QString &texto) {
            if (painel)
                painel->setText(texto);
        });
        // The double click ends here; other events go on to the base class.
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void PaginaFluxo::PageControl9Change()
{
    app::mostraCaixa();
    // The salaries' and advances' pages fill their empty dates with today.
    if (folha_)
        folha_->completaDatas();
    if (adiantamentos_)
        adiantamentos_->completaDatas();
    if (movimentos_)
        movimentos_->RadioGroup17Click();
}

PaginaFluxo::~PaginaFluxo() { delete ui; }

app::Aba PaginaFluxo::registro()
{
    app::Aba a;
    a.pagina = this;
    a.titulo = QStringLiteral("Fluxo de Caixa");
    a.restricao = &app::Sessao::p3;
    // Can run before montaPaginas, since entraFluxo needs only the configuration query, the form
    // and relatorios_, which the constructor made.
    a.antes = [this] { entraFluxo(); };
    // Panel22 is the label that carries the cash balance, so it disappears when entry is refused.
    a.recusada = [this] { ui->Panel22->hide(); };
    a.exibe = [this] { atualizaPeriodoFluxo(); };
    a.primeiraExibicao = [this] {
        // The pages come first, because the charts of accounts live in one of them.
        montaPaginas();
        expandeContas();
    };
    return a;
}

// Entering, and after the union's numbering is saved: the next receipt numbers.
void PaginaFluxo::entraFluxo()
{
    mostraNumeros();
    if (relatorios_ && ui->PageControl9->currentWidget() == relatorios_)
        relatorios_->entra();
}

void PaginaFluxo::mostraNumeros()
{
    db::Query *config = DM->query(QStringLiteral("qryConfig"));
    if (!config || !config->isActive())
        return;
    Funcoes::mostraRecibos(*config, *ui->nReciboS, *ui->nReciboE);
    // Each receipts page's own 'Número do Recibo:' shows the same numbers.
    if (saida_)
        saida_->mostraSeguinte(ui->nReciboS->text());
    if (entrada_)
        entrada_->mostraSeguinte(ui->nReciboE->text());
}

void PaginaFluxo::montaPaginas()
{
    for (QWidget *w : std::initializer_list<QWidget *>{saida_, entrada_, acumulados_, plano_, cadastros_, notas_, folha_, adiantamentos_, movimentos_})
        delete w;
    sessao_ = ctx_.sessao();
    // Built in their places, so that each reads what it shows when it is shown.
    saida_ = new PaginaRecibos(Lado::Saida, DM->Socios, sessao_, ui->layoutSaida->parentWidget());
    entrada_ = new PaginaRecibos(Lado::Entrada, DM->Socios, sessao_, ui->layoutEntrada->parentWidget());
    acumulados_ = new PaginaAcumulados(DM->Socios, sessao_, ui->layoutAcumulados->parentWidget());
    plano_ = new PaginaPlano(DM->Socios, sessao_);
    cadastros_ = new PaginaCadastros(DM->Socios, sessao_);
    notas_ = new PaginaNotas(DM->Socios, sessao_);
    folha_ = new PaginaFolha(DM->Socios, sessao_);
    adiantamentos_ = new PaginaAdiantamentos(DM->Socios, sessao_, ui->PageControl9);
    movimentos_ = new PaginaMovimentos(DM->Socios, sessao_);
    notas_->encheRubricaSaida = [this](QComboBox &c) { plano_->encheRubricaSaida(c); };
    folha_->encheRubricaSaida = [this](QComboBox &c) { plano_->encheRubricaSaida(c); };
    adiantamentos_->encheRubricaSaida = [this](QComboBox &c) { plano_->encheRubricaSaida(c); };
    adiantamentos_->encheRubricaEntrada = [this](QComboBox &c) { plano_->encheRubricaEntrada(c); };
    adiantamentos_->imprime = [this](Lado lado, const ReciboEmitido &feito, const QString &nome, int idNome, const QString &tipo,
                                     bool duasVias) {
        recibos(lado == Lado::Entrada)->imprimeEmitido(feito, nome, idNome, tipo, duasVias);
    };
    adiantamentos_->mostraDetalhes = [this](int idNome, const QString &letra, db::Query &detalhes) {
        TfAdiantamentosD d(this);
        d.idNome = idNome;
        d.letra = letra;
        d.detalhes = &detalhes;
        d.exec();
    };
    ui->layoutSaida->addWidget(saida_);
    ui->layoutEntrada->addWidget(entrada_);
    ui->layoutAcumulados->addWidget(acumulados_);
    ui->layoutCadastrosFluxo->addWidget(cadastros_);
    ui->layoutCadastrosFluxo->addWidget(plano_);
    // The pages of bills, payroll, advances and movements, before 'Relatórios e Consultas'.
    const int antesDosRelatorios = ui->PageControl9->indexOf(relatorios_);
    const std::pair<QWidget *, const char *> paginas[] = {{notas_, "Contas a Pagar"},
                                                          {folha_, "Pagamento de Salários"},
                                                          {adiantamentos_, "Adiantamentos"},
                                                          {movimentos_, "Movimentações"}};
    for (int i = 0; i < 4; ++i)
        ui->PageControl9->insertTab(antesDosRelatorios + i, paginas[i].first, QString::fromUtf8(paginas[i].second));
    // A reprint of the other side's kind follows that side's 'Duas Vias'.
    saida_->duasViasDoOutroLado = [this] { return entrada_->duasVias(); };
    entrada_->duasViasDoOutroLado = [this] { return saida_->duasVias(); };
    entrada_->apelidoDaSaida = [this] { return saida_->apelido(); };
    entraFluxo();
}

// Each receipts page keeps its own lists current with what this workstation
// stores; the deleted receipts of the side shown are read again at every
// change of page, so that deletions made elsewhere show as well.
void PaginaFluxo::PageControl5Change(int)
{
    entraFluxo();
    QWidget *atual = ui->PageControl5->currentWidget();
    for (PaginaRecibos *p : {saida_, entrada_})
        if (p && atual && atual->isAncestorOf(p))
            p->atualizaExcluidos();
}

// First showing after the login: the selected nodes of both charts of
// accounts expanded (the trees keep their selected node open).
void PaginaFluxo::expandeContas() {}

// Every showing: the cash-flow report's period at the current year and month.
void PaginaFluxo::atualizaPeriodoFluxo() { relatorios_->atualizaPeriodoFluxo(); }

} // namespace qrv::cashbook
