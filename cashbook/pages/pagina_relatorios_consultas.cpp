/*
 * Drives the page where daily cash balances are listed and corrected, and where the cash flow
 * report, the rubric statement and the cheque lookup are run. The handlers gather the controls'
 * values, call an engine function with the shared connection and session, and then show either its
 * message or its result. The balance history is one query held by the data module, so the grid,
 * the Enter key, the flow report and the cash panel's correction all work on the same rows and
 * current row. entra() must run when the page is shown: it fills the accounts and opens or
 * refreshes that query.
 */
#include "cashbook/pages/pagina_relatorios_consultas.h"

#include "app/caixa/caixa.h"
#include "app/dm/frmDM.h"
#include "app/funcoes/enche_combo.h"
#include "app/funcoes/enche_contas.h"
#include "cashbook/engine/codigo_contador.h"
#include "cashbook/engine/consulta_cheque.h"
#include "cashbook/engine/correcao_caixa.h"
#include "cashbook/engine/plano_contas.h"
#include "cashbook/engine/relatorio_fluxo.h"
#include "cashbook/engine/relatorio_rubrica.h"
#include "cashbook/frmVCaixa.h"
#include "cashbook/pages/campos.h"
#include "cashbook/pages/impressao_fluxo.h"
#include "core/dates.h"
#include "core/prompt.h"
#include "db/dataset_model.h"
#include "db/query.h"
#include "report/preview_dialog.h"

#include "ui_pagRelatoriosConsultas.h"

#include <QIdentityProxyModel>
#include <QKeyEvent>

namespace qrv::cashbook {

namespace {

// Returns the data module's own query, not a copy: moving or refreshing it here is seen by every
// other user of it. app::DM must be set before the call.
db::Query &qryVCaixa() { return *app::DM->query(QStringLiteral("qryVCaixa")); }

// The balance history as the grid edits it: values only, each change moving
// that day's balance by what the user changed; days are never re-dated,
// added or deleted here.
class HistoricoCaixa : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Editing is taken away from all cells first and given back to column 1 alone, so the dates
    // stay read-only whatever the source model allows.
    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        Qt::ItemFlags f = QIdentityProxyModel::flags(i) & ~Qt::ItemIsEditable;
        return i.column() == 1 ? f | Qt::ItemIsEditable : f;
    }
    // The editor opens with the plain amount and a decimal comma, taken from the query row of the
    // same number; the proxy neither sorts nor filters, so row numbers agree.
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (role == Qt::EditRole && i.column() == 1)
            return linha(i.row(), QStringLiteral("caixa")).asMoney().toPlain(QLatin1Char(','));
        return QIdentityProxyModel::data(i, role);
    }
    bool setData(const QModelIndex &i, const QVariant &v, int role) override
    {
        if (role != Qt::EditRole || i.column() != 1)
            return false;
        const std::optional<Money> digitado = Money::parseUserText(v.toString());
        if (!digitado) {
            prompt().message(QString::fromUtf8("Informe um valor válido para o Caixa; nada foi gravado."));
            return false;
        }
        // The day and the shown balance are read before the refresh below, which may change what
        // the row holds. Both amounts go to the engine: with 100,00 shown and 120,00 typed, the
        // day moves by 20,00, not simply to 120,00.
        const QDate dia = linha(i.row(), QStringLiteral("data")).asDate();
        const Money mostrado = linha(i.row(), QStringLiteral("caixa")).asMoney();
        // An unchanged amount counts as accepted, without a write or a refresh.
        if (*digitado == mostrado)
            return true;
        const auto r = corrigeCaixa(app::DM->Socios, app::DM->sessao(), dia, mostrado, *digitado);
        if (!r)
            prompt().message(r.mensagem());
        else if (!r.aviso().isEmpty())
            prompt().message(r.aviso()); // found stored after the link fell
        if (r && !r->aviso.isEmpty())
            prompt().message(r->aviso);
        // Runs after a failure too, so the grid returns to what is stored instead of keeping the
        // typed amount.
        qryVCaixa().refresh();
        return r.ok();
    }

private:
    db::Field linha(int row, const QString &campo) const { return qryVCaixa().fieldAt(row, campo); }
};

} // namespace

// Makes the minimum date stand for an empty field: Qt shows the special text, a blank date mask,
// while the editor is at its minimum. An invalid `inicial` therefore gives an empty field.
void preparaData(QDateEdit &ed, const QDate &inicial)
{
    ed.setMinimumDate(nullDate());
    ed.setSpecialValueText(QStringLiteral("  /  /    "));
    ed.setDate(inicial.isValid() ? inicial : nullDate());
}

// The counterpart of preparaData(): the minimum date comes back as an invalid QDate, which callers
// treat as no date.
QDate dataDe(const QDateEdit &ed)
{
    return ed.date() == ed.minimumDate() ? QDate() : ed.date();
}

PaginaRelatoriosConsultas::PaginaRelatoriosConsultas(QWidget *parent) : QWidget(parent), ui(new Ui::PaginaRelatoriosConsultas)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("PaginaRelatoriosConsultas"));
    const QDate hoje = QDate::currentDate();
    preparaData(*ui->JvDateEdit7, hoje);
    preparaData(*ui->JvDateEdit4);
    preparaData(*ui->JvDateEdit12);
    atualizaPeriodoFluxo(hoje);
    mostra_ = [this](const report::PreparedReport &r, const QString &titulo) {
        report::showPreview(r, {titulo, titulo + QStringLiteral(".pdf"), QString()}, this);
    };

    connect(ui->BitBtn46, &QPushButton::clicked, this, &PaginaRelatoriosConsultas::BitBtn46Click);
    connect(ui->BitBtn47, &QToolButton::clicked, this, &PaginaRelatoriosConsultas::BitBtn47Click);
    connect(ui->BitBtn48, &QToolButton::clicked, this, &PaginaRelatoriosConsultas::BitBtn48Click);
    connect(ui->BitBtn83, &QPushButton::clicked, this, &PaginaRelatoriosConsultas::BitBtn83Click);
    connect(ui->BitBtn45, &QPushButton::clicked, this, &PaginaRelatoriosConsultas::BitBtn45Click);
    connect(ui->BitBtn50, &QToolButton::clicked, this, &PaginaRelatoriosConsultas::BitBtn50Click);
    connect(ui->Tipo0, &QRadioButton::clicked, this, [this] { TipoClick(0); });
    connect(ui->Tipo1, &QRadioButton::clicked, this, [this] { TipoClick(1); });

    // Without a data module the page is still built, but its grid gets no model. entra() and the
    // report buttons use app::DM unchecked, so they need it set.
    if (app::DM) {
        auto *m = new db::DataSetModel(qryVCaixa(), this);
        // The order matters: HistoricoCaixa recognises the balance by column number 1, so a column
        // put before it would move the editing to the wrong field.
        m->setColumns({{QStringLiteral("data"), QStringLiteral("Data"), {}},
                       {QStringLiteral("caixa"), QStringLiteral("Caixa"),
                        [](const db::Field &f) { return f.asMoney().toPlain(QLatin1Char(',')); }}});
        auto *historico = new HistoricoCaixa(this);
        historico->setSourceModel(m);
        // The model must be set before the connection below, because setModel() gives the view a
        // new selection model.
        ui->JvDBGrid15->setModel(historico);
        ui->JvDBGrid15->setSelectionBehavior(QAbstractItemView::SelectRows);
        ui->JvDBGrid15->setSelectionMode(QAbstractItemView::SingleSelection);
        // The grid's row is the history's current row, the day a correction
        // from the cash panel applies to.
        connect(ui->JvDBGrid15->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [](const QModelIndex &atual) {
                    // The row is compared before moving, here and in the opposite link below, so
                    // that the grid and the query follow each other without calling back and
                    // forth.
                    if (atual.isValid() && qryVCaixa().recNo() != atual.row())
                        qryVCaixa().moveTo(atual.row());
                });
        connect(m, &db::DataSetModel::currentRowChanged, this, [this, historico](int row) {
            const QModelIndex i = historico->index(row, 0);
            if (i.isValid() && ui->JvDBGrid15->currentIndex().row() != row)
                ui->JvDBGrid15->setCurrentIndex(i);
        });
    }
    ui->JvDBGrid15->installEventFilter(this);
}

PaginaRelatoriosConsultas::~PaginaRelatoriosConsultas() { delete ui; }

void PaginaRelatoriosConsultas::entra()
{
    // Read again on every entering; the account picked before stays picked.
    const int conta = campos::escolhido(*ui->ComboBox24);
    Funcoes::encheContas(*ui->ComboBox24, app::DM->Socios, app::DM->sessao().codStr);
    // An account no longer in the list gives findData() -1, which max() turns into the first
    // entry.
    if (conta != 0)
        ui->ComboBox24->setCurrentIndex(std::max(0, ui->ComboBox24->findData(conta)));
    // The history shows the balances as they stand now: postings made since
    // it was last shown (a dues payment, a receipt) are read again.
    db::Query &q = qryVCaixa();
    // The first entering opens the query for the session's codStr and goes to the last row; later
    // ones only refresh it.
    if (!q.isActive()) {
        q.setParam(QStringLiteral("codStr"), app::DM->sessao().codStr);
        q.open();
        q.last();
    } else {
        q.refresh();
    }
}

bool PaginaRelatoriosConsultas::eventFilter(QObject *o, QEvent *e)
{
    // Both Enter keys are passed on as code 13. The event is not consumed, so the grid still
    // handles the key itself.
    if (o == ui->JvDBGrid15 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            JvDBGrid15KeyPress(13);
    }
    return QWidget::eventFilter(o, e);
}

void PaginaRelatoriosConsultas::JvDBGrid15KeyPress(int key)
{
    if (key != 13)
        return;
    db::Query &q = qryVCaixa();
    q.refresh();
    q.last();
    app::mostraCaixa();
}

void PaginaRelatoriosConsultas::atualizaPeriodoFluxo(const QDate &hoje)
{
    ui->SpinEdit6->setValue(hoje.month());
    ui->SpinEdit9->setValue(hoje.year());
}

void PaginaRelatoriosConsultas::BitBtn47Click()
{
    // An empty date stays empty, as there is no day to step from; addDays() crosses month ends, so
    // 1 May becomes 30 April.
    if (const QDate d = dataDe(*ui->JvDateEdit7); d.isValid())
        ui->JvDateEdit7->setDate(d.addDays(-1));
}

void PaginaRelatoriosConsultas::BitBtn48Click()
{
    if (const QDate d = dataDe(*ui->JvDateEdit7); d.isValid())
        ui->JvDateEdit7->setDate(d.addDays(1));
}

void PaginaRelatoriosConsultas::BitBtn46Click()
{
    PedidoFluxo p;
    p.mensal = ui->CheckBox27->isChecked();
    p.dia = dataDe(*ui->JvDateEdit7);
    p.mes = ui->SpinEdit6->value();
    p.ano = ui->SpinEdit9->value();
    p.assinaturas = ui->CheckBox29->isChecked();
    // The written balance shows in the history, read again in the run's
    // last trip; its current row stays.
    db::Query &historico = qryVCaixa();
    // The history is sent along only when it is open and not read in pages; otherwise it is left
    // as it was.
    const bool releHistorico = historico.isActive() && historico.pagina() == 0;
    if (releHistorico)
        p.leTambem.push_back({historico.sql(), historico.params()});
    const Resultado<RelatorioFluxo> r = rodaFluxo(app::DM->Socios, app::DM->sessao(), p);
    if (!r) {
        prompt().message(r.mensagem());
        return;
    }
    // Index 0 is the history's query, the one pushed above. This comes before the notices and the
    // early return below, so the grid is updated even when there is no report to show.
    if (releHistorico)
        historico.atualizaCom(r->lidos.at(0));
    for (const QString &aviso : r->avisos)
        prompt().message(aviso);
    if (!r->semLancamentos.isEmpty()) {
        prompt().message(r->semLancamentos);
        return;
    }
    mostra_(cashbook::rpFluxo(*r).prepare(), QStringLiteral("Fluxo de Caixa"));
}

void PaginaRelatoriosConsultas::BitBtn83Click()
{
    prompt().ask(QStringLiteral("Informe esse código para o seu contador: ")
                     + codigoContador(app::DM->sessao().sindicato, app::DM->sessao().codStr),
                 QString::fromUtf8("Informação"), Buttons::Ok, Severity::Information);
}

void PaginaRelatoriosConsultas::TipoClick(int item)
{
    tipo_ = item;
    encheRubricas();
}

void PaginaRelatoriosConsultas::encheRubricas()
{
    // Cleared before the test, so rubrics of the other side never remain. With 0 chosen the entry
    // accounts are listed, otherwise the exit ones.
    ui->ComboBox23->clear();
    if (tipo_ < 0)
        return;
    const Lado lado = tipo_ == 0 ? Lado::Entrada : Lado::Saida;
    db::Query q(app::DM->Socios, tipo_ == 0 ? QStringLiteral("qryContasEntrada") : QStringLiteral("qryContasSaida"),
                sqlPlano(lado));
    q.setParam(QStringLiteral("codStr"), app::DM->sessao().codStr);
    q.open();
    // The list holds live rubrics only; no status is skipped here.
    Funcoes::encheCombo(*ui->ComboBox23, q, QStringLiteral("conta"), QStringLiteral("-"));
    // Nothing is preselected; until the user picks one, BitBtn45Click() sends rubric 0.
    ui->ComboBox23->setCurrentIndex(-1);
}

void PaginaRelatoriosConsultas::BitBtn45Click()
{
    // With no side chosen the type is Nenhum. Missing type, dates or rubric are not checked here
    // but passed on, and a refusal comes back as the message shown below.
    const TipoExtrato tipo = tipo_ == 0 ? TipoExtrato::Entrada : tipo_ == 1 ? TipoExtrato::Saida : TipoExtrato::Nenhum;
    const int i = ui->ComboBox23->currentIndex();
    const qint64 rubrica = i < 0 ? 0 : ui->ComboBox23->itemData(i).toLongLong();
    const auto r = extratoRubrica(app::DM->Socios, app::DM->sessao(), tipo, dataDe(*ui->JvDateEdit4),
                                  dataDe(*ui->JvDateEdit12), rubrica);
    if (!r) {
        prompt().message(r.mensagem());
        return;
    }
    // The headings take the controls' text as displayed, so an empty date prints as the blank
    // mask.
    mostra_(rpRelRubrica(*r, ui->ComboBox23->currentText(), ui->JvDateEdit4->text(), ui->JvDateEdit12->text())
                .prepare(),
            QStringLiteral("Relatorio de Plano de Contas"));
}

void PaginaRelatoriosConsultas::BitBtn50Click()
{
    const int i = ui->ComboBox24->currentIndex();
    const qint64 conta = i < 0 ? 0 : ui->ComboBox24->itemData(i).toLongLong();
    const auto r = consultaCheque(app::DM->Socios, app::DM->sessao(), conta, ui->Edit21->text());
    if (!r) {
        prompt().message(r.mensagem());
        return;
    }
    // Answers are appended, so earlier lookups stay in the memo; an empty answer adds nothing.
    if (!r->isEmpty())
        ui->Memo3->appendPlainText(*r);
}

void Panel22DblClick(QWidget *parent, const std::function<void(const QString &)> &painel)
{
    db::Query &q = qryVCaixa();
    // The day the panel shows, whatever row the history has picked since.
    QDate dia = app::diaDoPainelCaixa();
    // When the panel has no day, the history's current row supplies it; with a closed or empty
    // history an invalid date goes to the dialog.
    if (!dia.isValid())
        dia = q.isActive() && !q.isEmpty() ? q.field(QStringLiteral("data")).asDate() : QDate();
    TfVCaixa dlg(parent);
    // No value means no corrected balance, and then nothing is touched. Otherwise the history is
    // read again and put on the corrected day before the new balance is shown.
    if (const std::optional<Money> saldo = dlg.corrige(app::DM->Socios, app::DM->sessao(), dia)) {
        q.refresh();
        q.locate(QStringLiteral("data"), dia);
        app::mostraSaldoDoDia(dia, *saldo);
        // The callback is optional; calling an empty std::function would throw.
        if (painel)
            painel(app::textoCaixa(*saldo));
    }
}

} // namespace qrv::cashbook
