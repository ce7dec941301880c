/*
 * Keeps the registers of persons, companies and bank accounts, each as an editable grid over its
 * own query. The constructor opens the three queries through grade(), which also makes the
 * selected grid row the query's current record. Inserts run in a fixed order: check the texts,
 * call the engine, re-read the query, clear the fields, emit cadastrosMudaram(). Deletions share
 * exclui(), which acts on the current record. An edited cell goes through
 * ModeloCadastro::setData() straight to the engine, and the query is re-read so that the grid
 * shows what is stored.
 */
#include "cashbook/pages/pagina_cadastros.h"

#include "app/funcoes/textos_gravaveis.h"
#include "core/prompt.h"
#include "db/dataset_model.h"
#include "ui_frmCadastros.h"

namespace qrv::cashbook {

namespace {

// A register's grid: cells edited in place are stored by the row's id.
class ModeloCadastro : public db::DataSetModel {
public:
    // The query, connection and session are kept by reference, so they must stay alive for as long
    // as the view can edit.
    ModeloCadastro(db::Query &q, db::Connection &c, const app::Sessao &s, Cadastro cad, QObject *parent)
        : db::DataSetModel(q, parent), q_(q), c_(c), s_(s), cad_(cad)
    {
    }
    // Without this flag the view would open no editor and setData() would not be reached by
    // typing.
    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        return db::DataSetModel::flags(i) | Qt::ItemIsEditable;
    }
    // Stores one cell, found by the row's id and the column's field name. It returns false for
    // other roles, for a text the check rejects and for a refusal by the engine.
    bool setData(const QModelIndex &i, const QVariant &v, int role) override
    {
        if (role != Qt::EditRole || !i.isValid())
            return false;
        // Read by row number, because the edited cell need not lie in the row where the query
        // currently stands.
        const int id = q_.fieldAt(i.row(), QStringLiteral("id")).asInt();
        const QString campo = fieldOfColumn(i.column());
        // Only a positive width is passed on as a limit: 40 stays 40, while 0 becomes -1.
        const int largura = larguraCadastro(cad_, campo);
        if (!Funcoes::textoGravavel(headerData(i.column(), Qt::Horizontal, Qt::DisplayRole).toString(), v.toString(),
                                    largura > 0 ? largura : -1))
            return false;
        const auto r = alteraCadastro(c_, s_, cad_, id, campo, v.toString());
        if (!r)
            prompt().message(r.mensagem());
        // Runs after a refusal too, so the cell falls back to the stored value.
        q_.refresh();
        return bool(r);
    }

private:
    db::Query &q_;
    db::Connection &c_;
    const app::Sessao &s_;
    Cadastro cad_;
};

// A masked edit's text as it is displayed, blanks included.
QString mascarado(const QLineEdit *e)
{
    // QLineEdit::text() strips the mask's blank characters, so a half-typed number would come out
    // shorter and its digits would lose their positions.
    return e->displayText();
}

// An incomplete or impossible date gives an invalid QDate: "05/03/2020" is read as 5 March, while
// "31/02/2020" does not parse.
QDate dataDigitada(const QLineEdit *e)
{
    return QDate::fromString(e->displayText(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

PaginaCadastros::PaginaCadastros(db::Connection &conn, const app::Sessao &sessao, QWidget *parent)
    : QWidget(parent), conn_(conn), sessao_(sessao), ui(std::make_unique<Ui::TfCadastros>()),
      pessoas_(conn, QStringLiteral("qryPessoas"), sqlCadastro(Cadastro::Pessoas)),
      empresas_(conn, QStringLiteral("qryEmpresas"), sqlCadastro(Cadastro::Empresas)),
      contas_(conn, QStringLiteral("qryConta"), sqlCadastro(Cadastro::Contas))
{
    ui->setupUi(this);
    for (QLineEdit *e : {ui->Edit17, ui->Edit18, ui->Edit4, ui->Edit12, ui->numeroConta, ui->banco})
        connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            // setText() sends the cursor to the end, so its place is saved and restored: an "x"
            // typed between A and B leaves the cursor at 2, and it is still at 2 in "AXB".
            // setText() does not emit textEdited, so the handler does not call itself.
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        });
    grade(Cadastro::Pessoas, ui->DBGrid13,
          {{QStringLiteral("nome"), QStringLiteral("Nome")}, {QStringLiteral("abrev"), QStringLiteral("Abreviatura")},
           {QStringLiteral("cpf"), QStringLiteral("CPF")}, {QStringLiteral("nascimento"), QStringLiteral("Nascimento")},
           {QStringLiteral("fone"), QStringLiteral("Fone")}});
    grade(Cadastro::Empresas, ui->DBGrid12,
          {{QStringLiteral("nome"), QStringLiteral("Razão Social")}, {QStringLiteral("abrev"), QStringLiteral("Abreviatura")},
           {QStringLiteral("cnpj"), QStringLiteral("CNPJ")}, {QStringLiteral("fone"), QStringLiteral("Fone")}});
    grade(Cadastro::Contas, ui->DBGrid11,
          {{QStringLiteral("conta"), QStringLiteral("Conta")}, {QStringLiteral("ag"), QStringLiteral("Agência")},
           {QStringLiteral("banco"), QStringLiteral("Banco")}, {QStringLiteral("rubrica"), QStringLiteral("Ref. Contábil")}});
    connect(ui->incPessoa, &QPushButton::clicked, this, &PaginaCadastros::incPessoaClick);
    connect(ui->incEmpresa, &QPushButton::clicked, this, &PaginaCadastros::incEmpresaClick);
    connect(ui->BitBtn22, &QPushButton::clicked, this, &PaginaCadastros::BitBtn22Click);
    connect(ui->BitBtn28, &QPushButton::clicked, this, &PaginaCadastros::BitBtn28Click);
    connect(ui->BitBtn26, &QPushButton::clicked, this, &PaginaCadastros::BitBtn26Click);
    connect(ui->BitBtn23, &QPushButton::clicked, this, &PaginaCadastros::BitBtn23Click);
    connect(ui->MaskEdit1, &QLineEdit::editingFinished, this, &PaginaCadastros::MaskEdit1Exit);
    connect(ui->MaskEdit5, &QLineEdit::editingFinished, this, &PaginaCadastros::MaskEdit5Exit);
}

PaginaCadastros::~PaginaCadastros() = default;

// Whatever is neither Pessoas nor Empresas falls through to the accounts, so a further register
// would need its own branch here.
db::Query &PaginaCadastros::lista(Cadastro c)
{
    return c == Cadastro::Pessoas ? pessoas_ : c == Cadastro::Empresas ? empresas_ : contas_;
}

// Ties a register's query to its grid. The parameter must be set before open(), and the model is a
// child of the page.
void PaginaCadastros::grade(Cadastro c, QTableView *view, std::vector<std::pair<QString, QString>> colunas)
{
    db::Query &q = lista(c);
    q.setParam(QStringLiteral("codStr"), sessao_.codStr);
    q.open();
    auto *m = new ModeloCadastro(q, conn_, sessao_, c, this);
    std::vector<db::DataSetModel::ColumnSpec> specs;
    for (auto &[campo, titulo] : colunas)
        specs.push_back({campo, titulo, {}});
    m->setColumns(std::move(specs));
    view->setModel(m);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Connected only after setModel(), which gives the view a new selection model. Moving the
    // query along with the grid is what lets exclui() delete the row the user sees selected; q
    // refers to a member of the page, so the lambda may keep it.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [&q](const QModelIndex &atual) { if (atual.isValid()) q.moveTo(atual.row()); });
}

void PaginaCadastros::incPessoaClick()
{
    if (!Funcoes::textosGravaveis(*ui->GroupPessoas))
        return;
    // The values are matched by position and several are strings, so two of them swapped would
    // still compile.
    const Pessoa p{ui->Edit17->text(), ui->Edit18->text(), mascarado(ui->MaskEdit1), dataDigitada(ui->JvDateEdit1),
                   mascarado(ui->MaskEdit6), ui->CheckBox14->isChecked()};
    // On a refusal the handler leaves before the fields are cleared, and the user can correct what
    // was typed.
    if (const auto r = incluiPessoa(conn_, sessao_, p); !r) {
        prompt().message(r.mensagem());
        return;
    }
    pessoas_.refresh();
    for (QLineEdit *e : {ui->Edit17, ui->Edit18, ui->MaskEdit1, ui->JvDateEdit1, ui->MaskEdit6})
        e->clear();
    ui->CheckBox14->setChecked(false);
    emit cadastrosMudaram();
}

void PaginaCadastros::incEmpresaClick()
{
    if (!Funcoes::textosGravaveis(*ui->GroupEmpresas))
        return;
    const Empresa e{ui->Edit4->text(), ui->Edit12->text(), mascarado(ui->MaskEdit5), mascarado(ui->MaskEdit7)};
    if (const auto r = incluiEmpresa(conn_, sessao_, e); !r) {
        prompt().message(r.mensagem());
        return;
    }
    // Re-read before the signal goes out, so a listener that reads lista() already finds the new
    // company.
    empresas_.refresh();
    for (QLineEdit *ed : {ui->Edit4, ui->Edit12, ui->MaskEdit5, ui->MaskEdit7})
        ed->clear();
    emit cadastrosMudaram();
}

void PaginaCadastros::BitBtn22Click()
{
    if (!Funcoes::textosGravaveis(*ui->GroupContas))
        return;
    // The account number and the bank were put in capitals while being typed; the branch and the
    // rubric go on as entered.
    const ContaBancaria c{ui->numeroConta->text(), ui->agencia->text(), ui->banco->text(), ui->contaRubrica->text()};
    if (const auto r = incluiConta(conn_, sessao_, c); !r) {
        prompt().message(r.mensagem());
        return;
    }
    contas_.refresh();
    for (QLineEdit *ed : {ui->numeroConta, ui->agencia, ui->banco, ui->contaRubrica})
        ed->clear();
    emit cadastrosMudaram();
}

// Asks, then deletes the current record. campo only chooses the text that names the record in the
// question; the deletion itself goes by id.
void PaginaCadastros::exclui(Cadastro c, const QString &pergunta, const QString &campo)
{
    db::Query &q = lista(c);
    if (q.isEmpty())
        return;
    // For an account whose 'conta' is 123-4, the question ends in "excluir a conta 123-4?".
    if (!prompt().confirm(pergunta + q.field(campo).asString() + QStringLiteral("?")))
        return;
    if (const auto r = excluiCadastro(conn_, sessao_, c, q.field(QStringLiteral("id")).asInt()); !r)
        prompt().message(r.mensagem());
    // The reload and the signal follow a refusal as well, so an outdated row does not stay on the
    // screen.
    q.refresh();
    emit cadastrosMudaram();
}

// The three buttons differ only in register, wording and naming field; an account is named by its
// number, having no 'nome' column in the grid.
void PaginaCadastros::BitBtn28Click() { exclui(Cadastro::Pessoas, QStringLiteral("Você deseja excluir a pessoa "), QStringLiteral("nome")); }
void PaginaCadastros::BitBtn26Click() { exclui(Cadastro::Empresas, QStringLiteral("Você deseja excluir a empresa "), QStringLiteral("nome")); }
void PaginaCadastros::BitBtn23Click() { exclui(Cadastro::Contas, QStringLiteral("Você deseja excluir a conta "), QStringLiteral("conta")); }

// Only a warning: the typed number stays, and incPessoaClick() does not ask for this check.
void PaginaCadastros::MaskEdit1Exit()
{
    if (const QString aviso = avisoCPF(conn_, sessao_, mascarado(ui->MaskEdit1)); !aviso.isEmpty())
        prompt().message(aviso);
}

// The counterpart for companies, which likewise leaves the number in place and does not hold up
// the insert.
void PaginaCadastros::MaskEdit5Exit()
{
    if (const QString aviso = avisoCNPJ(conn_, sessao_, mascarado(ui->MaskEdit5)); !aviso.isEmpty())
        prompt().message(aviso);
}

} // namespace qrv::cashbook
