/*
 * Turns dates into text and back; an invalid date survives the round trip as 30/12/1899.
 */
#include "core/dates.h"

namespace qrv {

QString dateText(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : nullDateText();
}

QString dateTimeText(const QDateTime &dt)
{
    return dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : nullDateText();
}

QDate parseDateText(const QString &text)
{
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // That text parses as a real date, so it needs its own test.
    return d == nullDate() ? QDate() : d;
}

} // namespace qrv
