#pragma once
// The date rule of a cash posting, without a connection: the engines check a
// posting's date with it before their action writes anything.
#include <QDate>
#include <QString>

namespace qrv::app {

// Why a posting on `data` would be refused against the server's `hoje` (no
// date, or after today), or an empty text when it is acceptable.
QString recusaDataCaixa(const QDate &data, const QDate &hoje);

} // namespace qrv::app
