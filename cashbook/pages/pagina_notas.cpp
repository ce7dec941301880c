/*
 * Drives the bills page: items are stored one at a time under a bill still being entered, that
 * bill is then registered with its payment, and accumulated bills are settled together. idNota_
 * ties the steps of an entry: adding or removing an item returns the id to go on with, and the
 * item query is reopened with it. The engine functions do the storing and return a result whose
 * message is shown on a refusal, after which the queries concerned are read again. Parameters must
 * be set before a query is opened, so the constructor binds them all and calls atualiza last.
 */
#include "cashbook/pages/pagina_notas.h"

#include "core/alterado.h"
#include "db/params.h"

#include "app/funcoes/enche_combo.h"
#include "app/funcoes/textos_gravaveis.h"
#include "app/funcoes/valor_edits.h"
#include "cashbook/engine/consultas.h"
#include "cashbook/engine/letras.h"
#include "cashbook/engine/notas.h"
#include "cashbook/pages/campos.h"
#include "core/prompt.h"
#include "db/dataset_model.h"
#include "gui/money_edit.h"
#include "ui_pagNotas.h"

#include <QButtonGroup>
#include <QRegularExpressionValidator>

namespace qrv::cashbook {

using namespace campos;

namespace {

// Longest note kept, in QString characters; the memo's property and the cut made on each change
// share it.
constexpr int larguraObs = 150;

} // namespace

PaginaNotas::PaginaNotas(db::Connection &conn, const app::Sessao &sessao, QWidget *parent)
    : QWidget(parent), conn_(conn), sessao_(sessao), ui(std::make_unique<Ui::PaginaNotas>()),
      itens_(conn, QStringLiteral("qryProdutosN"), sqlConsulta("qryProdutosN")),
      notas_(conn, QStringLiteral("qryNotas"), sqlConsulta("qryNotas")),
      acumuladas_(conn, QStringLiteral("qryNotasA"), sqlConsulta("qryNotasA")),
      empresas_(conn, QStringLiteral("qryEmpresasConsulta"), sqlConsulta("qryEmpresasConsulta"))
{
    ui->setupUi(this);
    // The order of the buttons in these lists is part of the logic: handlers use the checked id as
    // a position in tables of letters, forms and parameter names.
    tipoNota_ = grupo(this, {ui->rbNotaFiscal28, ui->rbCupom28, ui->rbDocBancario28}, true);
    pagamento_ = grupo(this, {ui->rbDinheiroN, ui->rbPixN, ui->rbChequeN, ui->rbDepositoN, ui->rbAcumulaN}, true);
    filtro_ = grupo(this, {ui->rbEmpresa30, ui->rbValor30, ui->rbData30}, false);
    forma_ = grupo(this, {ui->rbDinheiro20, ui->rbCheque20, ui->rbDeposito20, ui->rbDividir20}, true);
    ui->BitBtn79->setToolTip(QStringLiteral("Atualizar Rubricas"));
    ui->dataNota->setMinimumDate(semData);
    ui->dataNota->setDate(QDate::currentDate());
    ui->JvDateEdit5->setMinimumDate(semData);
    // The settlement date starts at semData, the lowest date its field accepts, while the bill's
    // date starts at today.
    ui->JvDateEdit5->setDate(semData);
    // Digits only, 18 at most; an empty field is accepted. The edit is the validator's parent and
    // deletes it.
    for (QLineEdit *e : {ui->Edit31, ui->Edit33})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,18}")), e));
    for (gui::MoneyEdit *e : {ui->valorRN, ui->valorNota, ui->JvValidateEdit10, ui->JvValidateEdit4, ui->JvValidateEdit8, ui->JvValidateEdit9})
        Funcoes::ligaValorUnRS(*e);

    // itens_ is left out, as it is given only the bill's id.
    for (db::Query *q : {&notas_, &acumuladas_, &empresas_})
        q->setParam(QStringLiteral("codStr"), sessao_.codStr);
    // As a LIKE pattern '%%' matches any text, so the lists start unfiltered.
    empresas_.setParam(QStringLiteral("apelido"), QStringLiteral("%%"));
    for (const char *p : {"nome", "data", "valor"})
        notas_.setParam(QLatin1String(p), QStringLiteral("%%"));
    // The item query needs some id before atualiza opens it below; the real one comes with the
    // first item stored.
    itens_.setParam(QStringLiteral("id"), -1);
    preparaGrade(*ui->JvDBGrid4, itens_,
            {{QStringLiteral("quantidade"), QStringLiteral("Qtd"), {}},
             {QStringLiteral("descricao"), QStringLiteral("Descrição"), {}},
             {QStringLiteral("valor"), QStringLiteral("Valor"), textoValor}},
            QAbstractItemView::SingleSelection);
    preparaGrade(*ui->JvDBGrid5, notas_,
            {{QStringLiteral("nome"), QStringLiteral("Empresa"), {}},
             {QStringLiteral("nDoc"), QStringLiteral("Nº Doc"), {}},
             {QStringLiteral("data"), QStringLiteral("Data"), textoData},
             {QStringLiteral("valor"), QStringLiteral("Valor"), textoValor}},
            QAbstractItemView::SingleSelection);
    preparaGrade(*ui->JvDBGrid19, acumuladas_,
            {{QStringLiteral("nDoc"), QStringLiteral("Nº Documento"), {}},
             {QStringLiteral("nome"), QStringLiteral("Empresa"), {}},
             {QStringLiteral("data"), QStringLiteral("Data"), textoData},
             {QStringLiteral("valor"), QStringLiteral("Valor"), textoValor}},
            QAbstractItemView::ExtendedSelection);

    new AoEntrar(ui->nEmpresa, [this] { nEmpresaEnter(); });
    // encheRubricaSaida is a public member that can only be set after construction, so it is
    // tested at each entry of the field; while it is empty the combo is left alone.
    encheAoEntrar(ui->ComboRN, [this](QComboBox &c) {
        if (encheRubricaSaida)
            encheRubricaSaida(c);
    });
    for (QComboBox *c : {ui->cbContaN, ui->ComboBox15, ui->ComboBox9})
        ligaContas(c, conn_, sessao_.codStr);
    connect(ui->valorRN, &gui::MoneyEdit::confirmado, this, &PaginaNotas::BitBtn53Click);
    connect(ui->BitBtn53, &QPushButton::clicked, this, &PaginaNotas::BitBtn53Click);
    connect(ui->BitBtn69, &QPushButton::clicked, this, &PaginaNotas::BitBtn69Click);
    connect(ui->BitBtn56, &QPushButton::clicked, this, &PaginaNotas::BitBtn56Click);
    connect(ui->BitBtn55, &QPushButton::clicked, this, &PaginaNotas::BitBtn55Click);
    connect(ui->BitBtn79, &QPushButton::clicked, this, &PaginaNotas::BitBtn79Click);
    connect(ui->BitBtn57, &QPushButton::clicked, this, &PaginaNotas::BitBtn57Click);
    connect(ui->BitBtn70, &QPushButton::clicked, this, &PaginaNotas::BitBtn70Click);
    connect(ui->BitBtn42, &QPushButton::clicked, this, &PaginaNotas::BitBtn42Click);
    connect(ui->BitBtn76, &QPushButton::clicked, this, &PaginaNotas::BitBtn76Click);
    connect(ui->Edit24, &QLineEdit::textChanged, this, &PaginaNotas::Edit24Change);
    connect(pagamento_, &QButtonGroup::idClicked, this, &PaginaNotas::rgPagNClick);
    connect(forma_, &QButtonGroup::idClicked, this, &PaginaNotas::RadioGroup20Click);
    connect(ui->JvDBGrid19, &QTableView::clicked, this, &PaginaNotas::JvDBGrid19CellClick);
    for (gui::MoneyEdit *e : {ui->JvValidateEdit4, ui->JvValidateEdit8, ui->JvValidateEdit9})
        connect(e, &QLineEdit::textChanged, this, &PaginaNotas::divideChange);
    ui->Memo4->setProperty("largura", larguraObs);
    // The cut sets the text and so raises textChanged again; the second run finds 150 characters
    // or fewer and stops. A pasted text of 180 characters keeps its first 150.
    connect(ui->Memo4, &QPlainTextEdit::textChanged, this, [this] {
        if (ui->Memo4->toPlainText().size() > larguraObs)
            ui->Memo4->setPlainText(ui->Memo4->toPlainText().left(larguraObs));
    });
    // idClicked comes only from a user's click, so the initial state of the account and cheque
    // fields is set by hand.
    rgPagNClick();
    atualiza();
}

// Defined here because unique_ptr needs the complete Ui::PaginaNotas to delete it.
PaginaNotas::~PaginaNotas() = default;

void PaginaNotas::atualiza()
{
    for (db::Query *q : {&itens_, &notas_, &acumuladas_})
        abre(*q);
    // Selected rows are only positions, and after the rereading a position may hold another bill.
    ui->JvDBGrid19->clearSelection();
}

// The check box is read at each entry, so a change between nickname and name shows the next time
// the field is entered.
void PaginaNotas::nEmpresaEnter()
{
    abre(empresas_);
    encheMantendo(*ui->nEmpresa, [this](QComboBox &c) {
        Funcoes::encheCombo(c, empresas_, ui->CheckBox22->isChecked() ? QStringLiteral("apelido") : QStringLiteral("nome"),
                            QStringLiteral("1"));
    });
}

void PaginaNotas::rgPagNClick()
{
    // Ids follow the order given to grupo: Pix (1), cheque (2) and deposit (3) use an account,
    // cash (0) and accumulated (4) do not. Only the cheque has a number.
    const int p = pagamento_->checkedId();
    ui->cbContaN->setEnabled(p == 1 || p == 2 || p == 3);
    ui->Edit31->setEnabled(p == 2);
}

// The item is stored at once, before the bill is registered; a refusal leaves the fields as typed,
// to be corrected.
void PaginaNotas::BitBtn53Click()
{
    ItemNota item{ui->SpinEdit5->value(), ui->valorRN->value(), escolhido(*ui->ComboRN)};
    const auto r = incluiItemNota(conn_, sessao_, idNota_, item);
    if (!r) {
        prompt().message(r.mensagem());
        return;
    }
    // The id returned is used for the next item too, which keeps the items on one bill.
    idNota_ = *r;
    itens_.setParam(QStringLiteral("id"), idNota_);
    abre(itens_);
    // Added to whatever the field holds, not summed again from the items: 3 units of 10,00 raise a
    // total of 50,00 to 80,00.
    ui->valorNota->setValue(ui->valorNota->value() + item.valor * item.quantidade);
    ui->valorRN->setValue(Money());
}

void PaginaNotas::BitBtn69Click()
{
    if (!itens_.isActive() || itens_.isEmpty())
        return;
    // Worked out first, while the item is still the query's current row.
    const Money item = itens_.field(QStringLiteral("valor")).asMoney() * itens_.field(QStringLiteral("quantidade")).asInt();
    const auto r = excluiItemNota(conn_, sessao_, idNota_, itens_.field(QStringLiteral("id")).asInt());
    if (!r) {
        prompt().message(r.mensagem());
    } else {
        // The total goes down only if the item was really removed.
        ui->valorNota->setValue(ui->valorNota->value() - item);
        idNota_ = *r;
    }
    // Done after a refusal too, so the grid shows what is stored.
    itens_.setParam(QStringLiteral("id"), idNota_);
    abre(itens_);
}

void PaginaNotas::BitBtn56Click()
{
    // The button's tag marks a registration under way. A click handled before this one has
    // finished, as an event loop inside a message could allow, ends here and does not register the
    // bill twice.
    if (ui->BitBtn56->property("tag").toInt() == 1)
        return;
    ui->BitBtn56->setProperty("tag", 1);
    struct Libera {
        QPushButton *b;
        // Runs on every way out, early returns and exceptions included, so the button cannot stay
        // locked.
        ~Libera() { b->setProperty("tag", 0); }
    } libera{ui->BitBtn56};
    if (!Funcoes::textosGravaveis(*ui->Edit32->parentWidget()))
        return;

    // Indexed by the payment radio's id, so it must keep the order of pagamento_: id 3,
    // rbDepositoN, gives pagamento::transferencia.
    static const QString letras[] = {pagamento::dinheiro, pagamento::pix, pagamento::cheque, pagamento::transferencia,
                                     pagamento::acumula};
    CadastroNota n;
    n.idNota = idNota_;
    // checkedId is -1 with nothing checked; the first choice is taken then.
    n.tipoNota = std::max(0, tipoNota_->checkedId());
    n.idEmpresa = escolhido(*ui->nEmpresa);
    n.pagamento = letras[std::max(0, pagamento_->checkedId())];
    n.idConta = escolhido(*ui->cbContaN);
    n.numeroCheque = ui->Edit31->text();
    n.data = dataDe(*ui->dataNota);
    n.valor = ui->valorNota->value();
    n.nDoc = ui->Edit32->text();
    n.obs = ui->Memo4->toPlainText();
    const auto r = cadastraNota(conn_, sessao_, n);
    if (!r) {
        prompt().message(r.mensagem());
        return;
    }
    if (!r.aviso().isEmpty())
        prompt().message(r.aviso()); // found stored after the link fell
    abre(notas_);
    abre(acumuladas_);
    idNota_ = 0; // registered: 'Nova Nota' leaves it as it is
    novaNota();
}

void PaginaNotas::BitBtn55Click()
{
    novaNota();
}

// Type, payment, account and cheque number stay as chosen for the next bill. An idNota_ other than
// 0 is handed to descartaNota, which is why BitBtn56Click zeroes it first.
void PaginaNotas::novaNota()
{
    (void)descartaNota(conn_, sessao_, idNota_); // never refused
    ui->nEmpresa->setCurrentIndex(-1);
    ui->nEmpresa->setEditText(QString());
    ui->Edit32->clear();
    ui->dataNota->setDate(QDate::currentDate());
    ui->valorNota->setValue(Money());
    ui->Memo4->clear();
    idNota_ = 0;
    itens_.setParam(QStringLiteral("id"), 0);
    abre(itens_);
}

void PaginaNotas::Edit24Change(const QString &texto)
{
    if (texto.isEmpty() || !notas_.isActive())
        return;
    // Stops at the first number that begins with the text: "12" finds 120 if that row comes before
    // 12. Without a match the current row stays.
    for (int i = 0; i < notas_.recordCount(); ++i)
        if (notas_.fieldAt(i, QStringLiteral("nDoc")).asString().startsWith(texto, Qt::CaseSensitive)) {
            notas_.moveTo(i);
            ui->JvDBGrid5->selectRow(i);
            return;
        }
}

void PaginaNotas::BitBtn57Click()
{
    // In the order of filtro_'s radios: company, value, date.
    static const char *const parametros[] = {"nome", "valor", "data"};
    notas_.close();
    // All three are opened again first, so a new filter replaces the last one. An empty text or no
    // radio checked lists everything.
    for (const char *p : parametros)
        notas_.setParam(QLatin1String(p), QStringLiteral("%%"));
    const QString texto = ui->Edit25->text();
    if (!texto.isEmpty() && filtro_->checkedId() >= 0)
        notas_.setParam(QLatin1String(parametros[filtro_->checkedId()]), db::likeContains(texto));
    notas_.open();
}

void PaginaNotas::BitBtn70Click()
{
    if (!notas_.isActive() || notas_.isEmpty())
        return;
    if (!prompt().confirm(QStringLiteral("Você deseja excluir a Nota de ") + notas_.field(QStringLiteral("nome")).asString() +
                          QStringLiteral("?")))
        return;
    if (const auto r = excluiNota(conn_, sessao_, notas_.field(QStringLiteral("id")).asInt()); !r)
        prompt().message(r.mensagem());
    // Read again whatever the outcome, as a refused bill may have changed elsewhere.
    notas_.refresh();
}

// Deletes the query's current row alone, however many rows are selected; the selection counts only
// for the sum and the settlement.
void PaginaNotas::BitBtn76Click()
{
    if (!acumuladas_.isActive() || acumuladas_.isEmpty())
        return;
    if (!prompt().confirm(QStringLiteral("Você deseja excluir a Nota de ") + acumuladas_.field(QStringLiteral("nome")).asString() +
                          QStringLiteral("?")))
        return;
    if (const auto r = excluiNotaAcumulada(conn_, sessao_, acumuladas_.field(QStringLiteral("id")).asInt()); !r)
        prompt().message(r.mensagem());
    acumuladas_.refresh();
}

FormaQuitacao PaginaNotas::forma() const
{
    static const FormaQuitacao formas[] = {FormaQuitacao::Dinheiro, FormaQuitacao::Cheque, FormaQuitacao::Deposito,
                                           FormaQuitacao::Dividir};
    // With nothing checked the form counts as cash.
    return formas[std::max(0, forma_->checkedId())];
}

void PaginaNotas::JvDBGrid19CellClick()
{
    // Summed from zero at each click, replacing the amount shown: rows of 100,00 and 50,00 give
    // 150,00. Grid rows and query rows share their numbers.
    Money soma;
    for (const QModelIndex &i : ui->JvDBGrid19->selectionModel()->selectedRows())
        soma += acumuladas_.fieldAt(i.row(), QStringLiteral("valor")).asMoney();
    ui->JvValidateEdit10->setValue(soma);
    RadioGroup20Click();
}

void PaginaNotas::RadioGroup20Click()
{
    if (forma() == FormaQuitacao::Dividir)
        divideChange();
    else
        ui->JvValidateEdit11->setValue(Money());
}

// Connected to the three parts of the split, so the remainder follows each keystroke; only the
// amounts are filled in, as nothing is stored here.
void PaginaNotas::divideChange()
{
    if (forma() != FormaQuitacao::Dividir)
        return;
    Quitacao q;
    q.valor = ui->JvValidateEdit10->value();
    q.dinheiro = ui->JvValidateEdit4->value();
    q.cheque = ui->JvValidateEdit8->value();
    q.deposito = ui->JvValidateEdit9->value();
    ui->JvValidateEdit11->setValue(restoADividir(q));
}

void PaginaNotas::BitBtn42Click()
{
    Quitacao q;
    for (const QModelIndex &i : ui->JvDBGrid19->selectionModel()->selectedRows())
        q.ids.push_back(acumuladas_.fieldAt(i.row(), QStringLiteral("id")).asInt());
    q.data = dataDe(*ui->JvDateEdit5);
    q.valor = ui->JvValidateEdit10->value();
    q.forma = forma();
    q.idConta = escolhido(*ui->ComboBox15);
    q.numeroCheque = ui->Edit33->text();
    // For the other forms the parts and the deposit's account keep the defaults of Quitacao.
    if (q.forma == FormaQuitacao::Dividir) {
        q.dinheiro = ui->JvValidateEdit4->value();
        q.cheque = ui->JvValidateEdit8->value();
        q.deposito = ui->JvValidateEdit9->value();
        q.idContaDeposito = escolhido(*ui->ComboBox9);
    }
    const auto r = quitaNotas(conn_, sessao_, q);
    if (!r) {
        prompt().message(r.mensagem());
        // This refusal means the rows on screen are out of date, so they are read again and the
        // selection is dropped. After any other the selection stays, for another try.
        if (r.mensagem() == textoListaAlterada())
            atualiza();
        return;
    }
    if (!r.aviso().isEmpty())
        prompt().message(r.aviso()); // found stored after the link fell
    atualiza();
}

} // namespace qrv::cashbook
