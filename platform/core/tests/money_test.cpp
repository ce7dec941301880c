/*
 * Pins the exact number of cents that decimal text, column values, doubles and typed text turn
 * into, and the text an amount turns back into. The two text readers answer with an empty result
 * when they refuse input, while the column reader throws, so the tests check refusals in two ways.
 */
#include "core/money.h"
#include "db/error.h"

#include <gtest/gtest.h>

using qrv::Money;

TEST(Money, DecimalTextRoundTripsAndRounds)
{
    // Halves round away from zero on both sides: "0.005" gives 1 cent and "-0.005" gives -1.
    // Output has two decimals whatever came in, so ".5" returns as "0.50".
    struct Case { const char *in; std::int64_t cents; const char *out; };
    const Case cases[] = {
        {"0", 0, "0.00"}, {"12", 1200, "12.00"}, {"0.3", 30, "0.30"},
        {"-1234.56", -123456, "-1234.56"}, {"9.999", 1000, "10.00"},
        {"0.005", 1, "0.01"}, {"-0.005", -1, "-0.01"}, {".5", 50, "0.50"},
        {"999999999.99", 99999999999, "999999999.99"},
    };
    for (const auto &c : cases) {
        auto m = Money::fromDecimalText(QString::fromLatin1(c.in));
        // Stops the test here, since the next lines dereference the result.
        ASSERT_TRUE(m) << c.in;
        EXPECT_EQ(m->cents(), c.cents) << c.in;
        EXPECT_EQ(m->toDecimalText(), QString::fromLatin1(c.out)) << c.in;
    }
    for (const char *bad : {"", "abc", "1,5", "1.2.3", "--1"})
        EXPECT_FALSE(Money::fromDecimalText(QString::fromLatin1(bad))) << bad;
}

TEST(Money, AColumnsValueReadsNullAsZeroAndRefusesWhatIsNoAmount)
{
    // An integer counts whole units, not cents: 7 becomes 700.
    struct Case { QVariant in; std::int64_t cents; };
    const Case cases[] = {
        {QVariant(), 0}, {QVariant(QStringLiteral("12.30")), 1230}, {QVariant(QStringLiteral("-0.05")), -5},
        {QVariant(qlonglong(7)), 700}, {QVariant(qulonglong(0)), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qrv::dinheiro(c.in).cents(), c.cents) << c.in.toString().toStdString();
    for (const QVariant &bad : {QVariant(QString()), QVariant(QStringLiteral("abc")), QVariant(QStringLiteral("1,50"))}) {
        try {
            qrv::dinheiro(bad);
            ADD_FAILURE() << "read as an amount: \"" << bad.toString().toStdString() << '"';
        } catch (const qrv::db::Error &e) {
            EXPECT_EQ(e.kind(), qrv::db::ErrorKind::Usage);
        }
    }
}

TEST(Money, SumsStayExactAndDoublesRoundOnce)
{
    Money sum;
    for (int i = 0; i < 10; ++i)
        sum += Money::fromDouble(0.30);
    EXPECT_EQ(sum.cents(), 300);
    // In binary, 0.285 * 100 falls just under 28.5, so plainly multiplying and rounding would give
    // 28.
    EXPECT_EQ(Money::fromDouble(0.285).cents(), 29);
    EXPECT_EQ(Money::fromDouble(9.999).cents(), 1000);
    EXPECT_EQ(Money::fromDouble(-2.675).cents(), -268);
    // Rounding first to three decimals would make 1.005 and then 101 cents.
    EXPECT_EQ(Money::fromDouble(1.0049999).cents(), 100);
    EXPECT_EQ(Money::fromDouble(1e-7).cents(), 0);
    EXPECT_EQ(Money::fromDouble(123456789.125).cents(), 12345678913);
}

TEST(Money, DisplayAndUserText)
{
    EXPECT_EQ(Money::fromCents(123456).toDisplay(QLatin1Char(',')), QStringLiteral("R$ 1234,56"));
    EXPECT_EQ(Money::fromCents(-500).toDisplay(QLatin1Char('.')), QStringLiteral("R$ -5.00"));
    EXPECT_EQ(Money::fromCents(7).toDisplay(QLatin1Char(',')), QStringLiteral("R$ 0,07"));
    // A lone point is read by the digits after it: "1.000" is a thousand, "12.50" has cents.
    struct Case { const char *in; std::int64_t cents; };
    const Case cases[] = {{"R$ 1.234,56", 123456}, {"1234,5", 123450}, {"12.50", 1250},
                          {"1.000", 100000}, {"-3", -300}, {"R$ 0,00", 0}};
    for (const auto &c : cases) {
        auto m = Money::parseUserText(QString::fromUtf8(c.in));
        ASSERT_TRUE(m) << c.in;
        EXPECT_EQ(m->cents(), c.cents) << c.in;
    }
    EXPECT_FALSE(Money::parseUserText(QStringLiteral("doze")));
}
