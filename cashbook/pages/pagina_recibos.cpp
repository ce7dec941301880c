/*
 * Issues, lists, reprints and deletes receipts, with one class for both sides: lado_ picks the
 * queries, letters and labels, and the income page uses the expense page's form under other object
 * names. Items stay in itens_ until BitBtn30Click hands them to emiteRecibo; the entry is then
 * cleared and the receipt printed. The lists reload when their tables are reported as changed, and
 * dtsRecibosDataChange shows the detail of the current row. During an issue that detail waits
 * until the printing is over, so that it can use the items already read.
 */
#include "cashbook/pages/pagina_recibos.h"

#include "app/funcoes/acompanha.h"
#include "app/funcoes/enche_combo.h"
#include "app/funcoes/enche_contas.h"
#include "app/funcoes/impressao_recibo.h"
#include "app/funcoes/protegido.h"
#include "app/funcoes/textos_gravaveis.h"
#include "app/funcoes/valor_edits.h"
#include "cashbook/engine/baixas.h"
#include "cashbook/engine/cadastros.h"
#include "cashbook/engine/impressao.h"
#include "cashbook/engine/listas.h"
#include "cashbook/engine/numeracao.h"
#include "cashbook/engine/plano_contas.h"
#include "cashbook/pages/campos.h"
#include "cashbook/pages/dialogo_motivo.h"
#include "cashbook/pages/impressao_guardado.h"
#include "cashbook/pages/relatorio_recibo.h"
#include "core/prompt.h"
#include "db/dataset_model.h"
#include "db/params.h"
#include "gui/money_edit.h"
#include "ui_frmRecibos.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTimer>
#include <utility>

namespace qrv::cashbook {

namespace {

// The income page's control names, in the order of the expense page's.
const std::pair<const char *, const char *> nomesEntrada[] = {
    {"rgTipoRS", "rgTipoRE"},     {"cbNomeRS", "cbNomeRE"},     {"CheckBox10", "CheckBox12"}, {"dataRS", "DataRE"},
    {"ComboBox4", "ComboBox5"},   {"SpinEdit3", "SpinEdit4"},   {"valorUnRS", "valorUnRE"},   {"cbEmpresaS", "cbEmpresaE"},
    {"BitBtn29", "BitBtn36"},     {"JvDBGrid6", "JvDBGrid16"},  {"DBEdit5", "DBEdit6"},       {"BitBtn41", "BitBtn37"},
    {"vTotalRS", "vTotalRE"},     {"CheckBox11", "CheckBox13"}, {"rgPagRS", "rgPagRE"},       {"cbContaS", "cbContaE"},
    {"BitBtn30", "BitBtn39"},     {"BitBtn33", "BitBtn38"},     {"Edit14", "Edit19"},         {"RadioGroup15", "RadioGroup19"},
    {"Edit15", "Edit20"},         {"BitBtn34", "BitBtn40"},     {"PageControl13", "PageControl14"},
    {"JvDBGrid7", "JvDBGrid17"},  {"Memo5", "Memo6"},           {"JvDBGrid22", "JvDBGrid23"}, {"Memo1", "Memo2"},
    {"BitBtn31", "BitBtn67"},     {"BitBtn32", "BitBtn68"},
};

// The payment radios' letters, by side.
const QString *letrasPagamento(Lado lado)
{
    // Indexed by the ids of pagamento_, so both tables must keep the order in which the
    // constructor adds the radios.
    static const QString saida[] = {pagamento::dinheiro, pagamento::pix, pagamento::cheque, pagamento::transferencia,
                                    pagamento::acumula};
    // Differs only in the last position: id 4, labelled 'Boleto' on the income page, gives boleto
    // where the expense page has acumula.
    static const QString entrada[] = {pagamento::dinheiro, pagamento::pix, pagamento::cheque, pagamento::transferencia,
                                      pagamento::boleto};
    return lado == Lado::Saida ? saida : entrada;
}

// Indexed by the ids of tipo_: 0 person, 1 socio, 2 company.
const QString letrasParte[] = {parte::pessoa, parte::socio, parte::empresa};

// The grid's 'Informação Adicional' takes no more than its column holds.
class EditorLimitado : public QStyledItemDelegate {
public:
    EditorLimitado(int largura, QObject *parent) : QStyledItemDelegate(parent), largura_(largura) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        QWidget *w = QStyledItemDelegate::createEditor(parent, o, i);
        // The default editor for text is a QLineEdit; an editor of another kind is returned
        // unchanged.
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setMaxLength(largura_);
        return w;
    }

private:
    int largura_;
};

QString moeda(const db::Field &f)
{
    return f.asMoney().toDisplay();
}

} // namespace

// The order of the steps matters: radios get their ids before anything reads them, parameters are
// bound before a query opens, and the models are set before ligaControles. The last two calls
// bring the entry to its starting state.
PaginaRecibos::PaginaRecibos(Lado lado, db::Connection &conn, const app::Sessao &sessao, QWidget *parent)
    : QWidget(parent), lado_(lado), conn_(conn), sessao_(sessao), ui(std::make_unique<Ui::TfRecibos>()),
      rubricas_(conn, lado == Lado::Saida ? QStringLiteral("qryContasSaida") : QStringLiteral("qryContasEntrada"), sqlPlano(lado)),
      lista_(conn, lado == Lado::Saida ? QStringLiteral("qryRecibosS") : QStringLiteral("qryRecibosE"), sqlRecibos(lado)),
      excluidos_(conn, QStringLiteral("qryHistoricoDelete"), sqlHistoricoDelete())
{
    ui->setupUi(this);
    // Default hooks for printing and for asking the reason; the methods below go through them and
    // never call the printer or the dialog directly.
    imprimeTexto = [](QStringList &linhas) { Funcoes::Imprimir(linhas); };
    imprimeRelatorio = [this](const QString &relatorio, const TextosRelatorio &t, bool duasVias, const QByteArray &logo) {
        mostraRecibo(preparaRecibo(relatorio, t, duasVias, logo), QStringLiteral("Recibo"), this);
    };
    pedeMotivo = [this](const QString &pergunta) { return DialogoMotivo::pergunta(this, pergunta); };
    // Until the other page's check box is supplied, it counts as unticked.
    duasViasDoOutroLado = [] { return false; };

    tipo_ = new QButtonGroup(this);
    pagamento_ = new QButtonGroup(this);
    filtro_ = new QButtonGroup(this);
    // Ids count from 0 in each group, as they serve as indexes into the letter tables and as the
    // filter's cases.
    int i = 0;
    for (QRadioButton *b : {ui->rbPessoaRS, ui->rbSocioRS, ui->rbEmpresaRS})
        tipo_->addButton(b, i++);
    i = 0;
    for (QRadioButton *b : {ui->rbDinheiroRS, ui->rbPixRS, ui->rbChequeRS, ui->rbTransfRS, ui->rbAcumulaRS})
        pagamento_->addButton(b, i++);
    i = 0;
    for (QRadioButton *b : {ui->rbNome15, ui->rbValor15, ui->rbData15})
        filtro_->addButton(b, i++);
    ui->rbPessoaRS->setChecked(true);
    ui->rbDinheiroRS->setChecked(true);
    ui->rbNome15->setChecked(true);
    // The cheque number exists only on the expense side. The last payment radio stays in place and
    // changes its label, matching the tables in letrasPagamento.
    if (lado_ == Lado::Entrada) {
        ui->rbAcumulaRS->setText(QStringLiteral("Boleto"));
        ui->Label10->setText(QStringLiteral("Conta destino"));
        ui->Label11->hide();
        ui->edNumeroS->hide();
        renomeia();
    }
    ui->cbNomeRS->lineEdit()->setMaxLength(50);
    ui->cbEmpresaS->lineEdit()->setMaxLength(50);
    ui->JvDBGrid6->setColumnCount(4);
    ui->JvDBGrid6->setHorizontalHeaderLabels({QStringLiteral("Qtd"), QStringLiteral("Rubrica"),
                                              QStringLiteral("Informação Adicional"), QStringLiteral("Valor")});
    ui->JvDBGrid6->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->JvDBGrid6->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid does not take ownership of a delegate, so it is made the delegate's parent. The
    // limit of 50 is the same as in ligaControles and in the check before issuing.
    ui->JvDBGrid6->setItemDelegateForColumn(2, new EditorLimitado(50, ui->JvDBGrid6));

    const db::Params uniao{{QStringLiteral("codStr"), sessao_.codStr}};
    rubricas_.params() = uniao;
    lista_.params() = uniao;
    excluidos_.params() = uniao;
    // Added after the assignment above, which replaces the whole set of parameters.
    excluidos_.setParam(QStringLiteral("tipo"), tipoHistorico(lado_)).setParam(QStringLiteral("tipo2"), letraDoLado(lado_));

    modeloLista_ = new db::DataSetModel(lista_, this);
    modeloLista_->setColumns({{QStringLiteral("nRecibo"), QStringLiteral("Nº Recibo"), {}},
                              {QStringLiteral("extenso"), QStringLiteral("Nome"), {}},
                              {QStringLiteral("data"), QStringLiteral("Data"), [](const db::Field &f) { return f.asDate().toString(QStringLiteral("dd/MM/yyyy")); }},
                              {QStringLiteral("valor"), QStringLiteral("Valor"), moeda}});
    ui->JvDBGrid7->setModel(modeloLista_);
    modeloExcluidos_ = new db::DataSetModel(excluidos_, this);
    modeloExcluidos_->setColumns({{QStringLiteral("nRecibo"), QStringLiteral("Recibo"), {}},
                                  {QStringLiteral("data"), QStringLiteral("Exclusão"), {}},
                                  {QStringLiteral("motivo"), QStringLiteral("Motivo exclusão"), {}},
                                  {QStringLiteral("valor"), QStringLiteral("Valor"), moeda},
                                  {QStringLiteral("extenso"), QStringLiteral("Nome"), {}}});
    ui->JvDBGrid22->setModel(modeloExcluidos_);
    for (QTableView *g : {ui->JvDBGrid7, ui->JvDBGrid22}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    // Only part of a long list is read at first, which is why Edit14Change may have to read on.
    lista_.setPagina(kPaginaRecibos);
    excluidos_.setPagina(kPaginaRecibos);
    // Must follow setModel: that call creates the selection model connected there.
    ligaControles();
    // The lists follow every stored receipt and deletion, read when the page
    // is shown; the first time too. A receipt issued or settled changes only
    // the active list; a deletion writes its history row too.
    (new Funcoes::Acompanha(*this, conn_, {QStringLiteral("Recibos")}, [this] {
        lista_.isActive() ? lista_.refresh() : lista_.open();
        dtsRecibosDataChange();
    }))->marca();
    (new Funcoes::Acompanha(*this, conn_, {QStringLiteral("HistoricoDelete")}, [this] {
        excluidos_.isActive() ? excluidos_.refresh() : excluidos_.open();
    }))->marca();
    // Prepares the first entry just as the button does: empty fields, the rubric list and the next
    // number.
    BitBtn33Click();
    // Checking a radio in code does not emit idClicked, so the fields are enabled here.
    rgPagRSClick();
}

PaginaRecibos::~PaginaRecibos() = default;

// Only the object names change; ui->BitBtn29 still reaches the button now called BitBtn36, so the
// rest of the class uses the expense names on both sides. A name with no object is skipped. No
// income name occurs among the expense names, so a renamed control is not found again by a later
// pair.
void PaginaRecibos::renomeia()
{
    for (const auto &[saida, entrada] : nomesEntrada)
        if (QObject *o = findChild<QObject *>(QLatin1String(saida)))
            o->setObjectName(QLatin1String(entrada));
}

void PaginaRecibos::ligaControles()
{
    connect(ui->BitBtn29, &QPushButton::clicked, this, &PaginaRecibos::BitBtn29Click);
    connect(ui->valorUnRS, &gui::MoneyEdit::confirmado, this, &PaginaRecibos::BitBtn29Click);
    connect(ui->BitBtn41, &QPushButton::clicked, this, &PaginaRecibos::BitBtn41Click);
    connect(ui->BitBtn30, &QPushButton::clicked, this, &PaginaRecibos::BitBtn30Click);
    connect(ui->BitBtn33, &QPushButton::clicked, this, &PaginaRecibos::BitBtn33Click);
    connect(ui->BitBtn31, &QPushButton::clicked, this, &PaginaRecibos::BitBtn31Click);
    connect(ui->BitBtn32, &QPushButton::clicked, this, &PaginaRecibos::BitBtn32Click);
    connect(ui->BitBtn34, &QPushButton::clicked, this, &PaginaRecibos::BitBtn34Click);
    connect(pagamento_, &QButtonGroup::idClicked, this, &PaginaRecibos::rgPagRSClick);
    connect(ui->Edit14, &QLineEdit::textChanged, this, &PaginaRecibos::Edit14Change);
    connect(ui->PageControl13, &QTabWidget::currentChanged, this, &PaginaRecibos::PageControl13Change);
    connect(&lista_, &db::DataSet::changed, this, [this] { dtsRecibosDataChange(); });
    // Grid and query follow each other: a row chosen in the grid moves the query, and a move of
    // the query selects the row. It does not go round in circles, as selecting the row that is
    // already current emits no change.
    connect(ui->JvDBGrid7->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) { if (atual.isValid()) lista_.moveTo(atual.row()); });
    connect(modeloLista_, &db::DataSetModel::currentRowChanged, this, [this](int linha) {
        ui->JvDBGrid7->selectRow(linha);
    });
    new AoEntrar(ui->cbNomeRS, [this] { cbNomeRSEnter(); });
    new AoEntrar(ui->cbEmpresaS, [this] { cbEmpresaSEnter(); });
    new AoEntrar(ui->cbContaS, [this] { cbContaSEnter(); });
    new AoClicar(ui->vTotalRS, [] {
        prompt().message(QStringLiteral("Esse valor é calculado automaticamente. Por favor, inclua as rúbricas."));
    });
    if (lado_ == Lado::Saida)
        Funcoes::ligaValorUnRS(*ui->valorUnRS);
    else
        Funcoes::ligaValorUnRE(*ui->valorUnRS);
    // The extra text and the accounting note of the selected item.
    connect(ui->JvDBGrid6, &QTableWidget::cellChanged, this, [this](int linha, int coluna) {
        // Only column 2 can be edited. Grid row and position in itens_ are the same, and
        // mostraItens blocks this signal while it fills the cells.
        if (coluna == 2 && linha >= 0 && std::size_t(linha) < itens_.size())
            itens_[std::size_t(linha)].adicional = ui->JvDBGrid6->item(linha, coluna)->text().left(50);
    });
    // Without a current row the index is -1 and the field is emptied.
    connect(ui->JvDBGrid6, &QTableWidget::currentCellChanged, this, [this](int linha) {
        const QSignalBlocker b(ui->DBEdit5);
        ui->DBEdit5->setText(linha >= 0 && std::size_t(linha) < itens_.size() ? itens_[std::size_t(linha)].dContabil : QString());
    });
    connect(ui->DBEdit5, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int linha = ui->JvDBGrid6->currentRow();
        // Each keystroke goes straight into the selected item, so there is no separate step to
        // save the note.
        if (linha >= 0 && std::size_t(linha) < itens_.size())
            itens_[std::size_t(linha)].dContabil = t.toUpper();
    });
}

bool PaginaRecibos::duasVias() const
{
    return ui->CheckBox11->isChecked();
}

bool PaginaRecibos::apelido() const
{
    return ui->CheckBox10->isChecked();
}

QString PaginaRecibos::letraPagamento() const
{
    const int i = pagamento_->checkedId();
    // checkedId is -1 with nothing checked, which would read before the start of the table; the
    // letter is then empty.
    return i < 0 ? QString() : letrasPagamento(lado_)[i];
}

QString PaginaRecibos::letraParte() const
{
    const int i = tipo_->checkedId();
    // Unlike the payment, a missing choice has a default here: a person.
    return i < 0 ? parte::pessoa : letrasParte[i];
}

void PaginaRecibos::rgPagRSClick()
{
    const QString p = letraPagamento();
    // On the income page a cheque enables the account too, though BitBtn30Click does not pass it
    // on.
    ui->cbContaS->setEnabled(pagamentoUsaConta(lado_, p) || (lado_ == Lado::Entrada && p == pagamento::cheque));
    ui->edNumeroS->setEnabled(lado_ == Lado::Saida && p == pagamento::cheque);
}

// Reads the names afresh at each call, with a query that lives only as long as the method. The
// kind of party picks the SQL and the status given to encheCombo.
void PaginaRecibos::encheNomes(QComboBox &combo, bool apelido, const QString &qual)
{
    QString sql = sqlPessoasConsulta(), status = QStringLiteral("1");
    if (qual == parte::socio) {
        sql = sqlSociosConsulta();
        status = QStringLiteral("X");
    } else if (qual == parte::empresa) {
        sql = sqlEmpresasConsulta();
    }
    db::Query q(conn_, QStringLiteral("qryConsulta"), sql);
    q.setParam(QStringLiteral("codStr"), sessao_.codStr).setParam(QStringLiteral("apelido"), QStringLiteral("%%"));
    // Only the query of this kind is given a `nome` parameter.
    if (qual == parte::socio)
        q.setParam(QStringLiteral("nome"), QStringLiteral("%%"));
    q.open();
    campos::encheMantendo(combo, [&](QComboBox &c) {
        Funcoes::encheCombo(c, q, apelido ? QStringLiteral("apelido") : QStringLiteral("nome"), status);
    });
}

void PaginaRecibos::cbNomeRSEnter()
{
    encheNomes(*ui->cbNomeRS, ui->CheckBox10->isChecked(), letraParte());
}

void PaginaRecibos::cbEmpresaSEnter()
{
    // The expense page's check box decides on both pages.
    const bool porApelido = lado_ == Lado::Entrada && apelidoDaSaida ? apelidoDaSaida() : apelido();
    // An income page that was not given the hook uses its own check box.
    encheNomes(*ui->cbEmpresaS, porApelido, parte::empresa);
}

void PaginaRecibos::cbContaSEnter()
{
    campos::encheMantendo(*ui->cbContaS, [this](QComboBox &c) { Funcoes::encheContas(c, conn_, sessao_.codStr); });
}

// Redraws the whole grid from itens_, which is the only source: row i is itens_[i]. Every change
// to the vector must be followed by this call, or rows and items no longer match.
void PaginaRecibos::mostraItens()
{
    // Without the block, each setItem would raise cellChanged and write back into itens_.
    const QSignalBlocker b(ui->JvDBGrid6);
    ui->JvDBGrid6->setRowCount(int(itens_.size()));
    for (int i = 0; i < int(itens_.size()); ++i) {
        const ItemRecibo &it = itens_[std::size_t(i)];
        const QString textos[] = {QString::number(it.quantidade), it.descricao, it.adicional, it.valor.toDisplay()};
        for (int c = 0; c < 4; ++c) {
            auto *cel = new QTableWidgetItem(textos[c]);
            // The extra text is the only column typed in the grid; the others are fixed when the
            // item is added.
            if (c != 2)
                cel->setFlags(cel->flags() & ~Qt::ItemIsEditable);
            ui->JvDBGrid6->setItem(i, c, cel);
        }
    }
    // The total always comes from the items and is never typed.
    ui->vTotalRS->setValue(totalItens(itens_));
}

void PaginaRecibos::BitBtn29Click()
{
    ItemRecibo item;
    item.quantidade = ui->SpinEdit3->value();
    item.valor = ui->valorUnRS->value();
    item.idRubrica = ui->ComboBox4->currentIndex() < 0 ? 0 : ui->ComboBox4->currentData().toInt();
    item.descricao = ui->ComboBox4->currentText();
    // The combo is editable, and its index can stay on an entry after the text was changed. The id
    // counts only if both agree: with "Alfa" chosen and "Alfa 2" typed, the item gets 0.
    item.idEmpresa = ui->cbEmpresaS->currentIndex() >= 0 && ui->cbEmpresaS->itemText(ui->cbEmpresaS->currentIndex()) == ui->cbEmpresaS->currentText()
                         ? ui->cbEmpresaS->currentData().toInt()
                         : 0;
    // Checked before it joins the list; on a refusal the fields stay as typed.
    if (auto ok = confereItem(item); !ok) {
        prompt().message(ok.mensagem());
        return;
    }
    itens_.push_back(item);
    mostraItens();
    // Makes the new item current, so that an accounting note typed next goes to it.
    ui->JvDBGrid6->setCurrentCell(int(itens_.size()) - 1, 0);
    // Quantity and rubric stay for the next item; only value and company are cleared.
    ui->valorUnRS->setValue(Money());
    ui->cbEmpresaS->setCurrentIndex(-1);
    ui->cbEmpresaS->setEditText(QString());
}

// Items live in memory until the receipt is issued, so removing one touches no table.
void PaginaRecibos::BitBtn41Click()
{
    const int linha = ui->JvDBGrid6->currentRow();
    if (linha < 0 || std::size_t(linha) >= itens_.size())
        return;
    itens_.erase(itens_.begin() + linha);
    mostraItens();
}

// Party type, payment and rubric stay as chosen. mostraItens comes after the clearing, so grid and
// total follow the empty list.
void PaginaRecibos::limpaEntrada()
{
    ui->cbNomeRS->setCurrentIndex(-1);
    ui->cbNomeRS->setEditText(QString());
    ui->cbContaS->setCurrentIndex(-1);
    ui->edNumeroS->clear();
    ui->dataRS->setDate(QDate::currentDate());
    ui->SpinEdit3->setValue(1);
    itens_.clear();
    mostraItens();
}

void PaginaRecibos::BitBtn33Click()
{
    limpaEntrada();
    rubricas_.isActive() ? rubricas_.refresh() : rubricas_.open();
    // Remembered before the combo is refilled. If the rubric no longer exists, findData gives -1
    // and nothing is selected.
    const int rubrica = ui->ComboBox4->currentData().toInt();
    Funcoes::encheCombo(*ui->ComboBox4, rubricas_, QStringLiteral("conta"), QStringLiteral("1"));
    ui->ComboBox4->setCurrentIndex(ui->ComboBox4->findData(rubrica));
    // For display only: the number is not passed to emiteRecibo, which returns the one really
    // used.
    ui->numeroRecibo->setText(reciboSeguinte(conn_, sessao_.codStr, lado_));
}

void PaginaRecibos::mostraSeguinte(const QString &numero) { ui->numeroRecibo->setText(numero); }

void PaginaRecibos::BitBtn30Click()
{
    // A second click handled while the first is still storing or printing ends here; Libera lowers
    // the flag on every way out.
    if (emitindo_)
        return;
    emitindo_ = true;
    struct Libera {
        bool &b;
        ~Libera() { b = false; }
    } libera{emitindo_};

    // Checks both free texts of each item before anything is stored; one refusal stops the whole
    // issue and keeps the entry.
    for (const ItemRecibo &it : itens_)
        if (!Funcoes::textoGravavel(QStringLiteral("Informação Adicional"), it.adicional, 50) ||
            !Funcoes::textoGravavel(QStringLiteral("Obs. Contábil"), it.dContabil, 50))
            return;
    NovoRecibo r;
    r.lado = lado_;
    r.parte = letraParte();
    // Only a name chosen from the list counts.
    const int escolhido = ui->cbNomeRS->currentIndex();
    // As with the item's company, index and text must agree, and a blank entry does not count;
    // otherwise the id is 0.
    const bool daLista = escolhido >= 0 && ui->cbNomeRS->itemText(escolhido) == ui->cbNomeRS->currentText() &&
                         !ui->cbNomeRS->currentText().trimmed().isEmpty();
    r.idNome = daLista ? ui->cbNomeRS->currentData().toInt() : 0;
    r.data = ui->dataRS->date();
    r.pagamento = letraPagamento();
    // A disabled combo may still show the account of an earlier payment choice, so it is read only
    // while enabled.
    r.idConta = ui->cbContaS->isEnabled() && ui->cbContaS->currentIndex() >= 0 ? ui->cbContaS->currentData().toInt() : 0;
    // An income cheque has the field enabled but is stored without an account.
    if (lado_ == Lado::Entrada && r.pagamento == pagamento::cheque)
        r.idConta = 0;
    r.numeroCheque = ui->edNumeroS->text();
    r.itens = itens_;
    // Asks for the printing data together with the storing; imprimeEmitido uses it if it came and
    // reads it otherwise.
    r.comImpressao = true;
    // Kept now, because limpaEntrada empties the combo before the printing.
    const QString nome = ui->cbNomeRS->currentText();
    // The list read again at the commit shows its detail once the receipt
    // is printed, from the items read for the printing.
    detalheAdiado_ = true;
    struct MostraDetalhe {
        PaginaRecibos &p;
        ~MostraDetalhe()
        {
            // Must be lowered first, or dtsRecibosDataChange would only note the request again and
            // show nothing.
            p.detalheAdiado_ = false;
            // Runs only if a detail was asked for meanwhile. An exception leaving a destructor
            // ends the program, so the call goes through app::protegido.
            if (std::exchange(p.detalhePendente_, false))
                app::protegido([&] { p.dtsRecibosDataChange(); });
        }
    } detalhe{*this};
    const auto feito = emiteRecibo(conn_, sessao_, r);
    if (!feito) {
        // Another workstation may have used the number shown. The entry stays filled in for
        // another try.
        ui->numeroRecibo->setText(reciboSeguinte(conn_, sessao_.codStr, lado_));
        prompt().message(feito.mensagem());
        return;
    }
    // The lists follow the stored receipt by themselves (also one found
    // stored after the link fell).
    if (!feito.aviso().isEmpty())
        prompt().message(feito.aviso());
    // Stored: the entry is cleared before printing, so nothing can be issued
    // twice; the next number is the one the counter kept.
    const int idNome = r.idNome;
    limpaEntrada();
    ui->numeroRecibo->setText(feito->seguinte);
    // If this asks for the row's detail, the request is still held back by detalheAdiado_.
    lista_.first();
    imprimeDepoisDeSalvar(*feito, nome, idNome);
}

void PaginaRecibos::imprimeDepoisDeSalvar(const ReciboEmitido &feito, const QString &nome, int idNome)
{
    imprimeEmitido(feito, nome, idNome, letraDoLado(lado_), duasVias());
}

// The stored data is read once and serves every attempt at printing. Data that came with the issue
// is used only if the type is this page's own.
void PaginaRecibos::imprimeEmitido(const ReciboEmitido &feito, const QString &nome, int idNome, const QString &tipo, bool duasVias)
{
    // The receipt, the union's row and the items as its block read them,
    // or in one trip; once for every reprint the printer may need.
    const ReciboParaImprimir lido = feito.impressao && tipo == letraDoLado(lado_)
                                        ? *feito.impressao
                                        : leReciboParaImprimir(conn_, sessao_, feito.id, tipo);
    // Kept for dtsRecibosDataChange, which can then show this receipt's detail without another
    // query.
    itensImpressos_ = {feito.id, tipo, lido.itens};
    const QString impresso = nome + (lido.recibo ? lido.recibo->documento : QString());
    // The first attempt prints the number as issued, later ones the plain nRecibo. If the
    // receipt's row was not read, today's date is printed and the name goes without a document.
    imprimeComNovaTentativa(feito.numero, [&](bool primeira) {
        imprimeGuardado(sessao_, {imprimeTexto, imprimeRelatorio},
                        aImprimir(duasVias, primeira ? feito.numero : QString::number(feito.nRecibo), feito.id, feito.total,
                                  lido.recibo ? lido.recibo->data : QDate::currentDate(), impresso, idNome, tipo),
                        lido.cfg, lido.itens);
    });
}

ReciboAImprimir PaginaRecibos::aImprimir(bool duasVias, const QString &nRecibo, int idRecibo, Money valor, const QDate &data,
                                         const QString &nome, int idNome, const QString &tipo) const
{
    const bool saida = lado_ == Lado::Saida;
    // segundaVia is given the expense page's box first and the income page's second, whichever
    // page this is. this-> is needed because the parameter duasVias hides the method.
    const bool segunda = segundaVia(tipo, saida ? this->duasVias() : duasViasDoOutroLado(), saida ? duasViasDoOutroLado() : this->duasVias());
    return {lado_, nRecibo, idRecibo, valor, data, nome, idNome, tipo, duasVias, segunda};
}

// Passes the connection, as nothing has been read beforehand; the reprint of a listed receipt
// comes this way.
void PaginaRecibos::imprimeRecibo(bool duasVias, const QString &nRecibo, int idRecibo, Money valor, const QDate &data,
                                  const QString &nome, int idNome, const QString &tipo)
{
    imprimeGuardado(conn_, sessao_, {imprimeTexto, imprimeRelatorio},
                    aImprimir(duasVias, nRecibo, idRecibo, valor, data, nome, idNome, tipo));
}

void PaginaRecibos::atualizaListas()
{
    lista_.isActive() ? lista_.refresh() : lista_.open();
    excluidos_.isActive() ? excluidos_.refresh() : excluidos_.open();
    dtsRecibosDataChange();
}

void PaginaRecibos::atualizaExcluidos()
{
    // A list not opened yet needs nothing: its first opening reads the current rows.
    if (excluidos_.isActive())
        excluidos_.refresh();
}

void PaginaRecibos::dtsRecibosDataChange()
{
    // During an issue only the fact that a detail was asked for is kept, so several requests end
    // in a single reading.
    if (detalheAdiado_) {
        detalhePendente_ = true;
        return;
    }
    // Emptied before the test, so an empty list does not keep the detail of a receipt no longer
    // shown.
    ui->Memo5->clear();
    ui->Memo1->clear();
    if (!lista_.isActive() || lista_.isEmpty())
        return;
    const int id = lista_.field(QStringLiteral("id")).asInt();
    const QString tipo = lista_.field(QStringLiteral("tipo")).asString();
    // Items just printed are used again if both id and type match; otherwise they are read. An id
    // of 0 always goes to the reading.
    const auto itens = id != 0 && id == itensImpressos_.id && tipo == itensImpressos_.tipo ? itensImpressos_.itens
                                                                                        : itensRecibo(conn_, id, tipo);
    ui->Memo5->setPlainText(linhasDetalhe(itens).join(QLatin1Char('\n')));
    ui->Memo1->setPlainText(linhaPagamento(lista_.field(QStringLiteral("pagamento")).asString()));
}

void PaginaRecibos::Edit14Change(const QString &texto)
{
    if (texto.isEmpty() || !lista_.isActive())
        return;
    auto localiza = [&] {
        // Looks only through the rows read so far and takes the first number that begins with the
        // text.
        for (int i = 0; i < lista_.recordCount(); ++i)
            if (lista_.fieldAt(i, QStringLiteral("nRecibo")).asString().startsWith(texto)) {
                lista_.moveTo(i);
                ui->JvDBGrid7->selectRow(i);
                return true;
            }
        return false;
    };
    // Without further rows to read the search is over, and the current row stays.
    if (localiza() || !lista_.temMais())
        return;
    // Beyond the rows read: the list reads on to the receipt, if there is one.
    if (const auto posicao = posicaoDoRecibo(conn_, lista_.sql(), lista_.params(), texto)) {
        // The position counts from 0, so a receipt at 250 needs 251 rows. It is worked out with
        // the list's own SQL and parameters, so an active filter still holds.
        lista_.leAte(*posicao + 1);
        localiza();
    }
}

// Each radio gives a condition and a value. The typed text reaches the query only as the :filtro
// parameter and never as part of the SQL; an empty text brings back the whole list.
void PaginaRecibos::BitBtn34Click()
{
    const QString texto = ui->Edit15->text().trimmed();
    QString condicao;
    db::Value valor;
    switch (filtro_->checkedId()) {
    case 0:
        // The letter in r.nome tells which table holds the name, so the comparison picks the
        // column by it.
        condicao = QStringLiteral(" AND CASE r.nome WHEN 'P' THEN p.nome WHEN 'S' THEN d.nome WHEN 'E' THEN e.nome END LIKE :filtro");
        valor = db::likeContains(texto);
        break;
    case 1: {
        const auto m = Money::parseUserText(texto);
        // An empty text is no error here, as it means no filter. After an invalid one the list
        // stays as it was.
        if (!texto.isEmpty() && !m) {
            prompt().message(QStringLiteral("Informe um valor válido!"));
            return;
        }
        condicao = QStringLiteral(" AND r.valor = :filtro");
        // Zero is taken only for an empty text, and then the value is not bound.
        valor = m.value_or(Money());
        break;
    }
    default: {
        const QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
        if (!texto.isEmpty() && !d.isValid()) {
            prompt().message(QStringLiteral("Informe uma data válida (dd/mm/aaaa)!"));
            return;
        }
        condicao = QStringLiteral(" AND DATE(r.data) = :filtro");
        valor = d;
        break;
    }
    }
    // Starts from the plain SQL each time, so filters replace each other and do not pile up.
    QString sql = sqlRecibos(lado_);
    // The condition begins with AND and goes before the sorting, so sqlRecibos must contain a
    // WHERE clause and the exact text " ORDER BY".
    if (!texto.isEmpty())
        sql.insert(sql.indexOf(QStringLiteral(" ORDER BY")), condicao);
    lista_.setSql(sql);
    // Bound only when the SQL has the parameter.
    if (!texto.isEmpty())
        lista_.setParam(QStringLiteral("filtro"), valor);
    lista_.open();
    dtsRecibosDataChange();
}

void PaginaRecibos::PageControl13Change(int index)
{
    // Reprint and deletion work on the active list, the first tab, so their buttons are disabled
    // on the other.
    const bool ativos = index == 0;
    ui->BitBtn31->setEnabled(ativos);
    ui->BitBtn32->setEnabled(ativos);
    excluidos_.isActive() ? excluidos_.refresh() : excluidos_.open();
}

void PaginaRecibos::BitBtn31Click()
{
    if (!lista_.isActive() || lista_.isEmpty())
        return;
    // Reads the receipt itself, since the list may be behind; if it is gone, nothing is printed.
    const auto g = leRecibo(conn_, sessao_, lista_.field(QStringLiteral("id")).asInt());
    if (!g)
        return;
    // A reprint asks for a single copy. The expense page has one fixed type, while an income
    // receipt keeps the type it was stored with.
    imprimeRecibo(false, QString::number(g->nRecibo), g->id, g->valor, g->data, g->nome, g->idNome,
                  lado_ == Lado::Saida ? tipoRecibo::saida : g->tipo);
    // Recorded after the printing call returns, so an exception in it leaves no record.
    registraReimpressao(conn_, sessao_, lado_, g->nRecibo);
}

void PaginaRecibos::BitBtn32Click()
{
    if (!lista_.isActive() || lista_.isEmpty())
        return;
    const QString numero = lista_.field(QStringLiteral("nRecibo")).asString();
    const auto motivo = pedeMotivo(QStringLiteral("Qual o motivo da exclusão do recibo ") + numero + QStringLiteral("?"));
    // An empty result means the question was cancelled; a reason that fails the text check stops
    // the deletion as well.
    if (!motivo || !Funcoes::textoGravavel(QStringLiteral("Motivo"), *motivo, larguraMotivo))
        return;
    // The lists are not refreshed here: the constructor's Acompanha objects follow both tables the
    // deletion writes to.
    const auto r = excluiRecibo(conn_, sessao_, lado_, lista_.field(QStringLiteral("id")).asInt(), *motivo);
    if (!r)
        prompt().message(r.mensagem());
}

} // namespace qrv::cashbook
