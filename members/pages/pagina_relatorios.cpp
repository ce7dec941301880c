/*
 * Runs the reports page: the member's card and record sheet, the general list, the card list, the
 * deleted members with their restoring, the charts and the audit log. The constructor ties the
 * form's controls to handlers that collect the options, have the engine read the data and pass the
 * prepared report to the preview. The member search and the log work on queries of the data
 * module, so the row those queries stand on is shared state; socioAtual reads the chosen member
 * from there. entraRelatorios must run on entering the tab, to open or refresh what the sheets
 * show.
 */
#include "members/pages/pagina_relatorios.h"

#include "app/abas/contexto.h"
#include "app/funcoes/acompanha.h"
#include "app/dm/frmDM.h"
#include "core/prompt.h"
#include "db/dataset_model.h"
#include "gui/raise_main_window.h"
#include "members/engine/ficha.h"
#include "members/pages/relatorios_ficha.h"
#include "report/preview_dialog.h"
#include "spreadsheet/sheet_writer.h"
#include "ui_pagRelatorios.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QBarSet>
#include <QAbstractButton>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QLegend>
#include <QPainter>
#include <QPagedPaintDevice>
#include <QPieSeries>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <exception>

namespace qrv::members {

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

// The order is that of Coluna's values: the position in CheckListBox3 is the index into
// EscolhaLista's colunas, so a name moved here must move in the enum as well.
const char *const nomesCampos[numColunas] = {"Nome",      "Matrícula", "CPF",  "Endereço", "Localidade",
                                             "Telefone",  "Data Nascimento", "Data Associação", "Sexo",
                                             "Atividade", "Última mensalidade paga", "Email", "Assinatura"};

} // namespace

// Returns the position of the checked button, or -1 when none is. Most callers turn -1 into the
// first option with std::max.
int PaginaRelatorios::Radios::checkedId() const
{
    for (std::size_t i = 0; i < botoes.size(); ++i)
        if (botoes[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

// clicked comes from the user's action and not from setChecked, so code may preset a button
// without running f. Each button passes its own index, and the connections end with dono.
void PaginaRelatorios::Radios::aoClicar(QObject *dono, std::function<void(int)> f) const
{
    for (std::size_t i = 0; i < botoes.size(); ++i)
        QObject::connect(botoes[i], &QAbstractButton::clicked, dono, [f, i] { f(static_cast<int>(i)); });
}


PaginaRelatorios::PaginaRelatorios(app::Contexto &ctx, QWidget *parent)
    : QWidget(parent), ui(new Ui::PaginaRelatorios), ctx_(ctx), excluidos_(new QStandardItemModel(this)),
      chart_(new QChart), chartView_(nullptr)
{
    ui->setupUi(this);
    // Collects the buttons named with the prefix and a number from 0, such as RadioGroup3_0 to
    // RadioGroup3_2. It needs setupUi to have run and each name to exist in the form, since the
    // pointers are used unchecked.
    auto grupo = [this](const QString &prefixo, int n) {
        Radios r;
        for (int i = 0; i < n; ++i)
            r.botoes.push_back(findChild<QAbstractButton *>(QStringLiteral("%1_%2").arg(prefixo).arg(i)));
        return r;
    };
    busca_ = grupo(QStringLiteral("RadioGroup3"), 3);
    opcao_ = grupo(QStringLiteral("RadioGroup6"), 4);
    ordem_ = grupo(QStringLiteral("RadioGroup8"), 4);
    optCartao_ = grupo(QStringLiteral("optCartao"), 3);
    filtro_ = grupo(QStringLiteral("RadioGroup12"), 4);
    motivo_ = grupo(QStringLiteral("RadioGroup18"), 5);
    grafOpcao_ = grupo(QStringLiteral("RadioGroup4"), 3);
    grafTipo_ = grupo(QStringLiteral("RadioGroup10"), 2);
    logFiltro_ = grupo(QStringLiteral("RadioGroup14"), 8);

    // 'Carteirinha/Ficha de Sócio'.
    {
        db::Query *q = app::DM->query(QStringLiteral("qryConsulta3"));
        auto *modelo = new db::DataSetModel(*q, this);
        modelo->setColumns({{QStringLiteral("matricula"), u("Matrícula"), {}},
                            {QStringLiteral("nome"), QStringLiteral("Nome"), {}},
                            {QStringLiteral("cpf"), QStringLiteral("CPF"), {}}});
        ui->DBGrid5->setModel(modelo);
        // The click moves the query to the row as well, because mostraNome and socioAtual read the
        // query's current record and not the grid's selection.
        connect(ui->DBGrid5, &QTableView::clicked, this, [this, q](const QModelIndex &i) {
            q->moveTo(i.row());
            mostraNome();
        });
        for (const char *c : {"Dados Principais", "Dados Adicionais", "Posses", "Criações", "Propriedades", "Culturas",
                              "Dependentes", "Financeiro"}) {
            auto *item = new QListWidgetItem(u(c), ui->CheckListBox2);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // The new item is already in the list at this point, so a count of 1 means the first
            // one: the main data starts checked and the other sections unchecked.
            item->setCheckState(ui->CheckListBox2->count() == 1 ? Qt::Checked : Qt::Unchecked);
        }
        // The first section can't be switched off. Checking it again raises itemChanged once more,
        // and that second call finds it checked and stops. The connection is made after the
        // filling, so the setup doesn't trigger it.
        connect(ui->CheckListBox2, &QListWidget::itemChanged, this, [this] {
            if (ui->CheckListBox2->item(0)->checkState() != Qt::Checked)
                ui->CheckListBox2->item(0)->setCheckState(Qt::Checked);
        });
        busca_.aoClicar(this, [this](int) { ajustaBusca(); });
        connect(ui->Edit11, &QLineEdit::textChanged, this, [this] { Edit11Change(); });
        connect(ui->Edit11, &QLineEdit::returnPressed, this, [this] { mostraNome(); });
        connect(ui->BitBtn6, &QPushButton::clicked, this, &PaginaRelatorios::BitBtn6Click);
        connect(ui->BitBtn21, &QPushButton::clicked, this, &PaginaRelatorios::BitBtn21Click);
    }

    // 'Lista Geral'.
    for (const char *c : nomesCampos) {
        auto *item = new QListWidgetItem(u(c), ui->CheckListBox3);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ui->CheckListBox3->count() == 1 ? Qt::Checked : Qt::Unchecked);
    }
    connect(ui->CheckListBox3, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        const int i = ui->CheckListBox3->row(item);
        if (i == 0 && item->checkState() != Qt::Checked)
            item->setCheckState(Qt::Checked); // 'Nome' is always listed
        if (i == static_cast<int>(Coluna::UltimaMensalidade) && item->checkState() == Qt::Checked)
            prompt().message(u("A seleção dessa opção torna a geração do relatório mais lenta. Clique uma vez somente "
                               "em imprimir e aguarde!!!"));
    });
    connect(ui->CheckBox25, &QCheckBox::toggled, this, [](bool on) {
        if (on)
            prompt().message(u("A exportação para planilha demora mais para concluir que o relatório normal."));
    });
    filtro_.aoClicar(this, [this](int) { RadioGroup12Click(); });
    // Setting the upper-case text raises the signal again; the second time the text equals its
    // upper case and the exchange ends.
    connect(ui->ComboBox2, &QComboBox::editTextChanged, this, [this](const QString &t) {
        if (t != t.toUpper())
            ui->ComboBox2->setEditText(t.toUpper());
    });
    connect(ui->BitBtn24, &QPushButton::clicked, this, &PaginaRelatorios::BitBtn24Click);

    connect(ui->BitBtn90, &QPushButton::clicked, this, &PaginaRelatorios::BitBtn90Click);

    // 'Excluídos'.
    ui->JvDBGrid10->setModel(excluidos_);
    connect(ui->Edit34, &QLineEdit::textChanged, this, [this](const QString &t) {
        // The upper-case text comes back through this same handler, which then does the search, so
        // typing "mar" looks for "MAR" once. The first name starting with it is selected; without
        // a match the selection stays.
        if (t != t.toUpper()) {
            ui->Edit34->setText(t.toUpper());
            return;
        }
        for (int r = 0; r < excluidos_->rowCount(); ++r)
            if (excluidos_->item(r, 2)->text().startsWith(t)) {
                ui->JvDBGrid10->selectRow(r);
                break;
            }
    });
    connect(ui->BitBtn60, &QPushButton::clicked, this, &PaginaRelatorios::BitBtn60Click);
    connect(ui->BitBtn84, &QPushButton::clicked, this, &PaginaRelatorios::BitBtn84Click);

    // 'Gráficos'.
    chart_->setTitle(u("Gráficos"));
    chart_->legend()->hide();
    // The view takes ownership of the chart and belongs to ChartHost, so neither needs deleting
    // here.
    chartView_ = new QChartView(chart_, ui->ChartHost);
    chartView_->setObjectName(QStringLiteral("Chart"));
    auto *l = new QVBoxLayout(ui->ChartHost);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(chartView_);
    // These choices count the data again through desenhaGrafico, while the legend's controls only
    // rearrange what is already drawn.
    for (const Radios *g : {&grafOpcao_, &grafTipo_})
        g->aoClicar(this, [this](int) { desenhaGrafico(); });
    connect(ui->cbAdimplentes, &QCheckBox::clicked, this, [this] { desenhaGrafico(); });
    connect(ui->CheckBox5, &QCheckBox::toggled, this, [this] { ajustaLegenda(); });
    connect(ui->TrackBar1, &QSlider::valueChanged, this, [this] { ajustaLegenda(); });
    // A legend detached from the chart isn't laid out by it, so its place has to be worked out
    // again at each change of the chart's size.
    connect(chart_, &QChart::geometryChanged, this, [this] { ajustaLegenda(); });
    // Flat charts: the zoom scales the drawing.
    connect(ui->zoom, &QSlider::valueChanged, this, [this](int z) {
        // Without the reset each scale would multiply the one before: going from 150 to 100 would
        // leave the drawing at 1.5 instead of 1.0.
        chartView_->resetTransform();
        chartView_->scale(z / 100.0, z / 100.0);
    });
    connect(ui->BitBtn7, &QPushButton::clicked, this, [this] {
        QPrinter printer;
        QPrintDialog dlg(&printer, this);
        if (dlg.exec() == QDialog::Accepted)
            imprimeGrafico(printer);
    });

    // 'Log do Sistema'.
    auto *modeloLog = new db::DataSetModel(*app::DM->relLog, this);
    modeloLog->setColumns({{QStringLiteral("nome"), u("Usuário"), {}},
                           {QStringLiteral("time"), QStringLiteral("Data e Hora"), {}},
                           {QStringLiteral("acao"), u("Ação"), {}},
                           {QStringLiteral("modulo"), u("Módulo"), {}},
                           {QStringLiteral("dados"), QStringLiteral("Dados"), {}}});
    ui->JvDBGrid12->setModel(modeloLog);
    logFiltro_.aoClicar(this, [this](int i) {
        // Read again from its newest row: a page of the module chosen.
        app::DM->relLog->setParam(QStringLiteral("modulo"), moduloLog(i));
        // Closed first so that the opening reads with the new parameter. For a user who isn't the
        // master the query just stays closed.
        app::DM->relLog->close();
        if (ctx_.sessao().master)
            app::DM->relLog->open();
    });
    connect(ui->PageControl4, &QTabWidget::currentChanged, this, [this] { mostraLog(); });
    // Every audit row stored shows the next time the sheet is looked at.
    log_ = new Funcoes::Acompanha(*ui->TabSheet38, app::DM->Socios, {QStringLiteral("Log")}, [this] {
        if (app::DM->relLog->isActive())
            app::DM->relLog->refresh();
    });
}

PaginaRelatorios::~PaginaRelatorios() { delete ui; }

app::Aba PaginaRelatorios::registro()
{
    app::Aba a;
    a.pagina = this;
    a.titulo = u("Relatórios");
    a.entra = [this] { entraRelatorios(); };
    return a;
}

db::Connection &PaginaRelatorios::conn() { return app::DM->Socios; }

// The log's tab is shown or hidden before mostraLog looks at the current sheet. The deleted
// members are read again at each entry, while busca opens its query only if it is closed.
void PaginaRelatorios::entraRelatorios()
{
    ui->PageControl4->setTabVisible(ui->PageControl4->indexOf(ui->TabSheet38), ctx_.sessao().master);
    busca(); // the record sheet's member search
    atualizaExcluidos();
    mostraLog();
}

void PaginaRelatorios::mostraLog()
{
    // Only the master sees the log, and only on its sheet: read the first
    // time it is shown (a page of rows, the rest as the grid scrolls), then
    // again when a row was stored or the filter changed.
    if (!ctx_.sessao().master || ui->PageControl4->currentWidget() != ui->TabSheet38)
        return;
    // An open log is brought up to date through log_, which refreshes it; a closed one is read
    // from the start.
    if (app::DM->relLog->isActive())
        log_->emDia();
    else
        app::DM->relLog->open();
}

namespace {
const char *const camposBusca[] = {"nome", "cpf", "matricula"};
const char *const dicasBusca[] = {"Digite o Nome abaixo para pesquisar", "Digite o CPF abaixo para pesquisar",
                                  "Digite a Matrícula abaixo para pesquisar"};
} // namespace

// With no button checked the name is searched. The order is set before Edit11Change, which then
// looks for the text already typed in the field now chosen.
void PaginaRelatorios::ajustaBusca()
{
    // The hint and the order follow the field searched.
    const int i = std::max(busca_.checkedId(), 0);
    ui->Label67->setText(u(dicasBusca[i]));
    busca().setIndexFieldNames(QString::fromLatin1(camposBusca[i]));
    Edit11Change();
}

// May return a query that is still closed, when it has no statement yet, so callers check isActive
// before they read or locate. The query belongs to the data module and also feeds DBGrid5.
db::Query &PaginaRelatorios::busca()
{
    // Read the first time the page uses it.
    db::Query &q = *app::DM->query(QStringLiteral("qryConsulta3"));
    if (!q.isActive() && q.hasStatement())
        q.open();
    return q;
}

// Moves to the first member whose chosen field begins with the text. locate moves the query
// itself, so the card and the record sheet follow the typing; the name in Label68 changes only on
// Enter or on a click in the grid.
void PaginaRelatorios::Edit11Change()
{
    QString t = ui->Edit11->text();
    if (t != t.toUpper()) {
        ui->Edit11->setText(t.toUpper()); // comes back here
        return;
    }
    const int i = std::max(busca_.checkedId(), 0);
    // An empty registration number leaves the current member where it is.
    if (i == 2 && t.isEmpty())
        return;
    db::Query *q = &busca();
    db::DataSet::LocateOptions o;
    o.partialKey = true;
    if (q->isActive() && q->locate(QString::fromLatin1(camposBusca[i]), t, o))
        ui->DBGrid5->selectRow(q->recNo());
}

void PaginaRelatorios::mostraNome()
{
    db::Query *q = app::DM->query(QStringLiteral("qryConsulta3"));
    ui->Label68->setText(q->isActive() && !q->isEmpty() ? q->field(QStringLiteral("nome")).value().toString() : QString());
}

// Gives the id at the query's current record, or 0 when the query is closed or empty; comSocio
// turns that 0 into a message.
std::uint64_t PaginaRelatorios::socioAtual() const
{
    db::Query *q = app::DM->query(QStringLiteral("qryConsulta3"));
    if (!q->isActive() || q->isEmpty())
        return 0;
    return q->field(QStringLiteral("id")).value().toULongLong();
}

// The indexes are the positions in which the constructor filled CheckListBox2. Index 0, the main
// data, has no flag since it stays checked.
SecoesFicha PaginaRelatorios::secoes() const
{
    auto on = [this](int i) { return ui->CheckListBox2->item(i)->checkState() == Qt::Checked; };
    SecoesFicha s;
    s.adicionais = on(1);
    s.posses = on(2);
    s.criacoes = on(3);
    s.propriedades = on(4);
    s.culturas = on(5);
    s.dependentes = on(6);
    s.financeiro = on(7);
    return s;
}

bool PaginaRelatorios::comSocio()
{
    if (socioAtual() != 0)
        return true;
    prompt().message(u("Selecione um sócio primeiro!"));
    return false;
}

void PaginaRelatorios::BitBtn6Click()
{
    if (!comSocio())
        return;
    report::showPreview(relatorioCarteirinha(conn(), ctx_.sessao().codStr, socioAtual()).prepare(), {}, this);
}

void PaginaRelatorios::BitBtn21Click()
{
    if (!comSocio())
        return;
    report::showPreview(
        relatorioFicha(conn(), ctx_.sessao().codStr, socioAtual(), secoes(), ui->CheckBox3->isChecked()).prepare(), {},
        this);
}

EscolhaLista PaginaRelatorios::escolha() const
{
    EscolhaLista e;
    // The name column is forced on here too, whatever the state of its box.
    for (int i = 0; i < numColunas; ++i)
        e.colunas[static_cast<std::size_t>(i)] = i == 0 || ui->CheckListBox3->item(i)->checkState() == Qt::Checked;
    e.opcao = static_cast<OpcaoLista>(std::max(opcao_.checkedId(), 0));
    e.ordem = static_cast<OrdemLista>(std::max(ordem_.checkedId(), 0));
    // The enum keeps a value for no filter, so the radio's positions are shifted by one: none
    // checked gives Nenhum, position 0 gives value 1 and position 2 gives value 3.
    // RadioGroup12Click uses the same shift.
    e.filtro = filtro_.checkedId() < 0 ? CampoFiltro::Nenhum : static_cast<CampoFiltro>(filtro_.checkedId() + 1);
    e.valorFiltro = ui->ComboBox2->currentText();
    e.aniversarioDoMes = ui->CheckBox9->isChecked();
    e.idadeDe = ui->SpinEdit14->value();
    e.idadeAte = ui->SpinEdit15->value();
    return e;
}

OpcoesImpressao PaginaRelatorios::opcoesImpressao() const
{
    return {ui->CheckBox6->isChecked(), ui->CheckBox7->isChecked(), ui->CheckBox8->isChecked()};
}

void PaginaRelatorios::RadioGroup12Click()
{
    const QStringList v =
        valoresFiltro(conn(), ctx_.sessao().codStr, static_cast<CampoFiltro>(filtro_.checkedId() + 1));
    ui->ComboBox2->clear();
    ui->ComboBox2->addItems(v);
    // Adding items to an empty combo selects the first one, and escolha would take its text as the
    // filter; clearing the text leaves the choice to the user.
    ui->ComboBox2->setEditText(QString());
}

// The list is generated once and goes either to a spreadsheet or to the report preview, both with
// the same choices in e.
void PaginaRelatorios::BitBtn24Click()
{
    const EscolhaLista e = escolha();
    const Lista l = geraLista(conn(), ctx_.sessao(), e);
    if (ui->CheckBox25->isChecked()) {
        try {
            auto sheet = spreadsheet::Create(spreadsheet::skExcel, true, false);
            exportaLista(*sheet, l, e);
            // Set before the sheet object is released, so that the spreadsheet stays open for the
            // user when reset destroys it.
            sheet->SetKeepAlive(true);
            sheet.reset();
        } catch (const std::exception &erro) {
            prompt().message(QString::fromLocal8Bit(erro.what()));
            return;
        }
        mostraSobreJanelaPrincipal(spreadsheet::mensagemPlanilhaAberta(), this);
        return;
    }
    const report::Report rp = relatorioLista(l, e, leTimbre(conn(), ctx_.sessao().codStr), opcoesImpressao());
    report::showPreview(rp.prepare(), {}, this);
}

// The same opcao picks the statement and the report's layout; both must get the same value, or the
// columns read would not be those the layout expects.
report::Report PaginaRelatorios::relatorioCartoesEscolhido()
{
    const int opcao = std::max(optCartao_.checkedId(), 0);
    const Comando k = comandoListaCartoes(ctx_.sessao().codStr, opcao);
    return relatorioListaCartoes(conn().select(k.sql, k.params), opcao, ui->CheckBox24->isChecked());
}

void PaginaRelatorios::BitBtn90Click()
{
    report::PreviewOptions o;
    o.pdfFileName = QStringLiteral("Lista de Cartoes.pdf");
    report::showPreview(relatorioCartoesEscolhido().prepare(), o, this);
}

// Fills the model and linhasExcluidos_ in the same order, because BitBtn60Click uses the grid's
// row number as an index into the rows. Sorting one without the other would restore the wrong
// member.
void PaginaRelatorios::atualizaExcluidos()
{
    const Comando k = comandoExcluidos(ctx_.sessao().codStr, QStringLiteral("%"));
    linhasExcluidos_ = conn().select(k.sql, k.params);
    excluidos_->clear();
    // clear also drops the headers, so they are set again each time.
    excluidos_->setHorizontalHeaderLabels({QStringLiteral("Matricula"), QStringLiteral("CPF"), QStringLiteral("Nome"),
                                           QStringLiteral("Motivo"), QStringLiteral("Modificacao")});
    for (const auto &l : linhasExcluidos_.rows)
        excluidos_->appendRow({new QStandardItem(l[1].toString()), new QStandardItem(l[0].toString()),
                               new QStandardItem(l[2].toString()), new QStandardItem(l[3].toString()),
                               new QStandardItem(l[4].toDate().toString(QStringLiteral("dd/MM/yyyy")))});
    if (!linhasExcluidos_.rows.empty())
        ui->JvDBGrid10->selectRow(0);
}

void PaginaRelatorios::BitBtn60Click()
{
    const auto sel = ui->JvDBGrid10->selectionModel() ? ui->JvDBGrid10->selectionModel()->selectedRows()
                                                      : QModelIndexList();
    if (sel.isEmpty() || linhasExcluidos_.rows.empty())
        return;
    // The hidden values identify the member: value 6 is the id, and value 5 and the name go with
    // it as they were when the list was read.
    const auto &l = linhasExcluidos_.rows[static_cast<std::size_t>(sel.first().row())];
    const SocioExcluido visto{l[6].toULongLong(), l[5].toString(), l[2].toString()};
    const Resultado<> r = restauraSocio(conn(), ctx_.sessao(), visto);
    if (!r)
        prompt().message(r.mensagem());
    // Read again after a refusal too, so the list shows what is stored now.
    atualizaExcluidos();
    // The member is found again by every search.
    for (const char *q : {"qryConsulta", "qryConsulta2", "qryConsulta3", "qryDados"}) {
        db::Query *query = app::DM->query(QString::fromLatin1(q));
        // A closed query is left closed; it will read the restored member when it is opened.
        if (query && query->isActive())
            query->refresh();
    }
}

std::optional<report::Report> PaginaRelatorios::relatorioExcluidosEscolhido()
{
    // The positions match the radio buttons, so position 2 passes "M". None checked counts as
    // position 0, whose "%" is what atualizaExcluidos passes to get the full list.
    static const char *motivos[] = {"%", "F", "M", "X", "O"};
    const Comando k = comandoExcluidos(ctx_.sessao().codStr,
                                       QString::fromLatin1(motivos[std::max(motivo_.checkedId(), 0)]));
    return relatorioExcluidos(conn().select(k.sql, k.params), leTimbre(conn(), ctx_.sessao().codStr));
}

void PaginaRelatorios::BitBtn84Click()
{
    if (auto rp = relatorioExcluidosEscolhido())
        report::showPreview(rp->prepare(), {}, this);
}

// Counts the data for the chosen option and builds the drawing anew as bars or as a pie. With no
// option checked the chart is left without series and grafico_ is emptied.
void PaginaRelatorios::desenhaGrafico()
{
    chart_->removeAllSeries();
    const int op = grafOpcao_.checkedId();
    if (op < 0) {
        grafico_ = {};
        return;
    }
    // The options are numbered from 1 in the enum, the buttons from 0.
    grafico_ = contaGrafico(conn(), ctx_.sessao().codStr, static_cast<OpcaoGrafico>(op + 1),
                            ui->cbAdimplentes->isChecked());
    chart_->setTitle(grafico_.titulo);
    // A pie has no axes, and a new bar chart brings its own, so those of the previous drawing must
    // go.
    for (QAbstractAxis *eixo : chart_->axes())
        chart_->removeAxis(eixo);
    if (grafTipo_.checkedId() == 1) {
        // One bar per category, each in its own colour, named on the axis
        // below it: one set per category, its count in its own place.
        auto *barras = new QStackedBarSeries;
        barras->setObjectName(QStringLiteral("Series2"));
        QStringList categorias;
        const int n = int(grafico_.pontos.size());
        for (int i = 0; i < n; ++i) {
            const PontoGrafico &p = grafico_.pontos[std::size_t(i)];
            categorias << p.leg;
            auto *s = new QBarSet(p.leg);
            // With counts 5, 2 and 7 the second set holds 0, 2, 0. Stacked, the zeros take no
            // room, so each category shows a single bar of full width in the colour of its set.
            for (int j = 0; j < n; ++j)
                *s << (j == i ? static_cast<qreal>(p.tot) : 0.0);
            barras->append(s);
        }
        barras->setBarWidth(0.7);
        // Labels and legend take turns: with the legend on, the values on the bars are hidden. The
        // pie follows the same rule.
        barras->setLabelsVisible(!ui->CheckBox5->isChecked());
        chart_->addSeries(barras);
        auto *eixo = new QBarCategoryAxis;
        eixo->setObjectName(QStringLiteral("EixoCategorias"));
        eixo->append(categorias);
        // From seven categories on the names are slanted, to keep them from running into each
        // other.
        eixo->setLabelsAngle(categorias.size() > 6 ? -45 : 0);
        chart_->addAxis(eixo, Qt::AlignBottom);
        // An axis can be attached only when the chart already holds both it and the series, hence
        // the order of these calls.
        barras->attachAxis(eixo);
        auto *contagem = new QValueAxis;
        contagem->setLabelFormat(QStringLiteral("%d"));
        chart_->addAxis(contagem, Qt::AlignLeft);
        barras->attachAxis(contagem);
        // Comes after the attaching, because the range to be rounded comes from the series.
        contagem->applyNiceNumbers();
    } else {
        auto *pizza = new QPieSeries;
        pizza->setObjectName(QStringLiteral("Series1"));
        // From 60 to 420 degrees is a full turn of 360; only the start of the first slice is
        // moved.
        pizza->setPieStartAngle(60);
        pizza->setPieEndAngle(420);
        // The count is part of the slice's label, such as "F 12", so the legend shows it too while
        // the labels are hidden.
        for (const PontoGrafico &p : grafico_.pontos)
            pizza->append(QStringLiteral("%1 %2").arg(p.leg).arg(p.tot), static_cast<qreal>(p.tot));
        pizza->setLabelsVisible(!ui->CheckBox5->isChecked());
        chart_->addSeries(pizza);
    }
    ajustaLegenda();
}

// Sets the legend's visibility and place from CheckBox5 and TrackBar1. It runs after each drawing,
// at each change of those controls and whenever the chart's geometry changes.
void PaginaRelatorios::ajustaLegenda()
{
    QLegend *legenda = chart_->legend();
    legenda->setVisible(ui->CheckBox5->isChecked());
    // The legend's top, in percent of the chart's height.
    legenda->detachFromChart();
    // Inside the chart whatever its top: as tall as its entries need, moved
    // up when the chosen top would put its end below the chart.
    const QRectF area = chart_->rect();
    // A quarter of the chart's width, or more when the entries need it, but at least 8 less than
    // the chart. A chart 600 wide gives 150 if the entries fit in that.
    const qreal w = std::min(area.width() - 8, std::max(area.width() * 0.25, legenda->effectiveSizeHint(Qt::MinimumSize).width()));
    const qreal h = std::min(area.height() - 8, std::max(legenda->effectiveSizeHint(Qt::PreferredSize).height(), area.height() * 0.2));
    // In a chart 400 high with a legend of 80, the slider at 90 asks for 360, but 400 - 80 - 4 =
    // 316 is used. At 0 the line below puts the legend 4 under the chart's top.
    const qreal topo = std::min(area.top() + area.height() * ui->TrackBar1->value() / 100.0, area.bottom() - h - 4);
    legenda->setGeometry(QRectF(area.right() - w - 4, std::max(area.top() + 4, topo), w, h));
    for (QAbstractSeries *s : chart_->series()) {
        if (auto *p = qobject_cast<QPieSeries *>(s))
            p->setLabelsVisible(!ui->CheckBox5->isChecked());
        if (auto *b = qobject_cast<QBarSeries *>(s))
            b->setLabelsVisible(!ui->CheckBox5->isChecked());
    }
}

// Draws the chart on any paged device, centred on a landscape page. The chart on screen is
// borrowed for it, so its size must be put back at the end.
void PaginaRelatorios::imprimeGrafico(QPagedPaintDevice &device)
{
    // The page is set up before the painter starts, since its viewport gives the size that the
    // margins are taken from.
    device.setPageOrientation(QPageLayout::Landscape);
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&device);
    const QRect pagina = p.viewport();
    // Margins of 15 % (left and right) and 22 % (top and bottom) of the page.
    const QRect dentro(pagina.left() + pagina.width() * 15 / 100, pagina.top() + pagina.height() * 22 / 100,
                       pagina.width() * 70 / 100, pagina.height() * 56 / 100);
    // The chart laid out at the printed shape, drawn as vectors, then as it was.
    const QSizeF antes = chart_->size();
    // The width is fixed at 1000 and the height follows the target's shape: a page of 1000 by 700
    // leaves 700 by 392, so the chart becomes 1000 by 560 and fills it undistorted. The max avoids
    // a division by zero. The resize also moves the legend, through geometryChanged.
    chart_->resize(QSizeF(1000.0, 1000.0 * dentro.height() / std::max(dentro.width(), 1)));
    chart_->scene()->render(&p, QRectF(dentro), chart_->sceneBoundingRect());
    chart_->resize(antes);
}

} // namespace qrv::members
