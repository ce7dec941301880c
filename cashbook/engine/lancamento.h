#pragma once
// The cash postings of the cash book's actions, inside their transaction.
#include "core/money.h"
#include "db/connection.h"

#include <QDate>
#include <QString>

namespace qrv::cashbook {

// Posts `valor` ("D" out, "C" in) from `data` on; a posting that reaches no
// balance row fails the action as a database error would.
void lancaNoCaixa(db::Connection &c, const QString &codStr, const QString &tipo, Money valor, const QDate &data);

// Why a cash posting on `data` would be refused (the server's today), or empty.
QString recusaDataNoCaixa(db::Connection &c, const QDate &data);

} // namespace qrv::cashbook
