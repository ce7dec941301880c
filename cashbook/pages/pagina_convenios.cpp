/*
 * Registers the products of the agreements, takes members' orders for them with an optional down
 * payment, and settles those orders by cash, deposit or agreement. The page either gets a Contexto
 * and waits for registro()'s first-showing callback to run monta(), or gets a connection and runs
 * monta() at once. A later monta() replaces the queries and grid models but leaves the widgets
 * wired as they are. The current rows of produtos_ and pedidos_ are the shared state that the
 * buttons act on, so the queries are reopened after a write. Printing, the term and the reason
 * prompt go through replaceable functions.
 */
#include "cashbook/pages/pagina_convenios.h"

#include "app/abas/contexto.h"
#include "app/dm/frmDM.h"
#include "app/funcoes/enche_combo.h"
#include "app/funcoes/textos_gravaveis.h"
#include "app/funcoes/ordena_grid.h"
#include "app/funcoes/valor_edits.h"
#include "cashbook/engine/baixas.h"
#include "cashbook/engine/consultas.h"
#include "cashbook/engine/notas.h"
#include "cashbook/pages/campos.h"
#include "cashbook/pages/impressao_guardado.h"
#include "cashbook/pages/relatorio_recibo.h"
#include "cashbook/pages/relatorio_termo.h"
#include "core/alterado.h"
#include "core/prompt.h"
#include "db/dataset_model.h"
#include "gui/money_edit.h"
#include "ui_pagConvenios.h"

#include <QButtonGroup>
#include <QInputDialog>

namespace qrv::cashbook {

using namespace campos;

namespace {

// A quantity is carried as Money, the same type as a price, and is written with a comma as its
// decimal mark.
QString comoQuantidade(const db::Field &f)
{
    return f.asMoney().toPlain(QLatin1Char(','));
}

// One definition serves two grids: monta() shows produtos_ in both JvDBGrid11 and JvDBGrid8, so a
// column added here appears in both.
std::vector<db::DataSetModel::ColumnSpec> colunasProdutos()
{
    return {{QStringLiteral("Descricao"), QStringLiteral("Descrição"), {}},
            {QStringLiteral("Vencimento"), QStringLiteral("Vencimento"), {}},
            {QStringLiteral("Especie"), QStringLiteral("Especie"), {}},
            {QStringLiteral("Tipo"), QStringLiteral("Tipo"), {}},
            {QStringLiteral("Valor"), QStringLiteral("Valor"), textoValor},
            {QStringLiteral("Qtde"), QStringLiteral("Qtde"), comoQuantidade},
            {QStringLiteral("Medida"), QStringLiteral("Medida"), {}}};
}

} // namespace

// Only the widgets exist after this constructor. The connection, the queries, the button groups
// and the signal connections come with monta(), so the handlers must not be called before it has
// run.
PaginaConvenios::PaginaConvenios(app::Contexto &ctx, QWidget *parent)
    : QWidget(parent), ctx_(&ctx), ui(std::make_unique<Ui::PaginaConvenios>())
{
    ui->setupUi(this);
}

// Takes no Contexto, so registro(), whose callback reads ctx_->sessao(), goes with the other
// constructor.
PaginaConvenios::PaginaConvenios(db::Connection &conn, const app::Sessao &sessao, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::PaginaConvenios>())
{
    ui->setupUi(this);
    monta(conn, sessao);
}

PaginaConvenios::~PaginaConvenios() = default;

// The callbacks capture this, so the page must outlive the Aba that holds them. The first one
// builds the page with a session read at that moment, not when the tab is registered.
app::Aba PaginaConvenios::registro()
{
    app::Aba a;
    a.pagina = this;
    a.titulo = QStringLiteral("Convênios");
    a.primeiraExibicao = [this] { monta(app::DM->Socios, ctx_->sessao()); };
    a.exibe = [this] { atualizaDatasConvenios(); };
    return a;
}

// Builds everything that depends on the session and may be called again for another one. The part
// under 'primeira' must run once only, since repeating it would add second button groups and
// connect each signal twice.
void PaginaConvenios::monta(db::Connection &conn, const app::Sessao &sessao)
{
    // Has to be read before conn_ is assigned below. On the first call the grids have no model
    // yet, and deleting a null pointer does nothing.
    const bool primeira = conn_ == nullptr;
    // A new session: the grids let go of the old queries first.
    for (QTableView *g : {ui->JvDBGrid11, ui->JvDBGrid8, ui->JvDBGrid9})
        delete g->model();
    conn_ = &conn;
    sessao_ = sessao;
    produtos_ = std::make_unique<db::Query>(conn, QStringLiteral("qryPedidosS"), sqlConsulta("qryPedidosS"));
    pedidos_ = std::make_unique<db::Query>(conn, QStringLiteral("qryPedidos"), sqlConsulta("qryPedidos"));
    especies_ = std::make_unique<db::Query>(conn, QStringLiteral("qryEspecies"), sqlConsulta("qryEspecies"));
    socios_ = std::make_unique<db::Query>(conn, QStringLiteral("qryConsulta"), sqlSociosConvenio());
    for (db::Query *q : {produtos_.get(), pedidos_.get(), socios_.get()})
        q->setParam(QStringLiteral("codStr"), sessao_.codStr);
    // Starts with the open orders: Status takes the ids of mostra_, where 0 is rbAbertos13 and 1
    // is rbFechados13.
    pedidos_->setParam(QStringLiteral("Status"), 0);
    // Both grids work on the same query and so share its one current record, which BitBtn61Click()
    // deletes and BitBtn58Click() orders from.
    for (QTableView *g : {ui->JvDBGrid11, ui->JvDBGrid8})
        preparaGrade(*g, *produtos_, colunasProdutos(), QAbstractItemView::SingleSelection, [this] { dtsPedidosSDataChange(); });
    preparaGrade(*ui->JvDBGrid9, *pedidos_,
            {{QStringLiteral("nome"), QStringLiteral("Nome"), {}},
             {QStringLiteral("Data"), QStringLiteral("Data"), textoData},
             {QStringLiteral("Qtde"), QStringLiteral("Qtde"), comoQuantidade},
             {QStringLiteral("Valor"), QStringLiteral("Valor Pedido"), textoValor},
             {QStringLiteral("pago"), QStringLiteral("Valor Pago"), textoValor}},
            QAbstractItemView::SingleSelection, [this] { ui->DBText1->setText(pedidos_->isEmpty() ? QString() : pedidos_->field(QStringLiteral("Descricao")).asString()); });
    // Repeated on each call, because the sorting has to work on the new produtos_.
    Funcoes::ligaOrdenaGrid(*ui->JvDBGrid11, *produtos_);
    if (primeira) {
        // The handlers count on ids that follow the order of these lists: 1 in pagAntecipado_ is a
        // deposit, 1 in mostra_ is the closed orders, and the ids of pagamento_ index formas[] in
        // BitBtn59Click().
        tipo_ = grupo(this, {ui->rbSafra, ui->rbSafrinha}, false);
        pagAntecipado_ = grupo(this, {ui->rbDinheiro31, ui->rbDeposito31}, true);
        mostra_ = grupo(this, {ui->rbAbertos13, ui->rbFechados13}, true);
        pagamento_ = grupo(this, {ui->rbDinheiro32, ui->rbDeposito32, ui->rbAcordo32}, true);
        for (QDateEdit *d : {ui->ConvVence, ui->JvDateEdit14, ui->vencimento, ui->JvDateEdit13}) {
            // The minimum goes first, so that setDate(semData) cannot be raised to a later one.
            // The two due dates stay at this empty value, while the two payment dates are set to
            // today just below.
            d->setMinimumDate(semData);
            d->setDate(semData);
        }
        ui->JvDateEdit14->setDate(QDate::currentDate());
        ui->JvDateEdit13->setDate(QDate::currentDate());
        ui->cbMedida->setCurrentIndex(-1);
        for (gui::MoneyEdit *e : {ui->valorPedido, ui->valorTP, ui->pagAnte, ui->JvValidateEdit21})
            Funcoes::ligaValorUnRS(*e);
        // The lambdas reach conn_, sessao_ and especies_ through this each time a combo is
        // entered, so they go on working after a later monta() has replaced them.
        for (QComboBox *c : {ui->ComboBox6, ui->ComboBox36})
            encheAoEntrar(c, [this](QComboBox &combo) { Funcoes::encheContas(combo, *conn_, sessao_.codStr); });
        encheAoEntrar(ui->cbEspecie, [this](QComboBox &combo) {
            abre(*especies_);
            combo.clear();
            for (int i = 0; i < especies_->recordCount(); ++i)
                combo.addItem(especies_->fieldAt(i, QStringLiteral("Nome")).asString(), especies_->fieldAt(i, QStringLiteral("Id")).asInt());
        });
        new AoEntrar(ui->listaSocios, [this] { listaSociosEnter(); });
        imprimeRecibo = [this](const ReciboEmitido &feito, const QString &nome, int idSocio) {
            const Impressoras imp = impressorasPadrao(this);
            // The stored receipt is read back for its document and date. If it cannot be read, the
            // name is printed alone and with today's date.
            const auto guardado = leRecibo(*conn_, sessao_, feito.id);
            const QString impresso = nome + (guardado ? guardado->documento : QString());
            // The first attempt prints under the number as issued and a further one under its
            // plain numeric form: an order's receipt "0042" goes out as "0042", then as "42".
            imprimeComNovaTentativa(feito.numero, [&](bool primeiraVez) {
                imprimeGuardado(*conn_, sessao_, imp,
                                {Lado::Entrada, primeiraVez ? feito.numero : QString::number(feito.nRecibo), feito.id, feito.total,
                                 guardado ? guardado->data : QDate::currentDate(), impresso, idSocio, tipoRecibo::convenio, true, true});
            });
        };
        mostraTermo = [this](const Termo &t) { mostraRecibo(preparaTermo(t), QStringLiteral("Termo"), this); };
        // Cancel gives nullopt, whereas OK on an empty box gives an empty string, so the caller
        // can tell giving up from an empty reason.
        pedeMotivo = [this]() -> std::optional<QString> {
            bool ok = false;
            const QString texto = QInputDialog::getText(this, QStringLiteral("Informe o motivo"), QStringLiteral("descricao"),
                                                        QLineEdit::Normal, QString(), &ok);
            if (!ok)
                return std::nullopt;
            return texto;
        };
        connect(ui->BitBtn54, &QPushButton::clicked, this, &PaginaConvenios::BitBtn54Click);
        connect(ui->BitBtn61, &QPushButton::clicked, this, &PaginaConvenios::BitBtn61Click);
        connect(ui->BitBtn58, &QPushButton::clicked, this, &PaginaConvenios::BitBtn58Click);
        connect(ui->BitBtn85, &QPushButton::clicked, this, &PaginaConvenios::BitBtn85Click);
        connect(ui->BitBtn86, &QPushButton::clicked, this, &PaginaConvenios::BitBtn86Click);
        connect(ui->BitBtn59, &QPushButton::clicked, this, &PaginaConvenios::BitBtn59Click);
        connect(ui->cbMedida, &QComboBox::currentIndexChanged, this, &PaginaConvenios::cbMedidaChange);
        connect(ui->JvDBGrid8, &QTableView::clicked, this, &PaginaConvenios::JvDBGrid8CellClick);
        // activated answers a choice by the user only, so the reset at the end of BitBtn58Click()
        // does not bring up the warning.
        connect(ui->listaSocios, &QComboBox::activated, this, &PaginaConvenios::listaSociosClick);
        // textChanged also follows setText(), so a quantity set by the code updates the order's
        // value just as a typed one does.
        connect(ui->JvValidateEdit19, &QLineEdit::textChanged, this, &PaginaConvenios::JvValidateEdit19Change);
        connect(ui->pagAnte, &QLineEdit::textChanged, this, &PaginaConvenios::pagAnteChange);
        connect(pagAntecipado_, &QButtonGroup::idClicked, this, &PaginaConvenios::RadioGroup31Click);
        connect(tipo_, &QButtonGroup::idClicked, this, &PaginaConvenios::RadioGroup31Click);
        connect(mostra_, &QButtonGroup::idClicked, this, &PaginaConvenios::RadioGroup13Click);
        connect(pagamento_, &QButtonGroup::idClicked, this, &PaginaConvenios::RadioGroup32Click);
        connect(ui->JvDBGrid9, &QTableView::doubleClicked, this, &PaginaConvenios::JvDBGrid9DblClick);
    }
    // Called by hand because idClicked does not fire for buttons checked by code; otherwise the
    // account combos would not match the initial choices.
    RadioGroup31Click();
    RadioGroup32Click();
    atualiza();
}

// Reloads products and orders, then brings what hangs on them into line: the term button,
// available only for the open orders, and the stock figures.
void PaginaConvenios::atualiza()
{
    for (db::Query *q : {produtos_.get(), pedidos_.get()})
        abre(*q);
    ui->BitBtn86->setEnabled(mostra_->checkedId() == 0);
    dtsPedidosSDataChange();
}

// Keeps a page that was left open from offering yesterday's date. The product's and the order's
// due dates are not touched.
void PaginaConvenios::atualizaDatasConvenios()
{
    ui->JvDateEdit14->setDate(QDate::currentDate());
    ui->JvDateEdit13->setDate(QDate::currentDate());
}

// Shows the use and the availability of the current product. The figures are computed from the
// database on each call, so handlers that change products or orders call this again even when the
// current row stays the same.
void PaginaConvenios::dtsPedidosSDataChange()
{
    // A query that is missing, closed or empty has no current record to ask about; the labels are
    // cleared so that the last product's figures do not linger.
    if (!produtos_ || !produtos_->isActive() || produtos_->isEmpty()) {
        for (QLabel *l : {ui->Label207, ui->Label208, ui->Label209, ui->Label213})
            l->clear();
        return;
    }
    const Estoque e = estoque(*conn_, produtos_->field(QStringLiteral("id")).asInt());
    ui->Label207->setText(e.usada.toPlain(QLatin1Char(',')));
    ui->Label208->setText(QString::number(e.socios));
    ui->Label209->setText(textoDisponivel(e.disponivel));
    ui->Label213->setText(textoDisponivel(e.disponivel));
}

// With nothing chosen the index is -1 and the label is blank; index 1 shows "Kg". BitBtn54Click()
// stores the same index as the unit, so the order of this table must match the combo's items.
void PaginaConvenios::cbMedidaChange()
{
    static const char *const unidades[] = {"Sacas", "Kg", "Unidades"};
    const int i = ui->cbMedida->currentIndex();
    ui->Label200->setText(i >= 0 && i < 3 ? QLatin1String(unidades[i]) : QString());
}

void PaginaConvenios::BitBtn54Click()
{
    if (!Funcoes::textosGravaveis(*ui->Edit27->parentWidget()))
        return;
    ProdutoConvenio p;
    p.descricao = ui->Edit27->text().toUpper();
    p.valor = ui->valorPedido->value();
    // An unreadable quantity stops the handler here, so that it is not taken for zero and
    // registered.
    const auto qtde = quantidadeDigitada(ui->qtdePedido->text());
    if (!qtde) {
        prompt().message(QStringLiteral("A quantidade informada é inválida!"));
        return;
    }
    p.qtde = *qtde;
    p.vencimento = dataDe(*ui->ConvVence);
    p.especie = escolhido(*ui->cbEspecie);
    p.medida = ui->cbMedida->currentIndex();
    // 0 for rbSafra, 1 for rbSafrinha, and -1 while neither is checked; it is passed on as it is.
    p.safra = tipo_->checkedId();
    p.rContabil = ui->Edit28->text();
    if (const auto r = cadastraProduto(*conn_, sessao_, p); !r) {
        prompt().message(r.mensagem());
        return;
    }
    abre(*produtos_);
    dtsPedidosSDataChange();
}

// Deletes the current product. The list and the figures are re-read after a refusal too, so they
// show the stored state either way.
void PaginaConvenios::BitBtn61Click()
{
    if (!produtos_->isActive() || produtos_->isEmpty())
        return;
    if (const auto r = excluiProduto(*conn_, sessao_, produtos_->field(QStringLiteral("id")).asInt()); !r)
        prompt().message(r.mensagem());
    abre(*produtos_);
    dtsPedidosSDataChange();
}

// Proposes the product's due date for the order. A product without one, whether invalid or
// semVencimento, leaves the date already in the field.
void PaginaConvenios::JvDBGrid8CellClick()
{
    if (produtos_->isEmpty())
        return;
    const QDate venc = produtos_->field(QStringLiteral("dataVencimento")).asDate();
    if (venc.isValid() && venc != semVencimento)
        ui->vencimento->setDate(venc);
}

// Re-reads the members at each entry. listaSociosClick() later searches these same records, so it
// relies on this having filled them.
void PaginaConvenios::listaSociosEnter()
{
    abre(*socios_);
    encheMantendo(*ui->listaSocios, [this](QComboBox &c) { Funcoes::encheCombo(c, *socios_, QStringLiteral("nome"), QStringLiteral("X")); });
}

// Looks the chosen id up among the records loaded by listaSociosEnter(). It only warns: the member
// stays chosen and BitBtn58Click() can still record the order.
void PaginaConvenios::listaSociosClick()
{
    const int id = escolhido(*ui->listaSocios);
    for (int i = 0; i < socios_->recordCount(); ++i)
        if (socios_->fieldAt(i, QStringLiteral("id")).asInt() == id && socios_->fieldAt(i, QStringLiteral("inadimplente")).asInt() == 0) {
            prompt().message(QStringLiteral("Aviso! Este sócio esta Inadimplente."));
            return;
        }
}

// Recomputes the order's value as the quantity is typed. An unreadable, zero or negative quantity,
// or the lack of a product, gives zero, so no earlier value remains for BitBtn58Click() to read.
void PaginaConvenios::JvValidateEdit19Change()
{
    const Money qtde = quantidadeDigitada(ui->JvValidateEdit19->text()).value_or(Money());
    ui->valorTP->setValue(qtde > Money() && !produtos_->isEmpty() ? valorDoPedido(qtde, produtos_->field(QStringLiteral("Valor")).asMoney())
                                                                : Money());
}

// A down payment ticks the box that makes BitBtn58Click() print the receipt. Setting the amount
// back to zero does not untick it, and the user may still clear it.
void PaginaConvenios::pagAnteChange()
{
    if (ui->pagAnte->value() > Money())
        ui->CheckBox23->setChecked(true);
}

// Only a deposit, id 1, needs an account. Disabling the combo does not empty it; p.deposito is
// what tells the engine the form of payment.
void PaginaConvenios::RadioGroup31Click()
{
    ui->ComboBox6->setEnabled(pagAntecipado_->checkedId() == 1);
}

// Records an order for the current product. Unlike BitBtn54Click(), it does not stop at an
// unreadable quantity but sends zero, and a missing product leaves idProduto at its default;
// registraPedido() gives the answer in these cases.
void PaginaConvenios::BitBtn58Click()
{
    NovoPedido p;
    if (produtos_->isActive() && !produtos_->isEmpty())
        p.idProduto = produtos_->field(QStringLiteral("id")).asInt();
    p.idSocio = escolhido(*ui->listaSocios);
    const auto qtde = quantidadeDigitada(ui->JvValidateEdit19->text());
    p.qtde = qtde.value_or(Money());
    p.valor = ui->valorTP->value();
    p.entrada = ui->pagAnte->value();
    p.deposito = pagAntecipado_->checkedId() == 1;
    p.idConta = escolhido(*ui->ComboBox6);
    p.data = dataDe(*ui->JvDateEdit14);
    p.vencimento = dataDe(*ui->vencimento);
    const auto r = registraPedido(*conn_, sessao_, p);
    if (!r) {
        prompt().message(r.mensagem());
        return;
    }
    if (!r.aviso().isEmpty())
        prompt().message(r.aviso()); // found stored after the link fell
    const QString nome = ui->listaSocios->currentText();
    abre(*pedidos_);
    // The new order draws on the product, so its availability is read again.
    dtsPedidosSDataChange();
    // An idRecibo of 0 means that no receipt was issued. The receipt is for the down payment, not
    // for the order: 1,000.00 ordered with 200.00 paid prints 200.00.
    if (r->idRecibo != 0 && ui->CheckBox23->isChecked() && imprimeRecibo)
        imprimeRecibo({r->idRecibo, r->numero.toUInt(), r->numero, p.entrada, {}, {}}, nome, p.idSocio);
    // The order is already stored at this point; if its term cannot be read, just the display is
    // left out.
    if (const auto termo = termoDoPedido(*conn_, sessao_, r->idPedido, false); termo && mostraTermo)
        mostraTermo(*termo);
    ui->listaSocios->setCurrentIndex(-1);
    ui->listaSocios->setEditText(QString());
    ui->pagAnte->setValue(Money());
    ui->valorTP->setValue(Money());
    // This fires JvValidateEdit19Change(), which computes the value of the order again and arrives
    // at zero.
    ui->JvValidateEdit19->setText(QStringLiteral("0"));
}

// Switches between open and closed orders. Status must be set before the query is re-read, and
// std::max makes an unchecked group, -1, count as open.
void PaginaConvenios::RadioGroup13Click()
{
    pedidos_->setParam(QStringLiteral("Status"), std::max(0, mostra_->checkedId()));
    ui->BitBtn86->setEnabled(mostra_->checkedId() == 0);
    pedidos_->isActive() ? pedidos_->refresh() : pedidos_->open();
}

// Shows the reason that BitBtn59Click() asked for when the order was settled by agreement; it
// answers only while the closed orders are listed.
void PaginaConvenios::JvDBGrid9DblClick()
{
    if (mostra_->checkedId() != 1 || !pedidos_->isActive() || pedidos_->isEmpty())
        return;
    const QString acordo = pedidos_->field(QStringLiteral("acordo")).asString();
    prompt().message(acordo.isEmpty() ? QStringLiteral("Sem informação!") : acordo);
}

// Both the orders and the stock figures are read again, since a deleted order no longer counts
// against its product.
void PaginaConvenios::BitBtn85Click()
{
    if (!pedidos_->isActive() || pedidos_->isEmpty())
        return;
    if (const auto r = excluiPedido(*conn_, sessao_, pedidos_->field(QStringLiteral("idPed")).asInt()); !r)
        prompt().message(r.mensagem());
    abre(*pedidos_);
    dtsPedidosSDataChange();
}

void PaginaConvenios::BitBtn86Click()
{
    // The hook is tested along with the list, so no term is read from the database when nothing
    // could show it.
    if (!pedidos_->isActive() || pedidos_->isEmpty() || !mostraTermo)
        return;
    if (const auto termo = termoDoPedido(*conn_, sessao_, pedidos_->field(QStringLiteral("idPed")).asInt(), true))
        mostraTermo(*termo);
}

void PaginaConvenios::RadioGroup32Click()
{
    ui->ComboBox36->setEnabled(pagamento_->checkedId() != 0);
}

// Pays the current order in part or in full. An agreement is the exception: it must cover exactly
// what is left and needs a reason, both of which are settled here before pagaPedido() is called.
void PaginaConvenios::BitBtn59Click()
{
    static const FormaPedido formas[] = {FormaPedido::Dinheiro, FormaPedido::Deposito, FormaPedido::Acordo};
    PagamentoPedido p;
    if (pedidos_->isActive() && !pedidos_->isEmpty())
        p.idPedido = pedidos_->field(QStringLiteral("idPed")).asInt();
    p.valor = ui->JvValidateEdit21->value();
    p.forma = formas[std::max(0, pagamento_->checkedId())];
    p.idConta = escolhido(*ui->ComboBox36);
    p.data = dataDe(*ui->JvDateEdit13);
    // Without an order or a positive amount the agreement steps are skipped, and pagaPedido() is
    // left to answer.
    if (p.forma == FormaPedido::Acordo && p.idPedido != 0 && p.valor > Money()) {
        // The amount must close the order before the reason is asked for.
        if (p.valor + pagoDoPedido(*conn_, p.idPedido) != pedidos_->field(QStringLiteral("Valor")).asMoney()) {
            // For an order of 1,000.00 with 400.00 already paid, 600.00 passes; 700.00 makes
            // 1,100.00 and gets the first message, and 500.00 makes 900.00 and gets the second.
            prompt().message(p.valor + pagoDoPedido(*conn_, p.idPedido) > pedidos_->field(QStringLiteral("Valor")).asMoney()
                                 ? QStringLiteral("Esse valor ultrapassa o valor devido pelo Sócio.")
                                 : QStringLiteral("Para utilizar essa forma de quitação, o pagmento deve ser do valor total!"));
            return;
        }
        // A cancelled prompt, or no prompt at all, ends here with nothing stored and the amount
        // still in its field.
        const auto motivo = pedeMotivo ? pedeMotivo() : std::nullopt;
        if (!motivo || !Funcoes::textoGravavel(QStringLiteral("Motivo"), *motivo, 200))
            return;
        p.acordo = *motivo;
    }
    // Read before the payment, because a settled order may leave the list when it is reopened and
    // the current row would then belong to someone else. In this query 'id' is the member and
    // 'idPed' the order.
    const QString nome = pedidos_->isEmpty() ? QString() : pedidos_->field(QStringLiteral("nome")).asString();
    const int idSocio = pedidos_->isEmpty() ? 0 : pedidos_->field(QStringLiteral("id")).asInt();
    const auto r = pagaPedido(*conn_, sessao_, p);
    if (!r) {
        prompt().message(r.mensagem());
        // This refusal is recognised by its text, and only then is the list reloaded; after others
        // the list and the amount stay as they are.
        if (r.mensagem() == textoListaAlterada())
            abre(*pedidos_);
        return;
    }
    if (!r.aviso().isEmpty())
        prompt().message(r.aviso()); // found stored after the link fell
    ui->JvValidateEdit21->setValue(Money());
    abre(*pedidos_);
    // Printed without asking a checkbox, unlike the down payment's receipt, and for the amount of
    // this payment, which p still holds after the field was reset.
    if (r->idRecibo != 0 && imprimeRecibo)
        imprimeRecibo({r->idRecibo, r->numero.toUInt(), r->numero, p.valor, {}, {}}, nome, idSocio);
}

} // namespace qrv::cashbook
