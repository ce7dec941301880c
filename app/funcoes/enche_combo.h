#pragma once
// Filling a combo box from the rows of a query.
#include "db/dataset.h"

class QComboBox;

namespace Funcoes {

// One item per row, in the rows' order: the text of field `campo` (as it
// stands, untrimmed), with the row's `id` as an int in the item's data
// (combo.itemData(i).toInt()). Rows whose text is blank, and rows whose field
// `status` reads `statusPulado`, are left out. The status is compared as text:
// a Boolean reads "True" or "False", an integer "0", "1" and so on; pass a
// value that matches no row to keep them all. The combo's items are replaced;
// the data set is left after its last row.
void encheCombo(QComboBox &combo, qrv::db::DataSet &dados, const QString &campo, const QString &statusPulado);

} // namespace Funcoes
