/*
 * Pays out advances and records their repayments, with one grid of open advances between the two.
 * The constructor gives the session's codStr to all five queries and wires the widgets; the grid's
 * current row then feeds both the name panel and the repayment. Each payment button collects its
 * fields into an Adiantamento, passes it to the engine and prints through a hook only when the
 * engine succeeded. The buttons do not reload the list themselves: a watcher on 'Recibos' does so
 * through atualiza(). The hooks are public members assigned from outside, so each is tested before
 * it is called.
 */
#include "cashbook/pages/pagina_adiantamentos.h"

#include "app/funcoes/acompanha.h"
#include "app/funcoes/enche_combo.h"
#include "app/funcoes/valor_edits.h"
#include "cashbook/engine/adiantamentos.h"
#include "cashbook/engine/consultas.h"
#include "cashbook/pages/campos.h"
#include "core/prompt.h"
#include "db/dataset_model.h"
#include "gui/money_edit.h"
#include "ui_pagAdiantamentos.h"

#include <QButtonGroup>
#include <QRegularExpressionValidator>

namespace qrv::cashbook {

using namespace campos;

namespace {

// Indexed by the button ids of pagamento_ and pagamentoQuitacao_, so the order here must match the
// order in which the constructor adds the buttons: id 2 is the deposit button in both groups.
const QString letrasPagamento[] = {pagamento::dinheiro, pagamento::cheque, pagamento::transferencia};

// Leaves neither a chosen item nor typed text behind, since an editable combo can hold a text that
// belongs to no item.
void limpa(QComboBox &c)
{
    c.setCurrentIndex(-1);
    c.setEditText(QString());
}

} // namespace

PaginaAdiantamentos::PaginaAdiantamentos(db::Connection &conn, const app::Sessao &sessao, QWidget *parent)
    : QWidget(parent), conn_(conn), sessao_(sessao), ui(std::make_unique<Ui::PaginaAdiantamentos>()),
      lista_(conn, QStringLiteral("qryAdiantamentos"), sqlConsulta("qryAdiantamentos")),
      detalhes_(conn, QStringLiteral("qryAdiantamentosD"), sqlConsulta("qryAdiantamentosD")),
      pessoas_(conn, QStringLiteral("qryPessoasConsulta"), sqlConsulta("qryPessoasConsulta")),
      socios_(conn, QStringLiteral("qrySociosConsulta"), sqlConsulta("qrySociosConsulta")),
      empresas_(conn, QStringLiteral("qryEmpresasConsulta"), sqlConsulta("qryEmpresasConsulta"))
{
    ui->setupUi(this);
    parte_ = new QButtonGroup(this);
    pagamento_ = new QButtonGroup(this);
    pagamentoQuitacao_ = new QButtonGroup(this);
    // The ids are used directly as array indexes elsewhere, so numbering restarts at 0 for each
    // group and follows the order of those arrays: person 0, member 1, company 2.
    int i = 0;
    for (QRadioButton *b : {ui->rbPessoa24, ui->rbSocio24, ui->rbEmpresa24})
        parte_->addButton(b, i++);
    i = 0;
    for (QRadioButton *b : {ui->rbDinheiro25, ui->rbCheque25, ui->rbDeposito25})
        pagamento_->addButton(b, i++);
    i = 0;
    for (QRadioButton *b : {ui->rbDinheiro27, ui->rbCheque27, ui->rbDeposito27})
        pagamentoQuitacao_->addButton(b, i++);
    for (QRadioButton *b : {ui->rbPessoa24, ui->rbDinheiro25, ui->rbDinheiro27})
        b->setChecked(true);
    for (QDateEdit *d : {ui->JvDateEdit10, ui->JvDateEdit11}) {
        // semData doubles as the lowest accepted date and as the mark of an empty one, which
        // completaDatas() looks for.
        d->setMinimumDate(semData);
        d->setDate(QDate::currentDate());
    }
    // Lets through digits only, 18 at most, and also an empty text, so the number may stay blank.
    ui->Edit30->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,18}")), ui->Edit30));
    for (gui::MoneyEdit *e : {ui->JvValidateEdit16, ui->JvValidateEdit17})
        Funcoes::ligaValorUnRS(*e);
    // Parameters are set before any query is opened: atualiza() opens the list, and
    // ComboBox25Enter() opens each name query when it is first needed.
    for (db::Query *q : {&lista_, &detalhes_, &pessoas_, &socios_, &empresas_})
        q->setParam(QStringLiteral("codStr"), sessao_.codStr);
    for (db::Query *q : {&pessoas_, &socios_, &empresas_})
        q->setParam(QStringLiteral("apelido"), QStringLiteral("%%"));
    socios_.setParam(QStringLiteral("nome"), QStringLiteral("%%"));

    preparaGrade(*ui->JvDBGrid3, lista_,
                 {{QStringLiteral("extenso"), QStringLiteral("Nome"), {}},
                  {QStringLiteral("total"), QStringLiteral("Total Devido"), [](const db::Field &f) { return f.asMoney().toDisplay(); }}},
                 QAbstractItemView::SingleSelection, [this] { dtsAdiantamentosDataChange(); });
    connect(ui->JvDBGrid3, &QTableView::doubleClicked, this, &PaginaAdiantamentos::JvDBGrid3DblClick);

    new AoEntrar(ui->ComboBox25, [this] { ComboBox25Enter(); });
    for (QComboBox *c : {ui->ComboBox26, ui->ComboBox32})
        ligaContas(c, conn_, sessao_.codStr);
    // The hook is still empty while the constructor runs, so the lambda tests it at each entry
    // rather than copying it now.
    encheAoEntrar(ui->ComboBox28, [this](QComboBox &c) {
        if (encheRubricaSaida)
            encheRubricaSaida(c);
    });
    encheAoEntrar(ui->ComboBox30, [this](QComboBox &c) {
        if (encheRubricaEntrada)
            encheRubricaEntrada(c);
    });
    // idClicked answers the user's clicks only, not setChecked(), so the initial choices made
    // above do not run the handler.
    connect(parte_, &QButtonGroup::idClicked, this, &PaginaAdiantamentos::RadioGroup24Click);
    connect(ui->BitBtn51, &QPushButton::clicked, this, &PaginaAdiantamentos::BitBtn51Click);
    connect(ui->BitBtn52, &QPushButton::clicked, this, &PaginaAdiantamentos::BitBtn52Click);
    // The list follows every stored receipt, read when the page is shown.
    (new Funcoes::Acompanha(*this, conn_, {QStringLiteral("Recibos")}, [this] { atualiza(); }))->marca();
}

PaginaAdiantamentos::~PaginaAdiantamentos() = default;

// Opens the list on the first call and re-reads it afterwards. The panel is set explicitly, so it
// is right whether or not the reload signals a change of row.
void PaginaAdiantamentos::atualiza()
{
    lista_.isActive() ? lista_.refresh() : lista_.open();
    dtsAdiantamentosDataChange();
}

// Fills only the dates still at semData; one that the user has chosen stays.
void PaginaAdiantamentos::completaDatas()
{
    for (QDateEdit *d : {ui->JvDateEdit10, ui->JvDateEdit11})
        if (d->date() == semData)
            d->setDate(QDate::currentDate());
}

// A closed or empty list blanks the panel, so it does not go on naming a party whose advances are
// settled.
void PaginaAdiantamentos::dtsAdiantamentosDataChange()
{
    ui->Panel42->setText(lista_.isActive() && !lista_.isEmpty() ? lista_.field(QStringLiteral("extenso")).asString() : QString());
}

// The items loaded so far carry ids of the previous kind of party, which would point into the
// wrong register. They are dropped here and ComboBox25Enter() loads the right ones.
void PaginaAdiantamentos::RadioGroup24Click()
{
    ui->ComboBox25->clear();
    ui->ComboBox25->setEditText(QString());
}

void PaginaAdiantamentos::ComboBox25Enter()
{
    const QString campo = ui->CheckBox15->isChecked() ? QStringLiteral("apelido") : QStringLiteral("nome");
    struct Fonte {
        db::Query *q;
        const char *pulado;
    };
    const Fonte fontes[] = {{&pessoas_, "1"}, {&socios_, "X"}, {&empresas_, "1"}};
    // checkedId() is -1 when no button is checked; std::max turns that into 0, so the index stays
    // in range and persons are taken.
    const Fonte &f = fontes[std::max(0, parte_->checkedId())];
    f.q->isActive() ? f.q->refresh() : f.q->open();
    encheMantendo(*ui->ComboBox25, [&](QComboBox &c) { Funcoes::encheCombo(c, *f.q, campo, QLatin1String(f.pulado)); });
}

// No field is checked here. If pagaAdiantamento() refuses, its message is shown and everything
// typed stays in place for another try.
void PaginaAdiantamentos::BitBtn51Click()
{
    static const QString partes[] = {parte::pessoa, parte::socio, parte::empresa};
    Adiantamento a;
    a.parte = partes[std::max(0, parte_->checkedId())];
    a.idNome = escolhido(*ui->ComboBox25);
    a.valor = ui->JvValidateEdit16->value();
    a.data = dataDe(*ui->JvDateEdit10);
    a.pagamento = letrasPagamento[std::max(0, pagamento_->checkedId())];
    a.idConta = escolhido(*ui->ComboBox26);
    a.numeroCheque = ui->Edit30->text();
    a.rubrica = escolhido(*ui->ComboBox28);
    const auto r = pagaAdiantamento(conn_, sessao_, a);
    if (!r) {
        prompt().message(r.mensagem());
        return;
    }
    // The list follows the stored receipt by itself (also one found stored
    // after the link fell).
    if (!r.aviso().isEmpty())
        prompt().message(r.aviso());
    // Taken before the reset below, which empties the combo while the receipt still needs the
    // name.
    const QString nome = ui->ComboBox25->currentText();
    novoReciboAdiantamento();
    if (imprime)
        imprime(Lado::Saida, *r, nome, a.idNome, tipoRecibo::adiantamento, ui->CheckBox16->isChecked());
}

void PaginaAdiantamentos::BitBtn52Click()
{
    Adiantamento a;
    QString nome; // as the user saw it: the list follows the stored action
    if (lista_.isActive() && !lista_.isEmpty()) {
        // The column 'nome' holds the letter for the kind of party; the readable name is in
        // 'extenso'.
        a.parte = lista_.field(QStringLiteral("nome")).asString();
        a.idNome = lista_.field(QStringLiteral("idNome")).asInt();
        nome = lista_.field(QStringLiteral("extenso")).asString();
    }
    a.valor = ui->JvValidateEdit17->value();
    a.data = dataDe(*ui->JvDateEdit11);
    a.pagamento = letrasPagamento[std::max(0, pagamentoQuitacao_->checkedId())];
    a.idConta = escolhido(*ui->ComboBox32);
    a.rubrica = escolhido(*ui->ComboBox30);
    const auto r = quitaAdiantamento(conn_, sessao_, a);
    if (!r) {
        prompt().message(r.mensagem());
        return;
    }
    // The list follows the stored receipt by itself (also one found stored
    // after the link fell).
    if (!r.aviso().isEmpty())
        prompt().message(r.aviso());
    novoReciboAdiantamento();
    if (imprime)
        imprime(Lado::Entrada, *r, nome, a.idNome, tipoRecibo::devolucao, ui->CheckBox17->isChecked());
}

// Called only after a stored payment. The rubric and the form of payment keep their choice for the
// next advance.
void PaginaAdiantamentos::novoReciboAdiantamento()
{
    for (QComboBox *c : {ui->ComboBox25, ui->ComboBox26})
        limpa(*c);
    ui->JvDateEdit10->setDate(QDate::currentDate());
    ui->JvValidateEdit16->setValue(Money());
    ui->Edit30->clear();
}

// The hook borrows detalhes_ by reference; the query stays the page's own and has only codStr set
// at this point.
void PaginaAdiantamentos::JvDBGrid3DblClick()
{
    if (!lista_.isActive() || lista_.isEmpty() || !mostraDetalhes)
        return;
    mostraDetalhes(lista_.field(QStringLiteral("idNome")).asInt(), lista_.field(QStringLiteral("nome")).asString(), detalhes_);
}

} // namespace qrv::cashbook
