/*
 * Fills a payroll grid and a grid of salary payments from two queries, and a third query feeds the
 * list of names that can be added. The constructor binds the session's codStr to all three before
 * anything is opened. The button handlers gather the fields or the current record, pass them to
 * the engine functions, show the message of a failed result and refresh the query whose rows may
 * have changed. A date of semData and a year of 0 stand for fields not yet filled, and
 * completaDatas replaces them with today's values.
 */
#include "cashbook/pages/pagina_folha.h"

#include "app/funcoes/enche_combo.h"
#include "app/funcoes/valor_edits.h"
#include "cashbook/engine/consultas.h"
#include "cashbook/engine/folha.h"
#include "cashbook/engine/letras.h"
#include "cashbook/pages/campos.h"
#include "core/prompt.h"
#include "db/dataset_model.h"
#include "gui/money_edit.h"
#include "ui_pagFolha.h"

#include <QButtonGroup>

namespace qrv::cashbook {

using namespace campos;

namespace {

// Prompt shown in the editable combo while nobody is chosen; set at the start and again after each
// successful addition.
const QString textoLista = QStringLiteral("LISTA DE DIRETORES E FUNCIONÁRIOS");

} // namespace

// The session is held by reference, so the caller's object must outlive the page.
PaginaFolha::PaginaFolha(db::Connection &conn, const app::Sessao &sessao, QWidget *parent)
    : QWidget(parent), conn_(conn), sessao_(sessao), ui(std::make_unique<Ui::PaginaFolha>()),
      folha_(conn, QStringLiteral("qryFolha"), sqlConsulta("qryFolha")),
      salarios_(conn, QStringLiteral("qrySalarios"), sqlConsulta("qrySalarios")),
      pessoas_(conn, QStringLiteral("qryPessoasSTR"), sqlConsulta("qryPessoasSTR"))
{
    ui->setupUi(this);
    // The ids matter: BitBtn27Click reads 1 as the second salary and anything else as the first.
    salario_ = new QButtonGroup(this);
    salario_->addButton(ui->rbSalario1, 0);
    salario_->addButton(ui->rbSalario2, 1);
    ui->rbSalario1->setChecked(true);
    pagamento_ = new QButtonGroup(this);
    // Ids 0, 1 and 2 follow the order of this list and index the letters in BitBtn27Click, so both
    // orders must change together.
    int i = 0;
    for (QRadioButton *b : {ui->rbDinheiro21, ui->rbCheque21, ui->rbDeposito21})
        pagamento_->addButton(b, i++);
    ui->rbDinheiro21->setChecked(true);
    // The minimum goes first, because QDateEdit would clamp a date below its minimum and the empty
    // marker would be lost.
    ui->JvDateEdit6->setMinimumDate(semData);
    ui->JvDateEdit6->setDate(semData);
    ui->SpinEdit8->setValue(0);
    ui->cbListaFunc->setEditText(textoLista);
    // Takes up to 18 digits; an empty number also passes.
    ui->Edit29->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,18}")), ui->Edit29));
    for (gui::MoneyEdit *e : {ui->edSalario1, ui->edSalario2})
        Funcoes::ligaValorUnRS(*e);

    for (db::Query *q : {&folha_, &salarios_, &pessoas_})
        q->setParam(QStringLiteral("codStr"), sessao_.codStr);
    // Extended selection lets one run pay several people; the payments' grid below takes a single
    // row, as deletion works on the current record.
    preparaGrade(*ui->JvDBGrid1, folha_,
                 {{QStringLiteral("nome"), QStringLiteral("Nome"), {}},
                  {QStringLiteral("salario1"), QStringLiteral("Salario1"), textoValor},
                  {QStringLiteral("salario2"), QStringLiteral("Salario2"), textoValor}},
                 QAbstractItemView::ExtendedSelection);
    preparaGrade(*ui->JvDBGrid2, salarios_,
                 {{QStringLiteral("nome"), QStringLiteral("Nome"), {}},
                  {QStringLiteral("salario"), QStringLiteral("Salário"), textoValor},
                  {QStringLiteral("Competencia"), QStringLiteral("Competencia"), {}},
                  {QStringLiteral("data"), QStringLiteral("Data"), [](const db::Field &f) { return f.asDate().toString(QStringLiteral("dd/MM/yyyy")); }},
                  {QStringLiteral("descricao"), QStringLiteral("Descrição"), {}},
                  {QStringLiteral("Tipo"), QStringLiteral("Forma Pag."), {}}},
                 QAbstractItemView::SingleSelection);
    new AoEntrar(ui->cbListaFunc, [this] { cbListaFuncEnter(); });
    ligaContas(ui->ComboBox20, conn_, sessao_.codStr);
    // The callback is looked up at each call, since the owner assigns it after construction; while
    // it is unset the combo is left alone.
    encheAoEntrar(ui->ComboBox22, [this](QComboBox &c) {
        if (encheRubricaSaida)
            encheRubricaSaida(c);
    });
    connect(ui->BitBtn25, &QPushButton::clicked, this, &PaginaFolha::BitBtn25Click);
    connect(ui->BitBtn44, &QPushButton::clicked, this, &PaginaFolha::BitBtn44Click);
    connect(ui->BitBtn27, &QPushButton::clicked, this, &PaginaFolha::BitBtn27Click);
    connect(ui->BitBtn43, &QPushButton::clicked, this, &PaginaFolha::BitBtn43Click);
    atualiza();
}

PaginaFolha::~PaginaFolha() = default;

// Opens the queries the first time and rereads them afterwards. The people's query is left out
// because cbListaFuncEnter reads it on demand.
void PaginaFolha::atualiza()
{
    for (db::Query *q : {&folha_, &salarios_})
        q->isActive() ? q->refresh() : q->open();
}

// Touches only fields still at their empty marker: a year of 0 becomes the current one, while a
// typed 2020 stays.
void PaginaFolha::completaDatas()
{
    if (ui->SpinEdit8->value() == 0)
        ui->SpinEdit8->setValue(QDate::currentDate().year());
    if (ui->JvDateEdit6->date() == semData)
        ui->JvDateEdit6->setDate(QDate::currentDate());
}

void PaginaFolha::cbListaFuncEnter()
{
    pessoas_.isActive() ? pessoas_.refresh() : pessoas_.open();
    encheMantendo(*ui->cbListaFunc, [this](QComboBox &c) { Funcoes::encheCombo(c, pessoas_, QStringLiteral("nome"), QStringLiteral("True")); });
}

void PaginaFolha::BitBtn25Click()
{
    // Both the chosen id and the visible text go to the engine. On failure the fields keep what
    // was typed, so the user can correct and retry.
    const auto r = incluiNaFolha(conn_, sessao_, escolhido(*ui->cbListaFunc), ui->cbListaFunc->currentText(),
                                 ui->edSalario1->value(), ui->edSalario2->value());
    if (!r) {
        prompt().message(r.mensagem());
        return;
    }
    folha_.refresh();
    ui->cbListaFunc->setCurrentIndex(-1);
    ui->cbListaFunc->setEditText(textoLista);
    ui->edSalario1->setValue(Money());
    ui->edSalario2->setValue(Money());
}

void PaginaFolha::BitBtn44Click()
{
    if (!folha_.isActive() || folha_.isEmpty())
        return;
    if (!prompt().confirm(QStringLiteral("Você deseja excluir o Funcionário ") + folha_.field(QStringLiteral("nome")).asString() +
                          QStringLiteral("?")))
        return;
    // The list is reread after a failure too, so the grid shows what is really stored.
    if (const auto r = excluiDaFolha(conn_, sessao_, folha_.field(QStringLiteral("id")).asInt()); !r)
        prompt().message(r.mensagem());
    folha_.refresh();
}

void PaginaFolha::BitBtn27Click()
{
    static const QString letras[] = {pagamento::dinheiro, pagamento::cheque, pagamento::transferencia};
    PagamentoFolha f;
    // Each selected row gives one index, whose row number addresses the same record in folha_; the
    // ids are collected without moving the current record. With no selection, linhas goes to
    // pagaFolha empty.
    for (const QModelIndex &i : ui->JvDBGrid1->selectionModel()->selectedRows())
        f.linhas.push_back(folha_.fieldAt(i.row(), QStringLiteral("id")).asInt());
    f.salario2 = salario_->checkedId() == 1;
    f.mes = ui->SpinEdit7->value();
    f.ano = ui->SpinEdit8->value();
    // The marker becomes a null QDate, so the engine receives a missing date and not semData as a
    // real day.
    f.data = ui->JvDateEdit6->date() == semData ? QDate() : ui->JvDateEdit6->date();
    // checkedId() is -1 when no button is checked; max turns that into 0, which is cash.
    f.pagamento = letras[std::max(0, pagamento_->checkedId())];
    f.idConta = escolhido(*ui->ComboBox20);
    f.numeroCheque = ui->Edit29->text();
    f.rubrica = escolhido(*ui->ComboBox22);
    const auto r = pagaFolha(conn_, sessao_, f);
    if (!r) {
        prompt().message(r.mensagem());
        return;
    }
    if (!r.aviso().isEmpty())
        prompt().message(r.aviso()); // found stored after the link fell
    // The payroll list itself is not reread here. Clearing the selection keeps a second click from
    // sending the same rows again; after a failure the selection stays for another try.
    salarios_.refresh();
    ui->JvDBGrid1->clearSelection();
}

void PaginaFolha::BitBtn43Click()
{
    if (!salarios_.isActive() || salarios_.isEmpty())
        return;
    if (!prompt().confirm(QStringLiteral("Você deseja excluir o pagamento de salário de ") +
                          salarios_.field(QStringLiteral("nome")).asString() + QStringLiteral("?")))
        return;
    if (const auto r = excluiSalario(conn_, sessao_, salarios_.field(QStringLiteral("id")).asInt()); !r)
        prompt().message(r.mensagem());
    salarios_.refresh();
}

} // namespace qrv::cashbook
