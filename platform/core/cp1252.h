#pragma once
// The database keeps single-byte text (MariaDB's latin1, which is Windows
// code page 1252). Conversion to and from Qt strings happens here only.
#include <QByteArray>
#include <QString>

namespace qrv {

// Characters without a cp1252 byte become '?'.
QByteArray toCp1252(const QString &text);
QString fromCp1252(const QByteArray &bytes);
// True when every character of text has a cp1252 byte.
bool fitsCp1252(const QString &text);

} // namespace qrv
