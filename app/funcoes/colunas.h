#pragma once
// Grid columns that show their values: each column as wide as its title and
// its values, the name column taking the width left over.
class QObject;
class QTableView;

namespace Funcoes {

// Sizes the grid's columns now and whenever its columns change. A grid whose
// columns code has already sized (any column not freely resizable) keeps
// them.
void ajustaColunas(QTableView &grade);

// Sizes the columns of every grid of the program as it is first shown,
// grids made later (sub-pages built on entering, dialogs) included. The
// filter belongs to `dono`.
void ajustaColunasAoMostrar(QObject *dono);

} // namespace Funcoes
