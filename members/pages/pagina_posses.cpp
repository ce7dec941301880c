/*
 * Shows a member's possessions, livestock, properties and crops in four grids and sends additions,
 * cell edits and deletions to the engine, reading the affected lists again afterwards. carrega
 * sets the member and fills all the grids from one read; later changes refill just the grids they
 * touch. The crops and part of the totals hang on the current row of the property grid, so the
 * properties have to be filled before them. While enche writes cells, enchendo_ is set and the
 * grid signals are ignored, so code that refills the properties must refresh the crops itself.
 */
#include "members/pages/pagina_posses.h"

#include "app/dm/frmDM.h"
#include "app/funcoes/textos_gravaveis.h"
#include "app/funcoes/maiusculas.h"
#include "app/funcoes/protegido.h"
#include "core/prompt.h"
#include "members/pages/campos.h"
#include "ui_pagPosses.h"

#include <QHeaderView>
#include <QRegularExpression>

namespace qrv::members {

using app::DM;

namespace {

// campo is matched against the column names of the query's result and titulo is the header shown.
// The position in the list is the grid's column number, which itemEditado uses to pick out values.
struct Coluna {
    const char *campo;
    const char *titulo;
};

// Each grid: its table, its statement's owner parameter and its columns.
struct DefGrade {
    // Takes one parameter, bound in enche as idProp for the crops and as idSocio for the other
    // tables.
    const char *sql;
    std::vector<Coluna> colunas;
};

// The enum's integer is the index here, in grade and in the questions of excluiSelecionado, so the
// three arrays must keep the order of Tabela's values. Moving a column in a list also means
// changing the col numbers in itemEditado.
const DefGrade &def(Tabela t)
{
    static const DefGrade defs[] = {
        {textoPosses, {{"tipo", "Tipo"}, {"descricao", "Descrição"}, {"quantidade", "Qtde"}}},
        {textoCriacoes, {{"tipo", "Tipo"}, {"quantidade", "Quantidade"}}},
        {textoPropriedades,
         {{"itr", "ITR"}, {"incra", "INCRA"}, {"tipo", "Propriedade"}, {"ha", "Hectares"}, {"matricula", "Matrícula"}}},
        {textoOcupacao, {{"tipo", "Tipo"}, {"ha", "Área (ha)"}, {"safra", "Safra"}}},
    };
    return defs[int(t)];
}

QString primeiroSocio() { return QString::fromUtf8("Primeiro Salve ou selecione o cadastro do Sócio!"); }

// A cell without an item reads as empty text, so callers need no null check of their own.
QString texto(const QTableWidget &g, int row, int col)
{
    const QTableWidgetItem *i = g.item(row, col);
    return i ? i->text() : QString();
}

// Whole numbers only, with spaces around them allowed: " 12 " gives 12, while an empty cell or
// "1,5" gives none, which itemEditado turns into a refusal.
std::optional<std::int64_t> quantidade(const QString &t)
{
    bool ok = false;
    const qlonglong q = t.trimmed().toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(q) : std::nullopt;
}

QString invalido() { return QString::fromUtf8("Valor inválido. Nada foi gravado."); }

// Where each item keeps its row's edition as loaded.
constexpr int kEdicao = Qt::UserRole + 1;

} // namespace

std::optional<std::int64_t> leHectares(const QString &texto)
{
    // One to seven digits, then optionally a comma or point with up to two decimals. "1.234" does
    // not match, so a thousands separator is refused instead of being read as a decimal, and so is
    // a minus sign.
    static const QRegularExpression forma(QStringLiteral("^\\s*(\\d{1,7})(?:[.,](\\d{0,2}))?\\s*$"));
    const auto m = forma.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    // Padding with zeros before cutting to two digits makes "10,5" give "50" and so 1050, the same
    // as "10,50"; "10" and "10," have no decimals and give 1000. Integers keep the hundredths
    // exact.
    const QString frac = (m.captured(2) + QStringLiteral("00")).left(2);
    return m.captured(1).toLongLong() * 100 + frac.toLongLong();
}

PaginaPosses::PaginaPosses(QWidget *parent) : QWidget(parent), ui(new Ui::PaginaPosses)
{
    ui->setupUi(this);
    for (QComboBox *c : {ui->cbTipoPosse, ui->cbTipoCriacao, ui->cbTipoArea}) {
        app::emMaiusculas(c->lineEdit());
        // No entry is preselected, so a type has to be chosen or typed.
        c->setCurrentIndex(-1);
    }
    ui->cbTipoPosse->lineEdit()->setMaxLength(25);
    ui->cbTipoCriacao->lineEdit()->setMaxLength(25);
    ui->cbTipoArea->lineEdit()->setMaxLength(20);
    for (QLineEdit *e : {ui->edDescrPosse, ui->edITR, ui->edIncra, ui->edMImovel})
        app::emMaiusculas(e);
    for (Tabela t : {Tabela::Posses, Tabela::Criacoes, Tabela::Propriedades, Tabela::Culturas}) {
        QTableWidget *g = grade(t);
        QStringList titulos;
        for (const Coluna &c : def(t).colunas)
            titulos << QString::fromUtf8(c.titulo);
        g->setColumnCount(int(titulos.size()));
        g->setHorizontalHeaderLabels(titulos);
        g->verticalHeader()->hide();
        // An edit is written as soon as the cell changes; there is no save button. The check of
        // enchendo_ keeps the cells written by enche from being taken for edits and stored again.
        connect(g, &QTableWidget::itemChanged, this, [this, t](QTableWidgetItem *i) {
            if (!enchendo_)
                app::protegido([&] { itemEditado(t, i); });
        });
    }
    // Moving along the columns of the same property reads nothing; a new row brings that
    // property's crops and totals.
    connect(ui->DBGrid8, &QTableWidget::currentCellChanged, this, [this](int row, int, int antes) {
        if (!enchendo_ && row != antes)
            app::protegido([&] { dtsPropriedadesDataChange(); });
    });
    connect(ui->BitBtn8, &QPushButton::clicked, this, [this] { app::protegido([&] { BitBtn8Click(); }); });
    connect(ui->BitBtn9, &QPushButton::clicked, this, [this] { app::protegido([&] { BitBtn9Click(); }); });
    connect(ui->BitBtn12, &QPushButton::clicked, this, [this] { app::protegido([&] { BitBtn12Click(); }); });
    connect(ui->BitBtn10, &QPushButton::clicked, this, [this] { app::protegido([&] { BitBtn10Click(); }); });
    const std::pair<QPushButton *, Tabela> exclusoes[] = {{ui->BitBtn13, Tabela::Posses},
                                                          {ui->BitBtn14, Tabela::Criacoes},
                                                          {ui->BitBtn15, Tabela::Propriedades},
                                                          {ui->BitBtn16, Tabela::Culturas}};
    // The init capture copies t for each button, because the structured binding is gone once the
    // constructor returns.
    for (const auto &[b, t] : exclusoes)
        connect(b, &QPushButton::clicked, this, [this, t = t] { app::protegido([&] { excluiSelecionado(t); }); });
}

PaginaPosses::~PaginaPosses() { delete ui; }

QTableWidget *PaginaPosses::grade(Tabela t) const
{
    QTableWidget *g[] = {ui->JvDBGrid13, ui->JvDBGrid14, ui->DBGrid8, ui->DBGrid9};
    return g[int(t)];
}

// The row's id sits in the data of its cells, and column 0 is the one asked. 0 means no current
// row, and callers take it as nothing selected.
std::uint64_t PaginaPosses::idAtual(Tabela t) const
{
    const QTableWidget *g = grade(t);
    const QTableWidgetItem *i = g->currentRow() >= 0 ? g->item(g->currentRow(), 0) : nullptr;
    return i ? i->data(Qt::UserRole).toULongLong() : 0;
}

void PaginaPosses::enche(Tabela t)
{
    const bool cultura = t == Tabela::Culturas;
    // The crops belong to the property now current, not to the member, so the property grid must
    // already hold its new rows when this runs.
    const std::uint64_t dono = cultura ? idAtual(Tabela::Propriedades) : idSocio_;
    enche(t, DM->Socios.select(QString::fromUtf8(def(t).sql),
                               {{cultura ? QStringLiteral("idProp") : QStringLiteral("idSocio"), dono}}));
}

// Shows rows already read, finding the id, the edition and each column by name, so the statement
// may return its columns in any order. A column missing from the result leaves its cells empty.
void PaginaPosses::enche(Tabela t, const db::ResultSet &r)
{
    QTableWidget *g = grade(t);
    // Taken before the rows are replaced, so the user stays at the same place in the list after a
    // reload.
    const int linhaAntes = g->currentRow();
    // From here to the end of the method neither itemChanged nor currentCellChanged has any effect
    // on the page. The selection made below therefore doesn't load the crops; the callers do that.
    enchendo_ = true;
    g->clearContents();
    g->setRowCount(int(r.rows.size()));
    const auto &cols = def(t).colunas;
    for (int row = 0; row < int(r.rows.size()); ++row) {
        std::uint64_t id = 0;
        unsigned edicao = 0;
        for (std::size_t k = 0; k < r.columns.size(); ++k) {
            if (r.columns[k].name == QLatin1String("id"))
                id = r.rows[std::size_t(row)][k].toULongLong();
            else if (r.columns[k].name == QLatin1String("edicao"))
                edicao = r.rows[std::size_t(row)][k].toUInt();
        }
        for (int c = 0; c < int(cols.size()); ++c) {
            QString v;
            for (std::size_t k = 0; k < r.columns.size(); ++k)
                if (r.columns[k].name == QLatin1String(cols[std::size_t(c)].campo))
                    v = r.rows[std::size_t(row)][k].toString();
            // Areas are rewritten in the one format of textoHectares; text that leHectares can't
            // read is shown as it came.
            if (QLatin1String(cols[std::size_t(c)].campo) == QLatin1String("ha"))
                v = leHectares(v) ? textoHectares(*leHectares(v)) : v;
            auto *item = new QTableWidgetItem(v);
            // Each cell carries the id and edition of its row, so itemEditado can work from
            // whichever cell was changed.
            item->setData(Qt::UserRole, QVariant::fromValue(id));
            item->setData(kEdicao, edicao);
            g->setItem(row, c, item);
        }
    }
    // The old row is kept within the new list: with row 4 current and four rows left after a
    // deletion, row 3 is chosen. A grid with no current row before (-1) gets row 0.
    if (g->rowCount() > 0)
        g->setCurrentCell(std::clamp(linhaAntes, 0, g->rowCount() - 1), 0);
    enchendo_ = false;
}

void PaginaPosses::carrega(std::uint64_t idSocio)
{
    idSocio_ = idSocio;
    // Every list in one trip, the crops of the property that will be
    // current; a member not stored yet owns nothing, without asking.
    const FichaPosses f =
        idSocio == 0 ? FichaPosses{} : lePosses(DM->Socios, idSocio, std::max(0, ui->DBGrid8->currentRow()));
    carregaPosses(&f.posses);
    carregaCriacoes(&f.criacoes);
    carregaPropriedades(&f);
}

void PaginaPosses::carregaPosses(const db::ResultSet *lidas)
{
    ui->cbTipoPosse->setEditText(QString());
    ui->edDescrPosse->clear();
    ui->seQtdePosse->setValue(0);
    // Rows handed in are shown without a query; a null pointer makes enche read the list again, as
    // after an addition.
    lidas ? enche(Tabela::Posses, *lidas) : enche(Tabela::Posses);
}

void PaginaPosses::carregaCriacoes(const db::ResultSet *lidas)
{
    ui->cbTipoCriacao->setEditText(QString());
    ui->seQtdeCriacao->setValue(0);
    lidas ? enche(Tabela::Criacoes, *lidas) : enche(Tabela::Criacoes);
}

void PaginaPosses::carregaPropriedades(const FichaPosses *lida)
{
    for (QLabel *p : {ui->Panel35, ui->Panel36, ui->Panel37, ui->Panel44})
        p->clear();
    for (QLineEdit *e : {ui->edITR, ui->edIncra, ui->edMImovel})
        e->clear();
    ui->edHAProp->setText(textoHectares(0));
    ui->rgTipoProp0->setChecked(true);
    ui->cbTipoArea->setEditText(QString());
    ui->edHAOcup->setText(textoHectares(0));
    // Without rows in hand the properties are read first and then the crops and totals, since both
    // ask for the property that enche has just made current.
    if (!lida) {
        enche(Tabela::Propriedades);
        dtsPropriedadesDataChange();
        return;
    }
    enche(Tabela::Propriedades, lida->propriedades);
    // Read for the property expected current; another one (the list changed
    // in between) reads its own.
    if (idAtual(Tabela::Propriedades) != lida->propriedade)
        return dtsPropriedadesDataChange();
    enche(Tabela::Culturas, lida->culturas);
    mostraTotais(lida->totais);
}

void PaginaPosses::dtsPropriedadesDataChange()
{
    enche(Tabela::Culturas);
    totalizaCulturas();
}

void PaginaPosses::totalizaCulturas()
{
    mostraTotais(members::totalizaCulturas(DM->Socios, idSocio_, idAtual(Tabela::Propriedades)));
}

void PaginaPosses::mostraTotais(const Totais &t)
{
    ui->Panel35->setText(t.propriedades);
    ui->Panel36->setText(t.geral);
    ui->Panel37->setText(t.safra);
    ui->Panel44->setText(t.safrinha);
}

// The inputs are emptied by carregaPosses only after a successful addition; a refusal shows its
// message and leaves what was typed for correction. BitBtn9Click works the same way.
void PaginaPosses::BitBtn8Click()
{
    if (!Funcoes::textosGravaveis(*ui->edDescrPosse->parentWidget()))
        return;
    const auto r = incluiPosse(DM->Socios, DM->sessao(), idSocio_,
                               {ui->cbTipoPosse->currentText(), ui->edDescrPosse->text(), ui->seQtdePosse->value()});
    if (!r)
        return prompt().message(r.mensagem());
    carregaPosses();
}

void PaginaPosses::BitBtn9Click()
{
    if (!Funcoes::textosGravaveis(*ui->cbTipoCriacao->parentWidget()))
        return;
    const auto r = incluiCriacao(DM->Socios, DM->sessao(), idSocio_, {ui->cbTipoCriacao->currentText(), ui->seQtdeCriacao->value()});
    if (!r)
        return prompt().message(r.mensagem());
    carregaCriacoes();
}

void PaginaPosses::BitBtn12Click()
{
    if (idSocio_ == 0)
        return prompt().message(primeiroSocio());
    if (!Funcoes::textosGravaveis(*ui->edITR->parentWidget()))
        return;
    // The area is parsed before the engine is called, so text that isn't an area stops here and
    // nothing is stored.
    const auto ha = leHectares(ui->edHAProp->text());
    if (!ha)
        return prompt().message(invalido());
    const auto r = incluiPropriedade(DM->Socios, DM->sessao(), idSocio_,
                                     {ui->edITR->text(), ui->edIncra->text(),
                                      tipoPropriedade(grupo(*this, QStringLiteral("rgTipoProp"), 3).marcado()),
                                      ui->edMImovel->text(), *ha});
    if (!r)
        return prompt().message(r.mensagem());
    carregaPropriedades();
}

void PaginaPosses::BitBtn10Click()
{
    const std::uint64_t prop = idAtual(Tabela::Propriedades);
    if (prop == 0)
        return prompt().message(QStringLiteral("Primeiro cadastre uma Propriedade!"));
    if (!Funcoes::textoGravavel(QStringLiteral("Tipo da Área"), ui->cbTipoArea->currentText()))
        return;
    const auto ha = leHectares(ui->edHAOcup->text());
    if (!ha)
        return prompt().message(invalido());
    const auto r = incluiCultura(DM->Socios, DM->sessao(), prop,
                                 {ui->cbTipoArea->currentText(), *ha, grupo(*this, QStringLiteral("RadioGroup38"), 2).marcado()});
    // After a refusal the properties are read again too, so the page shows what is stored now;
    // this also empties the inputs of both forms.
    if (!r) {
        prompt().message(r.mensagem());
        return carregaPropriedades();
    }
    // Only the crop's inputs are reset. The property grid isn't refilled, so the same property
    // stays current and further crops can be added to it.
    ui->cbTipoArea->setEditText(QString());
    ui->edHAOcup->setText(textoHectares(0));
    dtsPropriedadesDataChange();
}

void PaginaPosses::excluiSelecionado(Tabela t)
{
    QTableWidget *g = grade(t);
    // Read before the question is asked, so the deletion goes to the row that was selected at the
    // click.
    const std::uint64_t id = idAtual(t);
    if (id == 0)
        return;
    const QString tipo = texto(*g, g->currentRow(), t == Tabela::Propriedades ? 0 : 0);
    static const char *const perguntas[] = {"Você deseja excluir a posse %1?", "Você deseja excluir a criação %1?",
                                            "Você deseja excluir a propriedade ITR %1 e todas suas culturas?",
                                            "Você deseja excluir a área %1?"};
    const bool sim = prompt().confirm(QString::fromUtf8(perguntas[int(t)]).arg(tipo));
    if (sim)
        if (const auto r = exclui(DM->Socios, DM->sessao(), t, id); !r)
            prompt().message(r.mensagem());
    // The list is read again after a yes even when the deletion was refused. For properties the
    // crops and totals must follow, because enche doesn't signal the new current row.
    switch (t) {
    case Tabela::Posses: if (sim) enche(t); break;
    case Tabela::Criacoes: if (sim) enche(t); break;
    case Tabela::Propriedades:
        if (sim)
            enche(t);
        dtsPropriedadesDataChange();
        break;
    case Tabela::Culturas:
        if (sim)
            enche(t);
        totalizaCulturas();
        break;
    }
}

// Stores the whole row, not just the changed cell: the texts come from the grid, the id and
// edition from the item. These are taken first because enche deletes the items, and item must not
// be used after it.
void PaginaPosses::itemEditado(Tabela t, QTableWidgetItem *item)
{
    QTableWidget *g = grade(t);
    const int row = item->row();
    const std::uint64_t id = item->data(Qt::UserRole).toULongLong();
    const unsigned edicao = item->data(kEdicao).toUInt();
    auto col = [&](int c) { return texto(*g, row, c); };
    // Starts as a refusal and is replaced only when the row's numbers can be read. A crop with
    // "10,5" and "1" is sent as 1050 and 1, while "abc" as the area leaves the refusal standing.
    Resultado<> r = recusa(invalido());
    switch (t) {
    case Tabela::Posses:
        if (const auto q = quantidade(col(2)))
            r = alteraPosse(DM->Socios, DM->sessao(), id, {col(0), col(1), *q, edicao});
        break;
    case Tabela::Criacoes:
        if (const auto q = quantidade(col(1)))
            r = alteraCriacao(DM->Socios, DM->sessao(), id, {col(0), *q, edicao});
        break;
    case Tabela::Propriedades:
        if (const auto ha = leHectares(col(3)))
            r = alteraPropriedade(DM->Socios, DM->sessao(), id, {col(0), col(1), col(2), col(4), *ha, edicao});
        break;
    case Tabela::Culturas:
        if (const auto ha = leHectares(col(1)))
            if (const auto s = quantidade(col(2)))
                r = alteraCultura(DM->Socios, DM->sessao(), id, {col(0), *ha, int(*s), edicao});
        break;
    }
    if (!r)
        prompt().message(r.mensagem());
    // Done after success and refusal alike: the first brings the row's new edition for the next
    // edit, the second puts the stored values back over the rejected text.
    enche(t);
    if (t == Tabela::Propriedades || t == Tabela::Culturas)
        totalizaCulturas();
}

} // namespace qrv::members
