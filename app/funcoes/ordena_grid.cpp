/*
 * Sorts a data set by the column whose title was clicked and marks that title in bold.
 * ligaOrdenaGrid connects the title row's clicks to ordenaGrid, which maps the column to a field,
 * works out the direction and sets the data set's index fields. The direction is remembered in
 * dynamic properties on the data set itself, so grids sharing it also share the toggle.
 */
#include "app/funcoes/ordena_grid.h"

#include "db/dataset_model.h"

#include <QPainter>
#include <QTableView>

namespace Funcoes {

namespace {

// The name of the sort that ordenaGrid put on a data set ("nome_ASC"), kept
// with the sort fields it stands for: once a form sorts the data set some
// other way, the name no longer applies.
const char *const propNome = "ordenaGrid.indice";
const char *const propCampos = "ordenaGrid.campos";

// Gives the remembered name only while the data set's sort fields still equal those saved with it.
// After a sort made elsewhere it gives an empty text, so the next click starts ascending.
QString indiceAtual(const qrv::db::DataSet &dados)
{
    if (dados.property(propCampos).toString() != dados.indexFieldNames())
        return QString();
    return dados.property(propNome).toString();
}

} // namespace

TitulosGrade::TitulosGrade(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    // A header created on its own is not clickable by default and would not emit sectionClicked.
    setSectionsClickable(true);
}

void TitulosGrade::setTituloNegrito(int coluna)
{
    // Both the column losing the bold and the one gaining it are announced to the base class,
    // after negrito_ has changed so that sizes asked for then are already right. A value of -1
    // stands for no column and is skipped.
    const int antes = negrito_;
    negrito_ = coluna;
    for (int c : {antes, coluna})
        if (c >= 0)
            headerDataChanged(orientation(), c, c);
    viewport()->update();
}

void TitulosGrade::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (logicalIndex == negrito_) {
        QFont negrito = painter->font();
        negrito.setBold(true);
        painter->setFont(negrito);
    }
    QHeaderView::paintSection(painter, rect, logicalIndex);
}

// Bold text is wider, so the base class's width is increased by the difference between the two
// widths of the title; otherwise a column sized to its contents could cut it.
QSize TitulosGrade::sectionSizeFromContents(int logicalIndex) const
{
    QSize tamanho = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (logicalIndex == negrito_ && model()) {
        const QString titulo = model()->headerData(logicalIndex, orientation()).toString();
        QFont negrito = font();
        negrito.setBold(true);
        tamanho.rwidth() += QFontMetrics(negrito).horizontalAdvance(titulo) - fontMetrics().horizontalAdvance(titulo);
    }
    return tamanho;
}

void ordenaGrid(QTableView &grade, qrv::db::DataSet &dados, int coluna)
{
    // A grid with no model or with another kind of model yields an empty field name, and the click
    // is ignored before anything changes.
    const auto *modelo = qobject_cast<const qrv::db::DataSetModel *>(grade.model());
    const QString campo = modelo ? modelo->fieldOfColumn(coluna) : QString();
    if (campo.isEmpty() || !dados.hasField(campo))
        return;
    auto *titulos = qobject_cast<TitulosGrade *>(grade.horizontalHeader());
    if (titulos)
        titulos->setTituloNegrito(-1);

    // Only a current ascending sort on this same field turns descending. Clicks on `nome` give
    // "nome_ASC", then "nome_DESC" with sort fields "nome:D", then "nome_ASC" again.
    const bool descendente = indiceAtual(dados) == campo + QLatin1String("_ASC");
    const QString nome = campo + (descendente ? QLatin1String("_DESC") : QLatin1String("_ASC"));
    const QString campos = descendente ? campo + QLatin1String(":D") : campo;
    dados.setIndexFieldNames(campos);
    // The two properties must be written together with the sort fields, since indiceAtual trusts
    // the name only when the fields match.
    dados.setProperty(propNome, nome);
    dados.setProperty(propCampos, campos);

    if (titulos)
        titulos->setTituloNegrito(coluna);
    dados.first();
}

void ligaOrdenaGrid(QTableView &grade, qrv::db::DataSet &dados)
{
    auto *titulos = qobject_cast<TitulosGrade *>(grade.horizontalHeader());
    if (titulos) {
        // A second link left in place would sort twice per click, ascending and at once
        // descending. This drops every connection of the signal that has the grid as receiver, not
        // just the one made below.
        QObject::disconnect(titulos, &QHeaderView::sectionClicked, &grade, nullptr);
    } else {
        titulos = new TitulosGrade(&grade);
        grade.setHorizontalHeader(titulos);
    }
    // The grid is the connection's context, so the link ends with it; the lambda holds plain
    // references and keeps neither object alive.
    QObject::connect(titulos, &QHeaderView::sectionClicked, &grade,
                     [&grade, &dados](int coluna) { ordenaGrid(grade, dados, coluna); });
}

} // namespace Funcoes
