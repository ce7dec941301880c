#pragma once
// The bank-account combo boxes of the cash book, the agreements and the
// dues page: the union's active accounts.
#include "db/connection.h"

#include <QString>

class QComboBox;

namespace Funcoes {

// Replaces the combo's items with the `conta` texts of the union's active
// accounts, ordered by number, each item carrying the account's id
// (combo.itemData(i).toInt()). Database errors reach the caller.
void encheContas(QComboBox &combo, qrv::db::Connection &c, const QString &codStr);

} // namespace Funcoes
