#include "core/money.h"

#include "db/error.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace qrv {

Money Money::fromDouble(double value)
{
    // Round to cents once, from the shortest decimal that gives the double
    // back. value*100 would turn 0.285 into 28 (it is stored a hair below),
    // and a text cut to a fixed number of places rounds twice (1.0049999
    // would become 1.005 and then 1.01).
    const QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    // 0.285 arrives as "0.285" and gives 29 cents. Text refused there, such as more than 15
    // integer digits, falls through to direct rounding.
    if (auto m = fromDecimalText(text))
        return *m;
    return fromCents(std::int64_t(std::llround(value * 100.0)));
}

std::optional<Money> Money::fromDecimalText(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?)(\\d*)(?:\\.(\\d*))?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QString intPart = m.captured(2);
    const QString fracPart = m.captured(3);
    if (intPart.isEmpty() && fracPart.isEmpty())
        return std::nullopt;
    // Fifteen digits times 100 stay below 10^17, well inside int64. Leading zeros count towards
    // the limit.
    if (intPart.size() > 15)
        return std::nullopt;
    std::int64_t cents = intPart.isEmpty() ? 0 : intPart.toLongLong() * 100;
    QString frac = fracPart;
    int roundDigit = 0;
    // Only the third decimal decides: "1.0049" has 4 there and stays at 100 cents, "1.005" has 5
    // and becomes 101.
    if (frac.size() > 2) {
        roundDigit = frac.at(2).digitValue();
        frac.truncate(2);
    }
    // "12.5" means 50 centavos, not 5.
    while (frac.size() < 2)
        frac += QLatin1Char('0');
    cents += frac.toLongLong();
    if (roundDigit >= 5)
        cents += 1;
    // The sign comes last, so rounding moves away from zero: "-0.005" gives -1 cent.
    if (m.captured(1) == QLatin1String("-"))
        cents = -cents;
    return fromCents(cents);
}

std::optional<Money> Money::parseUserText(const QString &text)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1String("R$")))
        t = t.mid(2).trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negative = true;
        t = t.mid(1).trimmed();
    }
    if (t.isEmpty())
        return std::nullopt;
    // The decimal separator is the last '.' or ',' followed by 1-2 digits at
    // the end; every other separator groups thousands.
    int decimalAt = -1;
    // "1.234,56" has two digits after its last separator, so the comma is decimal; "1.234" has
    // three, so the dot only groups and the value is 1234.
    const int lastSep = std::max(t.lastIndexOf(QLatin1Char('.')), t.lastIndexOf(QLatin1Char(',')));
    if (lastSep >= 0) {
        const int digitsAfter = t.size() - lastSep - 1;
        if (digitsAfter >= 1 && digitsAfter <= 2)
            decimalAt = lastSep;
    }
    QString digits;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (i == decimalAt)
            digits += QLatin1Char('.');
        else if (c.isDigit())
            digits += c;
        else if (c == QLatin1Char('.') || c == QLatin1Char(','))
            continue;
        else
            return std::nullopt;
    }
    auto m = fromDecimalText(digits);
    if (m && negative)
        return -*m;
    return m;
}

QString Money::toPlain(QChar decimalSeparator) const
{
    // Split without the sign, since -30 cents would otherwise divide into 0 and -30. The parts
    // give "0.30", and the minus is put in front once.
    const std::int64_t a = cents_ < 0 ? -cents_ : cents_;
    QString s = QString::number(a / 100) + decimalSeparator
                + QStringLiteral("%1").arg(int(a % 100), 2, 10, QLatin1Char('0'));
    return cents_ < 0 ? QLatin1Char('-') + s : s;
}

QString Money::toDecimalText() const { return toPlain(QLatin1Char('.')); }

QString Money::toDisplay(QChar decimalSeparator) const
{
    return QStringLiteral("R$ ") + toPlain(decimalSeparator);
}

QString Money::toDisplay() const { return toDisplay(systemDecimalSeparator()); }

Money dinheiro(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return Money();
    if (const std::optional<Money> m = Money::fromDecimalText(valor.toString()))
        return *m;
    throw db::Error(db::ErrorKind::Usage, 0, QStringLiteral("not an amount of money: \"%1\"").arg(valor.toString()));
}

QChar systemDecimalSeparator()
{
    // The program's locale (Brazilian from the start), not the machine's:
    // an amount reads "0,00" whatever the workstation's language.
    const QString s = QLocale().decimalPoint();
    return s.isEmpty() ? QLatin1Char(',') : s.at(0);
}

} // namespace qrv
