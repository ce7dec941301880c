#pragma once
// Sorting a grid by a click on a column's title. The grid is a QTableView
// whose model is a db::DataSetModel over the data set; the rows already
// fetched are reordered on the workstation, no statement is sent. The sorted
// column's title is bold.
//
// A form wires it once, right after building the grid and before sizing its
// columns:
//
//   Funcoes::ligaOrdenaGrid(*ui->gridSocios, *DM->query("qryConsulta"));
//
// which gives the grid a title row that can show a bold title and sends each
// title click to ordenaGrid. The data set must outlive the grid.
#include "db/dataset.h"

#include <QHeaderView>

class QTableView;

namespace Funcoes {

// The title row of a sortable grid: one title may be bold.
class TitulosGrade : public QHeaderView {
    Q_OBJECT
public:
    explicit TitulosGrade(QWidget *parent = nullptr);

    // The column whose title is bold; -1 when none is.
    int tituloNegrito() const { return negrito_; }
    void setTituloNegrito(int coluna);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    int negrito_ = -1;
};

// The title click of column `coluna`: the first click on a column sorts it
// ascending, each further click on it toggles; a click on another column
// starts that one ascending. Every title becomes normal, the clicked one bold
// (when the grid's title row is a TitulosGrade), and the first row becomes
// current. A column that shows no field of the data set does nothing.
void ordenaGrid(QTableView &grade, qrv::db::DataSet &dados, int coluna);

// Gives the grid a TitulosGrade (when it has none) and sends its title clicks
// to ordenaGrid with `dados`. Calling it again replaces the earlier link.
void ligaOrdenaGrid(QTableView &grade, qrv::db::DataSet &dados);

} // namespace Funcoes
