/*
 * Lists accumulated receipts, totals the selected ones and settles them together in cash, by
 * cheque, by deposit or split among these. A click on the grid puts the sum of the selection in
 * vTotalRAcu; that total, the chosen form and the three split amounts decide the remainder shown
 * in vTotRDivide. BitBtn35Click gathers the same controls into a Quitacao for quitaRecibos, while
 * BitBtn75Click deletes the current receipt. After a success neither reloads the list, because the
 * Acompanha set up in the constructor does so when receipts change.
 */
#include "cashbook/pages/pagina_acumulados.h"

#include "app/funcoes/acompanha.h"
#include "app/funcoes/enche_contas.h"
#include "app/funcoes/valor_edits.h"
#include "cashbook/engine/listas.h"
#include "cashbook/pages/campos.h"
#include "core/alterado.h"
#include "core/prompt.h"
#include "db/dataset_model.h"
#include "gui/money_edit.h"
#include "ui_frmRecibosAcumulados.h"

#include <QButtonGroup>

namespace qrv::cashbook {

namespace {

// The date edit's lowest value reads as "not filled".
const QDate semData(1900, 1, 1);

// Goes by the index alone, without comparing the text shown; 0 means that no account is chosen.
int contaEscolhida(const QComboBox &c)
{
    return c.currentIndex() < 0 ? 0 : c.currentData().toInt();
}

} // namespace

PaginaAcumulados::PaginaAcumulados(db::Connection &conn, const app::Sessao &sessao, QWidget *parent)
    : QWidget(parent), conn_(conn), sessao_(sessao), ui(std::make_unique<Ui::TfRecibosAcumulados>()),
      lista_(conn, QStringLiteral("qryRecibosA"), sqlRecibosA())
{
    ui->setupUi(this);
    forma_ = new QButtonGroup(this);
    int i = 0;
    // The ids given here index the table in forma(), so the order of the buttons and of that table
    // must change together.
    for (QRadioButton *b : {ui->rbDinheiro16, ui->rbCheque16, ui->rbDeposito16, ui->rbDividir16})
        forma_->addButton(b, i++);
    ui->rbDinheiro16->setChecked(true);
    // The lowest date doubles as the empty value: BitBtn35Click passes it on as a null QDate.
    ui->JvDateEdit3->setMinimumDate(semData);
    ui->JvDateEdit3->setDate(semData);

    lista_.setParam(QStringLiteral("codStr"), sessao_.codStr);
    auto *modelo = new db::DataSetModel(lista_, this);
    modelo->setColumns({{QStringLiteral("nRecibo"), QStringLiteral("Nº Recibo"), {}},
                        {QStringLiteral("extenso"), QStringLiteral("Nome"), {}},
                        {QStringLiteral("data"), QStringLiteral("Data"), [](const db::Field &f) { return f.asDate().toString(QStringLiteral("dd/MM/yyyy")); }},
                        {QStringLiteral("valor"), QStringLiteral("Valor"), [](const db::Field &f) { return f.asMoney().toDisplay(); }}});
    ui->JvDBGrid18->setModel(modelo);
    ui->JvDBGrid18->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->JvDBGrid18->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be selected for a settlement, while deletion works on the one current row.
    ui->JvDBGrid18->setSelectionMode(QAbstractItemView::ExtendedSelection);

    connect(ui->JvDBGrid18, &QTableView::clicked, this, &PaginaAcumulados::JvDBGrid18CellClick);
    // The selection model belongs to the model set above, so this must come after setModel. Moving
    // lista_ along with the grid is what lets BitBtn75Click read the right receipt from the
    // current record.
    connect(ui->JvDBGrid18->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) { if (atual.isValid()) lista_.moveTo(atual.row()); });
    connect(forma_, &QButtonGroup::idClicked, this, &PaginaAcumulados::RadioGroup16Click);
    for (gui::MoneyEdit *e : {ui->JvValidateEdit5, ui->JvValidateEdit6, ui->JvValidateEdit7}) {
        connect(e, &QLineEdit::textChanged, this, &PaginaAcumulados::divideChange);
        Funcoes::ligaValorUnRS(*e);
    }
    Funcoes::ligaValorUnRS(*ui->vTotalRAcu);
    for (QComboBox *c : {ui->ComboBox7, ui->ComboBox8})
        campos::ligaContas(c, conn_, sessao_.codStr);
    connect(ui->BitBtn35, &QPushButton::clicked, this, &PaginaAcumulados::BitBtn35Click);
    connect(ui->BitBtn75, &QPushButton::clicked, this, &PaginaAcumulados::BitBtn75Click);
    // The list follows every stored receipt, read when the page is shown.
    (new Funcoes::Acompanha(*this, conn_, {QStringLiteral("Recibos")}, [this] { atualiza(); }))->marca();
}

PaginaAcumulados::~PaginaAcumulados() = default;

void PaginaAcumulados::atualiza()
{
    lista_.isActive() ? lista_.refresh() : lista_.open();
    // Rows are selected by position, and after a reload the same position may hold another
    // receipt.
    ui->JvDBGrid18->clearSelection();
}

// Grid rows and dataset rows share their numbering, so a selected row number leads straight to its
// id. With nothing selected the result is empty.
std::vector<int> PaginaAcumulados::selecionados() const
{
    std::vector<int> ids;
    for (const QModelIndex &i : ui->JvDBGrid18->selectionModel()->selectedRows())
        ids.push_back(lista_.fieldAt(i.row(), QStringLiteral("id")).asInt());
    return ids;
}

FormaQuitacao PaginaAcumulados::forma() const
{
    static const FormaQuitacao formas[] = {FormaQuitacao::Dinheiro, FormaQuitacao::Cheque, FormaQuitacao::Deposito,
                                           FormaQuitacao::Dividir};
    // checkedId() is -1 when no button is checked, which falls back to cash; id 2 gives Deposito.
    const int i = forma_->checkedId();
    return formas[i < 0 ? 0 : i];
}

// Sums from zero on each click, so a row taken out of the selection drops out of the total: 50,00
// and 30,00 give 80,00, and deselecting the second leaves 50,00.
void PaginaAcumulados::JvDBGrid18CellClick()
{
    Money soma;
    for (const QModelIndex &i : ui->JvDBGrid18->selectionModel()->selectedRows())
        soma += lista_.fieldAt(i.row(), QStringLiteral("valor")).asMoney();
    ui->vTotalRAcu->setValue(soma);
    RadioGroup16Click();
}

// Outside the split the remainder is set to the default amount. In the split the full total goes
// in first, and divideChange then replaces it with what the typed parts leave.
void PaginaAcumulados::RadioGroup16Click()
{
    ui->vTotRDivide->setValue(forma() == FormaQuitacao::Dividir ? ui->vTotalRAcu->value() : Money());
    if (forma() == FormaQuitacao::Dividir)
        divideChange();
}

// Only the total and the three parts are filled in; this Quitacao serves to work out the remainder
// and is not settled.
void PaginaAcumulados::divideChange()
{
    Quitacao q;
    q.valor = ui->vTotalRAcu->value();
    q.dinheiro = ui->JvValidateEdit5->value();
    q.cheque = ui->JvValidateEdit6->value();
    q.deposito = ui->JvValidateEdit7->value();
    ui->vTotRDivide->setValue(restoADividir(q));
}

void PaginaAcumulados::BitBtn35Click()
{
    if (quitando_)
        return;
    quitando_ = true;
    // Frees the flag on every way out, early returns and exceptions included. While it is set, a
    // click that arrives during a message or the settlement is ignored, so one settlement cannot
    // start inside another.
    struct Libera {
        bool &b;
        ~Libera() { b = false; }
    } libera{quitando_};

    Quitacao q;
    q.ids = selecionados();
    q.data = ui->JvDateEdit3->date() == semData ? QDate() : ui->JvDateEdit3->date();
    q.valor = ui->vTotalRAcu->value();
    q.forma = forma();
    q.idConta = contaEscolhida(*ui->ComboBox7);
    q.numeroCheque = ui->Edit26->text();
    // The split amounts and the deposit account are read for this form only, so values left in
    // those fields do not reach the engine with another form.
    if (q.forma == FormaQuitacao::Dividir) {
        q.dinheiro = ui->JvValidateEdit5->value();
        q.cheque = ui->JvValidateEdit6->value();
        q.deposito = ui->JvValidateEdit7->value();
        q.idContaDeposito = contaEscolhida(*ui->ComboBox8);
    }
    const auto r = quitaRecibos(conn_, sessao_, q);
    if (!r) {
        prompt().message(r.mensagem());
        // This refusal is recognised by its text, so the engine must report it with exactly the
        // string textoListaAlterada() returns. Other refusals leave the list and the selection as
        // they were.
        if (r.mensagem() == textoListaAlterada())
            atualiza();
        return;
    }
    // The list follows the settlement by itself once it is stored (also one
    // found stored after the link fell).
    if (!r.aviso().isEmpty())
        prompt().message(r.aviso());
    // divideChange is not connected to the total, so the remainder has to be worked out again by
    // the call that follows.
    ui->vTotalRAcu->setValue(Money());
    RadioGroup16Click();
}

void PaginaAcumulados::BitBtn75Click()
{
    // field() reads the current record, which an unopened or empty list does not have.
    if (!lista_.isActive() || lista_.isEmpty())
        return;
    const QString numero = lista_.field(QStringLiteral("nRecibo")).asString();
    if (!prompt().confirm(QStringLiteral("Você deseja excluir a Recibo ") + numero + QStringLiteral("?")))
        return;
    if (const auto r = excluiAcumulado(conn_, sessao_, lista_.field(QStringLiteral("id")).asInt()); !r) {
        prompt().message(r.mensagem());
        atualiza(); // as it stands now
    }
}

} // namespace qrv::cashbook
