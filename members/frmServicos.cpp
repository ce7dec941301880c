/*
 * Drives the dialog over the services rendered to one member. Opening it through abre sets the
 * member and reruns the shared query qryServicos under the kept period. The grid and the printed
 * statement both read that one query, so the statement follows the list on screen. Filtering
 * rebuilds the query's SQL, while inserting and deleting go through the engine functions and then
 * refresh it. Inserting and printing use the member's fields, so abre has to come first.
 */
#include "members/frmServicos.h"

#include "app/dm/frmDM.h"
#include "app/funcoes/textos_gravaveis.h"
#include "app/funcoes/protegido.h"
#include "core/dates.h"
#include "core/prompt.h"
#include "db/dataset_model.h"
#include "db/query.h"
#include "report/preview_dialog.h"
#include "report/modelos.h"
#include "report/report.h"
#include "ui_frmServicos.h"

#include <QDate>
#include <QStyle>

namespace qrv::members {

using app::DM;

namespace {

// Text that is not a real date reads as the null date without any message: "31/02/2024" counts the
// same as an empty edit.
QDate leData(const QLineEdit &e)
{
    const QDate d = QDate::fromString(e.text(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d : nullDate();
}

QString arquivoDeModelos() { return report::modelos(QStringLiteral("frmServicos")); }

// The lookup is dereferenced unchecked, so this is for code that runs once DM exists and holds
// qryServicos. The constructor tests both itself before using the query.
db::Query &servicos() { return *DM->query(QStringLiteral("qryServicos")); }

} // namespace

TfServicos::TfServicos(QWidget *parent) : QDialog(parent), ui(new Ui::TfServicos)
{
    ui->setupUi(this);
    ui->BitBtn3->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // Without the data module or the query the dialog is still built, only with no model behind
    // its grid.
    if (DM)
        if (db::Query *q = DM->query(QStringLiteral("qryServicos"))) {
            modelo_ = new db::DataSetModel(*q, this);
            modelo_->setColumns({{QStringLiteral("Servico"), QString::fromUtf8("Serviço"), {}},
                                 {QStringLiteral("data"), QStringLiteral("Data"),
                                  [](const db::Field &f) {
                                      return f.isNull() ? QString()
                                                        : f.asDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
                                  }},
                                 {QStringLiteral("obs"), QStringLiteral("Obs."), {}}});
            ui->DBGrid1->setModel(modelo_);
        }
    connect(ui->BitBtn3, &QPushButton::clicked, this, [this] { app::protegido([&] { BitBtn3Click(); }); });
    connect(ui->btNovo, &QPushButton::clicked, this, [this] { app::protegido([&] { btNovoClick(); }); });
    connect(ui->BitBtn41, &QPushButton::clicked, this, [this] { app::protegido([&] { BitBtn41Click(); }); });
    connect(ui->BitBtn7, &QPushButton::clicked, this, [this] { app::protegido([&] { BitBtn7Click(); }); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

TfServicos::~TfServicos() { delete ui; }

// Each showing puts the current moment back in the edits, so a date or time typed before is lost.
// Seconds are dropped: 14:35:52 becomes 14:35:00.
void TfServicos::showEvent(QShowEvent *e)
{
    const QDateTime agora = QDateTime::currentDateTime();
    ui->DateTimePicker1->setText(agora.date().toString(QStringLiteral("dd/MM/yyyy")));
    ui->JvTimeEdit1->setTime(QTime(agora.time().hour(), agora.time().minute()));
    QDialog::showEvent(e);
}

void TfServicos::encheTipos()
{
    db::Query *q = DM->query(QStringLiteral("qryTipoServicos"));
    if (!q)
        return;
    // The chosen type is remembered by its id, not by its position, because the list is rebuilt
    // below and positions may shift.
    const QVariant atual = ui->ComboBox4->currentData();
    if (!q->isActive())
        q->open();
    ui->ComboBox4->clear();
    // The blank first item carries no id. btNovoClick reads it as 0, which is how "no type chosen"
    // reaches cadastraServico.
    ui->ComboBox4->addItem(QString(), QVariant());
    for (int i = 0; i < q->recordCount(); ++i)
        ui->ComboBox4->addItem(q->fieldAt(i, QStringLiteral("servico")).asString(), q->fieldAt(i, QStringLiteral("id")).value());
    // A type that is no longer in the list falls back to the blank item instead of leaving the box
    // without a current one.
    const int j = ui->ComboBox4->findData(atual);
    ui->ComboBox4->setCurrentIndex(j < 0 ? 0 : j);
}

// The member has to be stored before reabre, which binds idSocio as a query parameter.
void TfServicos::abre(int id, const QString &m, const QString &nome)
{
    idSocio = id;
    matricula = m;
    ui->Panel2->setText(nome);
    encheTipos();
    reabre();
}

// The SQL text itself depends on the filter, so a refresh is not enough: the query is closed,
// given new text, bound again and opened.
void TfServicos::reabre()
{
    db::Query &q = servicos();
    q.close();
    q.setSql(sqlServicos(filtro_));
    q.setParam(QStringLiteral("codstr"), DM->sessao().codStr);
    q.setParam(QStringLiteral("idSocio"), idSocio);
    db::Params datas;
    parametrosFiltro(datas, filtro_);
    // A bound of the period is set only when parametrosFiltro produced it, so the parameters stay
    // in step with the filter that shaped the SQL.
    for (const QString &nome : {QStringLiteral("de"), QStringLiteral("ate")})
        if (datas.contains(nome))
            q.setParam(nome, datas.value(nome));
    q.open();
}

void TfServicos::BitBtn3Click()
{
    // The two edits are read independently: "01/03/2024" beside an empty edit gives a filter with
    // a real first date and a null second one.
    filtro_ = {leData(*ui->Data1), leData(*ui->Data2)};
    reabre();
}

void TfServicos::btNovoClick()
{
    if (!Funcoes::textosGravaveis(*ui->Edit2->parentWidget()))
        return;
    // The moment stays unset when the date is empty or unreadable, and the time edit is then
    // ignored: "31/02/2024" with 10:30 passes no moment at all, not 10:30 of some default day.
    std::optional<QDateTime> quando;
    const QDate dia = leData(*ui->DateTimePicker1);
    if (!isNullDate(dia))
        quando = QDateTime(dia, ui->JvTimeEdit1->time());
    const auto r = cadastraServico(DM->Socios, DM->sessao(), std::uint64_t(idSocio),
                                   ui->ComboBox4->currentData().toULongLong(), quando, ui->Edit2->text());
    // A refusal leaves before the refresh and keeps what was typed, so the user can correct it and
    // try again.
    if (!r) {
        prompt().message(r.mensagem());
        return;
    }
    servicos().refresh();
}

void TfServicos::BitBtn41Click()
{
    db::Query &q = servicos();
    // The question and the deletion both read the current row, which an empty list does not have.
    if (q.isEmpty())
        return;
    if (!prompt().confirm(perguntaExcluiServico(q.field(QStringLiteral("Servico")).asString())))
        return;
    if (const auto r = excluiServico(DM->Socios, DM->sessao(), q.field(QStringLiteral("id")).asString().toULongLong()); !r)
        prompt().message(r.mensagem());
    // The refresh runs after a refusal too, so the list is read again whatever the outcome.
    q.refresh();
}

// Reads the query as it stands, without reopening it, and takes the name and registration number
// that abre left in Panel2 and matricula.
report::PreparedReport TfServicos::preparaRpServicos()
{
    report::Report rp = report::Report::fromFile(arquivoDeModelos(), QStringLiteral("rpServicos"));
    const CabecalhoServicos h = leCabecalhoServicos(DM->Socios, DM->sessao().codStr);
    // With no stored logo, Picture2 stays as the template defines it.
    if (!h.logo.isEmpty())
        rp.loadPicture(QStringLiteral("Picture2"), h.logo);
    rp.setText(QStringLiteral("Memo3"), ui->Panel2->text());
    rp.setText(QStringLiteral("Memo5"), matricula);
    rp.setText(QStringLiteral("Memo50"), h.nome);
    rp.setText(QStringLiteral("Memo53"), h.endereco);
    rp.setText(QStringLiteral("Memo54"), h.cnpj);
    // The list as filtered, with the date as the statement writes it.
    db::Query &q = servicos();
    report::ReportDataSet linhas(QStringList{QStringLiteral("Servico"), QStringLiteral("data"), QStringLiteral("obs")});
    for (int i = 0; i < q.recordCount(); ++i)
        linhas.appendRow(QVariantList{q.fieldAt(i, QStringLiteral("Servico")).asString(),
                                      dataServico(q.fieldAt(i, QStringLiteral("data")).asDateTime()),
                                      q.fieldAt(i, QStringLiteral("obs")).asString()});
    rp.setDataSet(QStringLiteral("Servicos"), std::move(linhas));
    return rp.prepare();
}

void TfServicos::BitBtn7Click()
{
    const report::PreparedReport pronto = preparaRpServicos();
    if (mostra_)
        mostra_(pronto);
    else
        report::showPreview(pronto, {}, this);
}

} // namespace qrv::members
