/*
 * Records transfers between accounts and the cash movements of withdrawal, cheque and deposit,
 * each with its own grid and query. The constructor numbers the radio buttons, binds the session's
 * codStr and only then opens the queries through atualiza. The checked button decides which fields
 * are enabled and which account combo BitBtn74Click reads, so those two places must agree. Every
 * handler that stores or deletes leaves the work to an engine function and shows its message on
 * failure.
 */
#include "cashbook/pages/pagina_movimentos.h"

#include "app/funcoes/valor_edits.h"
#include "cashbook/engine/consultas.h"
#include "cashbook/engine/movimentos.h"
#include "cashbook/engine/notas.h"
#include "cashbook/pages/campos.h"
#include "core/prompt.h"
#include "db/dataset_model.h"
#include "gui/money_edit.h"
#include "ui_pagMovimentos.h"

#include <QButtonGroup>
#include <QRegularExpressionValidator>

namespace qrv::cashbook {

using namespace campos;

PaginaMovimentos::PaginaMovimentos(db::Connection &conn, const app::Sessao &sessao, QWidget *parent)
    : QWidget(parent), conn_(conn), sessao_(sessao), ui(std::make_unique<Ui::PaginaMovimentos>()),
      transferencias_(conn, QStringLiteral("qryMovimentaT"), sqlConsulta("qryMovimentaT")),
      entradas_(conn, QStringLiteral("qryMovimentaE"), sqlConsulta("qryMovimentaE"))
{
    ui->setupUi(this);
    tipo_ = new QButtonGroup(this);
    // These ids are compared with the movimento constants and stored as the movement's kind, so
    // the order of the buttons must match the constants' values.
    int i = 0;
    for (QRadioButton *b : {ui->rbSaque17, ui->rbCheque17, ui->rbDeposito17})
        tipo_->addButton(b, i++);
    ui->rbSaque17->setChecked(true);
    // Both dates start at today, but the lower minimum still lets the user go back to semData.
    for (QDateEdit *d : {ui->JvDateEdit18, ui->JvDateEdit19}) {
        d->setMinimumDate(semData);
        d->setDate(QDate::currentDate());
    }
    // At most nine digits, or none.
    ui->Edit35->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), ui->Edit35));
    for (gui::MoneyEdit *e : {ui->JvValidateEdit12, ui->JvValidateEdit13})
        Funcoes::ligaValorUnRS(*e);

    // The parameter must be set before atualiza opens the queries at the end of the constructor.
    for (db::Query *q : {&transferencias_, &entradas_})
        q->setParam(QStringLiteral("codStr"), sessao_.codStr);
    preparaGrade(*ui->JvDBGrid20, transferencias_,
                 {{QStringLiteral("conta"), QStringLiteral("Conta Origem"), {}},
                  {QStringLiteral("conta_1"), QStringLiteral("Conta Destino"), {}},
                  {QStringLiteral("data"), QStringLiteral("Data"), textoData},
                  {QStringLiteral("valor"), QStringLiteral("Valor"), textoValor}},
                 QAbstractItemView::SingleSelection);
    preparaGrade(*ui->JvDBGrid21, entradas_,
                 {{QStringLiteral("tipos"), QStringLiteral("Tipo"), {}},
                  {QStringLiteral("conta"), QStringLiteral("Conta"), {}},
                  {QStringLiteral("cheque"), QStringLiteral("Cheque Nº"), {}},
                  {QStringLiteral("data"), QStringLiteral("Data"), textoData},
                  {QStringLiteral("valor"), QStringLiteral("Valor"), textoValor}},
                 QAbstractItemView::SingleSelection);
    for (QComboBox *c : {ui->ComboBox10, ui->ComboBox11, ui->ComboBox12, ui->ComboBox14})
        ligaContas(c, conn_, sessao_.codStr);
    // idClicked fires on the user's clicks but not on setChecked, which is why the handler is also
    // called directly below to set the first state.
    connect(tipo_, &QButtonGroup::idClicked, this, &PaginaMovimentos::RadioGroup17Click);
    connect(ui->BitBtn72, &QPushButton::clicked, this, &PaginaMovimentos::BitBtn72Click);
    connect(ui->BitBtn71, &QPushButton::clicked, this, &PaginaMovimentos::BitBtn71Click);
    connect(ui->BitBtn74, &QPushButton::clicked, this, &PaginaMovimentos::BitBtn74Click);
    connect(ui->BitBtn73, &QPushButton::clicked, this, &PaginaMovimentos::BitBtn73Click);
    RadioGroup17Click();
    atualiza();
}

PaginaMovimentos::~PaginaMovimentos() = default;

// Opens each query on the first call and rereads it on later ones.
void PaginaMovimentos::atualiza()
{
    for (db::Query *q : {&transferencias_, &entradas_})
        q->isActive() ? q->refresh() : q->open();
}

// Derives the enabled fields from the checked button alone, so it can be called at any time. A
// withdrawal enables ComboBox12, a cheque adds the number in Edit35, and a deposit enables just
// ComboBox14. Disabled fields keep their contents.
void PaginaMovimentos::RadioGroup17Click()
{
    const int tipo = tipo_->checkedId();
    ui->Edit35->setEnabled(tipo == movimento::cheque);
    ui->ComboBox12->setEnabled(tipo == movimento::saque || tipo == movimento::cheque);
    ui->ComboBox14->setEnabled(tipo == movimento::deposito);
}

void PaginaMovimentos::BitBtn72Click()
{
    // ComboBox10 gives the source account and ComboBox11 the destination; swapping the arguments
    // would reverse the transfer. The fields are not cleared afterwards, whether or not it was
    // stored.
    const auto r = registraTransferencia(conn_, sessao_, escolhido(*ui->ComboBox10), escolhido(*ui->ComboBox11),
                                         ui->JvValidateEdit12->value(), dataDe(*ui->JvDateEdit18));
    if (!r) {
        prompt().message(r.mensagem());
        return;
    }
    if (!r.aviso().isEmpty())
        prompt().message(r.aviso()); // found stored after the link fell
    transferencias_.refresh();
}

void PaginaMovimentos::BitBtn71Click()
{
    // Without a current record there is no id to delete, so the user is not even asked.
    if (!transferencias_.isActive() || transferencias_.isEmpty())
        return;
    if (!prompt().confirm(QStringLiteral("Você deseja excluir essa transferência?")))
        return;
    if (const auto r = excluiTransferencia(conn_, sessao_, transferencias_.field(QStringLiteral("id")).asInt()); !r)
        prompt().message(r.mensagem());
    // Runs after a failure as well, so the grid follows the database in both cases.
    transferencias_.refresh();
}

void PaginaMovimentos::BitBtn74Click()
{
    MovimentoCaixa m;
    m.tipo = tipo_->checkedId();
    // Reads the combo that RadioGroup17Click left enabled: for a deposit ComboBox14, for the other
    // two kinds ComboBox12.
    m.idConta = escolhido(m.tipo == movimento::deposito ? *ui->ComboBox14 : *ui->ComboBox12);
    m.valor = ui->JvValidateEdit13->value();
    m.data = dataDe(*ui->JvDateEdit19);
    m.numeroCheque = ui->Edit35->text();
    const auto r = registraMovimento(conn_, sessao_, m);
    if (!r) {
        prompt().message(r.mensagem());
        return;
    }
    if (!r.aviso().isEmpty())
        prompt().message(r.aviso()); // found stored after the link fell
    // The move comes after the refresh so that it applies to the fresh rows. The first row then
    // becomes the current record, the one BitBtn73Click would delete.
    entradas_.refresh();
    entradas_.moveTo(0);
}

void PaginaMovimentos::BitBtn73Click()
{
    if (!entradas_.isActive() || entradas_.isEmpty())
        return;
    if (!prompt().confirm(QStringLiteral("Você deseja excluir essa entrada no caixa?")))
        return;
    // The id comes from the current record, read after the confirmation and before the refresh
    // replaces the rows.
    const auto r = excluiMovimento(conn_, sessao_, entradas_.field(QStringLiteral("id")).asInt());
    if (!r)
        prompt().message(r.mensagem());
    entradas_.refresh();
}

} // namespace qrv::cashbook
