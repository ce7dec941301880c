/*
 * Shows the income and expense charts as two trees run by the same code, with one Lado_ for each
 * side holding its widgets and its query. Handlers receive a Lado and reach that state through
 * de(). Each tree item carries its rubric's id, and selecting it moves the query to the same row,
 * which fills the two edits. Changes go through the engine functions; the query is then refreshed,
 * and the tree is rebuilt when rubrics were added or removed or a change was refused.
 */
#include "cashbook/pages/pagina_plano.h"

#include "app/funcoes/enche_combo.h"
#include "app/funcoes/textos_gravaveis.h"
#include "cashbook/engine/plano_contas.h"
#include "core/prompt.h"
#include "ui_frmPlanoContas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <map>

namespace qrv::cashbook {

// Filled by position in the constructor, so the order of the fields matters. The widgets belong to
// the form; the query belongs to this struct.
struct PaginaPlano::Lado_ {
    Lado lado;
    QTreeWidget *arvore;
    QLineEdit *descricao;
    QLineEdit *contabil;
    db::Query contas;
};

PaginaPlano::PaginaPlano(db::Connection &conn, const app::Sessao &sessao, QWidget *parent)
    : QWidget(parent), conn_(conn), sessao_(sessao), ui(std::make_unique<Ui::TfPlanoContas>())
{
    ui->setupUi(this);
    // The edits are not numbered alike on the two sides: the description is DBEdit2 here and
    // DBEdit3 on the expense side.
    entrada_.reset(new Lado_{Lado::Entrada, ui->tvEntrada, ui->DBEdit2, ui->DBEdit1,
                             db::Query(conn, QStringLiteral("qryContasEntrada"), sqlPlano(Lado::Entrada))});
    saida_.reset(new Lado_{Lado::Saida, ui->tvSaida, ui->DBEdit3, ui->DBEdit4,
                           db::Query(conn, QStringLiteral("qryContasSaida"), sqlPlano(Lado::Saida))});
    for (Lado_ *l : {entrada_.get(), saida_.get()}) {
        l->contas.setParam(QStringLiteral("codStr"), sessao_.codStr);
        l->arvore->installEventFilter(this);
        l->arvore->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Captured by value, since the loop variable is gone when the slots run.
        const Lado lado = l->lado;
        connect(l->arvore, &QTreeWidget::currentItemChanged, this, [this, lado] { mostraSelecionada(lado); });
        // textEdited comes only from typing, so the texts set by mostraSelecionada are not stored
        // back.
        connect(l->descricao, &QLineEdit::textEdited, this, [this, lado] { guardaTexto(lado, true); });
        connect(l->contabil, &QLineEdit::textEdited, this, [this, lado] { guardaTexto(lado, false); });
        atualiza(lado);
    }
    connect(ui->BitBtn65, &QPushButton::clicked, this, &PaginaPlano::BitBtn65Click);
    connect(ui->BitBtn66, &QPushButton::clicked, this, &PaginaPlano::BitBtn66Click);
    connect(ui->Button1, &QPushButton::clicked, this, &PaginaPlano::Button1Click);
    // The hint panel and what it shows: a press on any of them closes it in eventFilter.
    for (QWidget *w : {static_cast<QWidget *>(ui->Panel46), static_cast<QWidget *>(ui->Label223),
                       static_cast<QWidget *>(ui->Label224), static_cast<QWidget *>(ui->Image5)})
        w->installEventFilter(this);
}

// Defined here, where Lado_ and the form are complete types, as their unique_ptr members need.
PaginaPlano::~PaginaPlano() = default;

PaginaPlano::Lado_ &PaginaPlano::de(Lado lado)
{
    return lado == Lado::Entrada ? *entrada_ : *saida_;
}

db::Query &PaginaPlano::contas(Lado lado)
{
    return de(lado).contas;
}

void PaginaPlano::encheRubrica(QComboBox &combo, db::Query &contas)
{
    Funcoes::encheCombo(combo, contas, QStringLiteral("conta"), QStringLiteral("True"));
}

void PaginaPlano::atualiza(Lado lado)
{
    Lado_ &l = de(lado);
    // Taken before the rereading, so the same rubric can be selected again; the root stands in
    // when nothing is selected.
    const int atual = l.arvore->currentItem() ? l.arvore->currentItem()->data(0, Qt::UserRole).toInt() : idRaiz;
    l.contas.isActive() ? l.contas.refresh() : l.contas.open();
    montaArvore(lado, atual);
}

void PaginaPlano::montaArvore(Lado lado, int selecionar)
{
    Lado_ &l = de(lado);
    // Clearing and selecting would run mostraSelecionada halfway through; it is called once at the
    // end instead.
    const QSignalBlocker b(l.arvore);
    l.arvore->clear();
    std::map<int, QTreeWidgetItem *> porId;
    std::vector<std::pair<int, QTreeWidgetItem *>> pais;
    // Two passes: all items are made first and hung on their parents afterwards, so a rubric 7
    // under 3 may come before row 3.
    for (int i = 0; i < l.contas.recordCount(); ++i) {
        auto *item = new QTreeWidgetItem(QStringList{l.contas.fieldAt(i, QStringLiteral("conta")).asString().trimmed()});
        const int id = l.contas.fieldAt(i, QStringLiteral("id")).asInt();
        item->setData(0, Qt::UserRole, id);
        porId[id] = item;
        pais.emplace_back(l.contas.fieldAt(i, QStringLiteral("pai")).asInt(), item);
    }
    for (const auto &[pai, item] : pais) {
        const auto p = porId.find(pai);
        // A rubric whose parent is not in the list, or that names itself as parent, goes to the
        // top level; otherwise it would not be shown at all.
        if (p != porId.end() && p->second != item)
            p->second->addChild(item);
        else
            l.arvore->addTopLevelItem(item);
    }
    if (const auto s = porId.find(selecionar); s != porId.end()) {
        l.arvore->setCurrentItem(s->second);
        for (QTreeWidgetItem *p = s->second->parent(); p; p = p->parent())
            p->setExpanded(true);
    } else if (l.arvore->topLevelItemCount() > 0) {
        // The wanted rubric is gone, for instance deleted elsewhere.
        l.arvore->setCurrentItem(l.arvore->topLevelItem(0));
    }
    if (l.arvore->topLevelItemCount() > 0)
        l.arvore->topLevelItem(0)->setExpanded(true);
    mostraSelecionada(lado);
}

void PaginaPlano::mostraSelecionada(Lado lado)
{
    Lado_ &l = de(lado);
    const int id = l.arvore->currentItem() ? l.arvore->currentItem()->data(0, Qt::UserRole).toInt() : 0;
    // locate also moves the query's current row, which users of contas() share.
    if (id && l.contas.locate(QStringLiteral("id"), id)) {
        l.descricao->setText(l.contas.field(QStringLiteral("descricao")).asString());
        l.contabil->setText(l.contas.field(QStringLiteral("contabil")).asString());
    } else {
        l.descricao->clear();
        l.contabil->clear();
    }
}

// Runs at each keystroke, so every accepted change of the text is stored at once.
void PaginaPlano::guardaTexto(Lado lado, bool descricao)
{
    Lado_ &l = de(lado);
    if (!l.arvore->currentItem())
        return;
    const int id = l.arvore->currentItem()->data(0, Qt::UserRole).toInt();
    if (!(descricao ? Funcoes::textoGravavel(QStringLiteral("Rubrica Selecionada"), l.descricao->text())
                    : Funcoes::textoGravavel(QStringLiteral("Referência Contábil"), l.contabil->text())))
        return;
    const auto r = descricao ? alteraDescricao(conn_, sessao_, lado, id, l.descricao->text())
                             : alteraContabil(conn_, sessao_, lado, id, l.contabil->text());
    if (!r) {
        prompt().message(r.mensagem());
        // A rubric deleted on another workstation leaves the tree.
        l.contas.refresh();
        // The rebuild also puts the stored texts back into the edits.
        montaArvore(lado, id);
        return;
    }
    l.contas.refresh();
    // The label comes from the reread `conta` column, not from the typed text. The accounting
    // reference does not touch the tree.
    if (descricao && l.contas.locate(QStringLiteral("id"), id))
        l.arvore->currentItem()->setText(0, l.contas.field(QStringLiteral("conta")).asString().trimmed());
}

void PaginaPlano::incluiSubrubrica(Lado lado)
{
    Lado_ &l = de(lado);
    if (!l.arvore->currentItem())
        return;
    const auto r = novaSubrubrica(conn_, sessao_, lado, l.arvore->currentItem()->data(0, Qt::UserRole).toInt());
    if (!r) {
        prompt().message(r.mensagem());
        atualiza(lado);
        return;
    }
    l.contas.refresh();
    // Selects the new rubric, whose id is the result, so the focus on the description lets it be
    // named straight away.
    montaArvore(lado, *r);
    l.descricao->setFocus();
}

void PaginaPlano::exclui(Lado lado)
{
    Lado_ &l = de(lado);
    if (!l.arvore->currentItem())
        return;
    const int id = l.arvore->currentItem()->data(0, Qt::UserRole).toInt();
    // The root cannot be deleted. locate also puts the query on the rubric, whose description the
    // question shows.
    if (id == idRaiz || !l.contas.locate(QStringLiteral("id"), id))
        return;
    if (!prompt().confirm(perguntaExcluiRubrica(lado, l.contas.field(QStringLiteral("descricao")).asString())))
        return;
    // A refusal may come without a message; nothing is shown then.
    if (const auto r = excluiRubrica(conn_, sessao_, lado, id); !r && !r.mensagem().isEmpty())
        prompt().message(r.mensagem());
    l.contas.refresh();
    montaArvore(lado, idRaiz);
}

void PaginaPlano::BitBtn65Click() { exclui(Lado::Entrada); }
void PaginaPlano::BitBtn66Click() { exclui(Lado::Saida); }

void PaginaPlano::Button1Click()
{
    ui->Panel46->show();
    ui->Panel46->raise();
}

bool PaginaPlano::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Plus && (o == ui->tvEntrada || o == ui->tvSaida)) {
            incluiSubrubrica(o == ui->tvEntrada ? Lado::Entrada : Lado::Saida);
            // Taken here, or the tree would also use the key to expand the item.
            return true;
        }
    }
    // Presses on the trees pass through; the other watched widgets are the hint's.
    if (e->type() == QEvent::MouseButtonPress && o != ui->tvEntrada && o != ui->tvSaida) {
        ui->Panel46->hide();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

} // namespace qrv::cashbook
