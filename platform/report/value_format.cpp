/*
 * Turns field values and aggregates into memo text. formatValue picks a path by the variant's
 * type: dates and times are written directly, while other values go through toMoney into an exact
 * amount in cents and then through formatNumber, which lays that amount out by a picture. A value
 * toMoney can't convert falls back to its plain text. The functions share no state; the decimal
 * separator is taken from the caller's locale and passed down.
 */
#include "report/value_format.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>

namespace qrv::report {

namespace {

bool isPlaceholder(QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); }

// Expects bare digits without a sign. A separator goes in wherever a multiple of three digits
// remains, so "1234567" is split before indexes 1 and 4; the i > 0 test keeps "123" from starting
// with one.
QString groupDigits(const QString &digits, QChar separator)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits.at(i);
    }
    return out;
}

} // namespace

QChar decimalSeparatorOf(const QLocale &locale)
{
    const QString s = locale.decimalPoint();
    return s.isEmpty() ? QLatin1Char('.') : s.at(0);
}

QLocale reportLocale() { return QLocale(QLocale::Portuguese, QLocale::Brazil); }

std::optional<qrv::Money> toMoney(const QVariant &value)
{
    // Money is a custom metatype whose id is no constant, so it can't be a case of the switch
    // below.
    if (value.metaType() == QMetaType::fromType<qrv::Money>())
        return value.value<qrv::Money>();
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // Integers count whole reais, not cents.
        return qrv::Money::fromReais(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return qrv::Money::fromDouble(value.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return qrv::Money::fromDecimalText(value.toString().trimmed());
    default:
        return std::nullopt;
    }
}

QString formatNumber(qrv::Money value, const QString &picture, QChar decimalSeparator)
{
    int first = -1, last = -1;
    for (int i = 0; i < picture.size(); ++i) {
        if (isPlaceholder(picture.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // Without a placeholder the picture is printed as it stands and the value doesn't appear.
    if (first < 0)
        return picture;
    const QString prefix = picture.left(first);
    const QString suffix = picture.mid(last + 1);
    const QString section = picture.mid(first, last - first + 1);

    // In the picture '.' always marks the decimals and ',' asks for grouping, whatever separators
    // are printed in the end.
    const int point = int(section.indexOf(QLatin1Char('.')));
    const QString intPart = point < 0 ? section : section.left(point);
    const QString fracPart = point < 0 ? QString() : section.mid(point + 1);
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const bool grouped = intPart.contains(QLatin1Char(','));
    const int minDec = int(fracPart.count(QLatin1Char('0')));
    const int maxDec = minDec + int(fracPart.count(QLatin1Char('#')));

    // Magnitude in units of 10^-shown, shown = min(maxDec, 2), rounded once
    // from the cents, half away from zero.
    std::int64_t magnitude = value.cents() < 0 ? -value.cents() : value.cents();
    // Money holds cents, so at most two decimals carry information. With picture "0.0", 1.25 gives
    // shown 1 and dropped 10: (125 + 5) / 10 = 13, which scale 10 splits into "1" and "3".
    const int shown = std::min(maxDec, 2);
    std::int64_t dropped = 1;
    for (int i = shown; i < 2; ++i)
        dropped *= 10;
    magnitude = (magnitude + dropped / 2) / dropped;
    std::int64_t scale = 1;
    for (int i = 0; i < shown; ++i)
        scale *= 10;
    QString digits = QString::number(magnitude / scale);
    // With no '0' before the point a zero integer part vanishes: 0.05 in "#.00" prints ",05" with
    // a comma separator.
    if (digits == QLatin1String("0") && minInt == 0)
        digits.clear();
    // Padding comes before grouping, so the added zeros are grouped too: 1234 in "000,000" gives
    // "001.234".
    while (digits.size() < minInt)
        digits.prepend(QLatin1Char('0'));
    // The zero padding keeps 1.05 from losing its place: the remainder 5 becomes "05".
    QString fraction = shown > 0
        ? QStringLiteral("%1").arg(magnitude % scale, shown, 10, QLatin1Char('0'))
        : QString();
    while (fraction.size() < maxDec)
        fraction += QLatin1Char('0');
    // Only decimals asked for by '#' may go: 1.50 in "0.0##" is filled to "500", then cut back to
    // "5", as minDec is 1.
    while (fraction.size() > minDec && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);

    const QChar groupSeparator = decimalSeparator == QLatin1Char(',') ? QLatin1Char('.')
                                                                      : QLatin1Char(',');
    QString number = grouped ? groupDigits(digits, groupSeparator) : digits;
    if (!fraction.isEmpty())
        number += decimalSeparator + fraction;
    // Tests the rounded magnitude, so -0.40 in picture "0" prints "0" and not "-0".
    if (value.cents() < 0 && magnitude != 0)
        number.prepend(QLatin1Char('-'));
    return prefix + number + suffix;
}

QString formatValue(const QVariant &value, const QString &numberFormat,
                    const QString &dateFormat, const QLocale &locale)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QChar separator = decimalSeparatorOf(locale);
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return dateFormat.isEmpty() ? value.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                    : locale.toString(value.toDate(), dateFormat);
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dateFormat.isEmpty())
            return locale.toString(dt, dateFormat);
        return dt.toString(dt.time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy")
                                                    : QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case QMetaType::QTime:
        // Times ignore both format arguments.
        return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
        if (numberFormat.isEmpty()) {
            // Without a picture a double skips toMoney and so isn't rounded to cents: 2.375 keeps
            // its three decimals.
            QString s = QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
            return s.replace(QLatin1Char('.'), separator);
        }
        break;
    default:
        break;
    }
    // Text that reads as a decimal number is formatted too: "12.5" in "0.00" prints "12,50" with a
    // comma separator. Text that doesn't is returned unchanged at the end.
    if (!numberFormat.isEmpty()) {
        if (const auto money = toMoney(value))
            return formatNumber(*money, numberFormat, separator);
    }
    if (value.metaType() == QMetaType::fromType<qrv::Money>())
        return value.value<qrv::Money>().toPlain(separator);
    return value.toString();
}

} // namespace qrv::report
