#pragma once
// Dates as the program shows them ("dd/mm/yyyy"). An empty date edit holds
// the null date, whose text is "30/12/1899"; it stands for "no date".
#include <QDate>
#include <QDateTime>
#include <QString>

namespace qrv {

inline QDate nullDate() { return QDate(1899, 12, 30); }
inline QString nullDateText() { return QStringLiteral("30/12/1899"); }
// An invalid date or the null date.
inline bool isNullDate(const QDate &d) { return !d.isValid() || d == nullDate(); }
// "dd/mm/yyyy"; an invalid date gives the null date's text.
QString dateText(const QDate &d);
// "dd/mm/yyyy hh:mm:ss".
QString dateTimeText(const QDateTime &dt);
// Parses "dd/mm/yyyy"; the null date's text and anything unreadable give an
// invalid date.
QDate parseDateText(const QString &text);

} // namespace qrv
