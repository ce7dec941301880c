/*
 * Checks how amounts, dates and other values become printed text, by running tables of inputs and
 * expected results through two functions. formatNumber takes an exact Money amount, a picture and
 * the decimal separator; formatValue takes a QVariant with separate number and date pictures and a
 * locale. The loops use EXPECT, so one failing row does not hide the others.
 */
#include "report/value_format.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using qrv::Money;
using namespace qrv::report;

TEST(ValueFormat, PicturesWriteExactAmounts)
{
    struct Case { std::int64_t cents; const char *picture; const char *expected; };
    // Pictures write a point for decimals and a comma for groups, whatever the output uses. Zeros
    // set a minimum width and cut nothing: 1234567 passes whole through six zeros. For 42.45,
    // rounding to 42.5 first would wrongly lead to 43.
    const Case cases[] = {
        {4200, "000000", "000042"},
        {123456700, "000000", "1234567"},
        {15000, "###0.00", "150,00"},
        {5, "###0.00", "0,05"},
        {123456750, "R$ #,##0.00", "R$ 1.234.567,50"},
        {99999, "R$ #,##0.00", "R$ 999,99"},
        {-500, "R$ 0.00", "R$ -5,00"},
        {-4, "0.0", "0,0"},              // rounds to zero: no minus sign
        {1250, "0.0", "12,5"},
        {1255, "0.0", "12,6"},           // half away from zero
        {-1255, "0.0", "-12,6"},
        {1200, "0.##", "12"},
        {1250, "0.##", "12,5"},
        {1250, "0.000", "12,500"},
        {15000, "Valor R$ 0.00", "Valor R$ 150,00"},
        {4245, "000000", "000042"},      // rounded once, from the cents
        {45, "0", "0"},
        {4250, "000000", "000043"},
        {-4250, "0", "-43"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatNumber(Money::fromCents(c.cents), QString::fromLatin1(c.picture),
                               QLatin1Char(',')),
                  QString::fromUtf8(c.expected))
            << c.picture << " " << c.cents;
    // With a point as decimal separator the groups switch to commas, so this one argument decides
    // both marks.
    EXPECT_EQ(formatNumber(Money::fromCents(123456750), QStringLiteral("#,##0.00"), QLatin1Char('.')),
              QStringLiteral("1,234,567.50"));
}

TEST(ValueFormat, ValuesOfEveryKind)
{
    // A fixed locale keeps the month name and the decimal comma independent of the machine.
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    struct Case { QVariant value; QString numberFormat; QString dateFormat; QString expected; };
    // Without a date picture, a midnight time is left out. Text that reads as a number takes the
    // number picture, other text stays as it is. Doubles without a picture get neither groups nor
    // an exponent.
    const Case cases[] = {
        {QVariant(), {}, {}, {}},
        {QDate(2024, 3, 5), {}, {}, QStringLiteral("05/03/2024")},
        {QDate(2024, 3, 5), {}, QStringLiteral("dd 'de' MMMM 'de' yyyy"), QStringLiteral("05 de março de 2024")},
        {QDateTime(QDate(2024, 3, 5), QTime(0, 0)), {}, {}, QStringLiteral("05/03/2024")},
        {QDateTime(QDate(2024, 3, 5), QTime(14, 7)), {}, QStringLiteral("dd/MM/yyyy, 'às' hh:mm'h'"),
         QStringLiteral("05/03/2024, às 14:07h")},
        {QStringLiteral("1234.5"), QStringLiteral("R$ #,##0.00"), {}, QStringLiteral("R$ 1.234,50")},
        {QStringLiteral("texto"), QStringLiteral("0.00"), {}, QStringLiteral("texto")},
        {12.5, {}, {}, QStringLiteral("12,5")},
        {1000000.0, {}, {}, QStringLiteral("1000000")},
        {0.0000125, {}, {}, QStringLiteral("0,0000125")},
        {0.1 + 0.2, QStringLiteral("0.00"), {}, QStringLiteral("0,30")},
        {42, QStringLiteral("000000"), {}, QStringLiteral("000042")},
        {QVariant::fromValue(Money::fromCents(-30)), {}, {}, QStringLiteral("-0,30")},
        {QStringLiteral("JOÃO"), {}, {}, QStringLiteral("JOÃO")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatValue(c.value, c.numberFormat, c.dateFormat, br), c.expected)
            << c.value.toString().toStdString();
}
