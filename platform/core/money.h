#pragma once
// Exact money: a whole number of centavos. Never binary floating point in
// storage or arithmetic; doubles are accepted only at the edge (fromDouble),
// rounded once to whole cents.
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

namespace qrv {

class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromCents(std::int64_t cents) { Money m; m.cents_ = cents; return m; }
    static constexpr Money fromReais(std::int64_t reais) { return fromCents(reais * 100); }
    // Rounds half away from zero to whole cents (9.999 -> 10.00, 0.005 -> 0.01).
    static Money fromDouble(double value);
    // Decimal text as the server writes it: "-1234.5", "0.30", "12". At most
    // two decimals are kept exactly; further digits round half away from zero.
    // Returns nullopt for anything that is not a plain decimal number.
    static std::optional<Money> fromDecimalText(const QString &text);
    // What a user types in a money edit: "R$ 1.234,56", "1234,56", "12.5",
    // "-3". Both separators are accepted; the last one followed by one or two
    // digits is the decimal separator.
    static std::optional<Money> parseUserText(const QString &text);

    constexpr std::int64_t cents() const { return cents_; }
    constexpr std::int64_t reais() const { return cents_ / 100; }      // truncated toward zero
    constexpr int centavos() const { return int(cents_ % 100); }        // same sign as cents
    constexpr bool isZero() const { return cents_ == 0; }
    constexpr bool isNegative() const { return cents_ < 0; }

    // "1234.56", "-0.30": the form bound to DECIMAL parameters.
    QString toDecimalText() const;
    // "R$ 1234,56": two decimals, the given decimal separator, no thousands
    // separator, a leading "-" for negative amounts ("R$ -5,00").
    QString toDisplay(QChar decimalSeparator) const;
    // The same with the system's decimal separator.
    QString toDisplay() const;
    // Two decimals without the currency prefix ("1234,56").
    QString toPlain(QChar decimalSeparator) const;

    constexpr Money operator+(Money o) const { return fromCents(cents_ + o.cents_); }
    constexpr Money operator-(Money o) const { return fromCents(cents_ - o.cents_); }
    constexpr Money operator-() const { return fromCents(-cents_); }
    constexpr Money operator*(std::int64_t n) const { return fromCents(cents_ * n); }
    Money &operator+=(Money o) { cents_ += o.cents_; return *this; }
    Money &operator-=(Money o) { cents_ -= o.cents_; return *this; }
    constexpr auto operator<=>(const Money &) const = default;

private:
    std::int64_t cents_ = 0;
};

// The decimal separator amounts are shown with: the program's locale
// (Brazilian once it has started), whatever the machine's language.
QChar systemDecimalSeparator();

// A money column's value as a statement's row holds it (decimal text, or a
// whole number): NULL reads 0.00, as the stored rows rely on; anything that
// is not a plain decimal number is refused with a db::Error (ErrorKind::Usage),
// never read as 0.
Money dinheiro(const QVariant &valor);

} // namespace qrv
