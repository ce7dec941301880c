#pragma once
// Counting the checked items of a check list: a QListWidget whose items are
// checkable (Qt::ItemIsUserCheckable).
class QListWidget;

namespace Funcoes {

// The items whose check mark is set (Qt::Checked).
int contaMarcados(const QListWidget &lista);

} // namespace Funcoes
