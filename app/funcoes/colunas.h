#pragma once
// Grid columns that show their values: each column as wide as its title and
// its values, the name column taking the width left over.
class QTableView;

namespace Funcoes {

// Sizes the grid's columns now and whenever its columns change. A grid whose
// columns code has already sized (any column not freely resizable) keeps
// them.
void ajustaColunas(QTableView &grade);

} // namespace Funcoes
