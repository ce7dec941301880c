// The encoder against independent tools: zbarimg decodes our symbols, segno
// (with the mask forced) builds the same module matrices.
#include "cards/card_link.h"
#include "cards/mqrcode.h"
#include "cards/qr_tables.h"
#include "cards/tests/qr_test_support.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace qrv;
using qrtest::Matrix;

namespace {

// A missing tool fails the test instead of skipping it, so a run without zbarimg cannot pass
// unnoticed.
void requireZbar()
{
    ASSERT_FALSE(qrtest::findTool(QStringLiteral("zbarimg")).isEmpty())
        << "zbarimg is missing: run scripts/install-deps.sh (package zbar-tools)";
}

// Importing the module and looking at the exit code covers two cases at once. If the interpreter
// itself cannot start, runProcess leaves exitCode at -1, which fails here just as an import error
// does.
void requireSegno()
{
    const auto r = qrtest::runProcess(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import segno")});
    ASSERT_EQ(r.exitCode, 0) << "segno is missing for /usr/bin/python3: run scripts/install-deps.sh (package python3-segno)\n"
                             << r.err.constData();
}

// The generator is seeded, so a case gets the same bytes on each run and a failure can be
// reproduced. bounded(256) yields 0 to 255, which includes zero bytes.
QByteArray randomBytes(int n, quint32 seed)
{
    QRandomGenerator gen(seed);
    QByteArray out(n, '\0');
    for (auto &b : out)
        b = char(gen.bounded(256));
    return out;
}

// Appends whole units until n is reached and then cuts, so the last unit may be partial: 10-byte
// unit at n = 80 stays whole, an 11-digit one at 400 ends after 4 digits. The unit must not be
// empty, or the loop would not end.
QByteArray repeated(const QByteArray &unit, int n)
{
    QByteArray out;
    while (out.size() < n)
        out += unit;
    return out.left(n);
}

// Indexed by emode 0 to 3, so automatic mode (-1) has no entry and cannot be used in the segno
// cases.
const char *const kModeNames[] = {"numeric", "alphanumeric", "byte", "kanji"};

} // namespace

TEST(QrDecode, SymbolsDecodeToTheirBytes)
{
    requireZbar();
    const QByteArray kanji("\x93\x5F\xE4\xAA\x93\xFA\x96\x7B\x8C\xEA", 10);  // Shift JIS pairs
    const QByteArray mixed = repeated("Socio 000123 PAGO ATE 12/2024; mensalidade R$ 15,00 - ", 600);
    struct Case { const char *name; QByteArray data; int emode; int version; int level; };
    // AutoVersion stays off, so each payload must fit the version given. The first fills 1-L with
    // its 41 digits, and 2300 + 31 = 2331 bytes fill 40-M. In the last one the literal is split
    // before "12", because those digits would otherwise be read as part of the \x5F escape.
    const Case cases[] = {
        {"numeric, 1-L", "01234567890123456789012345678901234567890", 0, 1, 0},
        {"alphanumeric, 2-M", "HELLO QUORVANE $%*+-./: 0123", 1, 2, 1},
        {"byte (UTF-8 text), 7-Q", QStringLiteral("Sindicato dos Trabalhadores Rurais – ação, união").toUtf8(), 2, 7, 2},
        {"Kanji, 10-H", repeated(kanji, 80), 3, 10, 3},
        {"automatic, mixed classes, 27-L", mixed, -1, 27, 0},
        {"byte, every value, 40-M", randomBytes(2300, 7) + QByteArray(31, '\0'), 2, 40, 1},
        {"automatic, random bytes (byte, Kanji and numeric segments), 20-Q", randomBytes(300, 11), -1, 20, 2},
        {"automatic, past the last Kanji value as bytes", QByteArray("ab\xEB\xC0\x93\x5F" "12", 8), -1, 1, 0},
    };
    for (const Case &c : cases) {
        TQRCode qr;
        qr.SetVersion(c.version);
        qr.SetEclevel(c.level);
        qr.SetEmode(c.emode);
        qr.SetCode(c.data);
        ASSERT_TRUE(qr.SymbolDisped()) << c.name;
        EXPECT_EQ(qr.Version(), c.version) << c.name;
        EXPECT_EQ(qrtest::zbarDecode(qr.Picture()).toHex(), c.data.toHex()) << c.name;
    }

    // the automatic version that had to grow past the length's choice
    TQRCode grown;
    // In byte mode the 25 letters take 4 + 8 + 25 x 8 = 212 bits, while 1-L holds 19 x 8 = 152.
    grown.SetAutoVersion(true);
    grown.SetCode(QByteArray(25, 'a'));
    ASSERT_TRUE(grown.SymbolDisped());
    EXPECT_EQ(qrtest::zbarDecode(grown.Picture()), QByteArray(25, 'a'));

    // the card link, byte order mark included
    const QString link =
        cardLink(QStringLiteral("consulta.exemplo.org.br"), QStringLiteral("40213"), "chave").value_or(QString());
    const auto picture = cardLinkPicture(link);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(qrtest::zbarDecode(*picture).toHex(), cardLinkCode(link).toHex());
}

TEST(QrForcedMask, MatricesEqualThoseOfSegno)
{
    requireSegno();
    struct Case { int emode; int version; int level; int mask; QByteArray data; };
    // Cases picked by hand come first. The loops after them add 40 x 4 = 160 more, with the mask
    // and the random seed derived from version and level: 1-L gets mask 1, seed 4 and 17 / 2 + 1 =
    // 9 bytes.
    std::vector<Case> cases;
    for (int k = 0; k < 8; ++k)
        cases.push_back({0, 1, 1, k, "01234567"});  // the standard's example, 1-M
    cases.push_back({1, 1, 2, 6, "HELLO WORLD"});
    cases.push_back({2, 1, 0, 1, "abcdefghijklmnopq"});                        // fills 1-L: no pad codeword
    // 41 digits are 13 groups of three and a rest of two: 4 + 10 + 13 x 10 + 7 = 151 of the 152
    // data bits.
    cases.push_back({0, 1, 0, 5, "01234567890123456789012345678901234567890"});  // 1 bit of terminator
    cases.push_back({2, 1, 0, 0, QByteArray()});                                 // empty segment
    cases.push_back({3, 2, 3, 3, QByteArray("\x93\x5F\xE4\xAA\x8C\xEA\xEB\xBF", 8)});
    // 5-Q has 2 x 15 + 2 x 16 = 62 data codewords, or 496 bits. The 60 bytes take 4 + 8 + 480 =
    // 492, which leaves just the four terminator bits.
    cases.push_back({2, 5, 2, 4, randomBytes(60, 1)});  // two kinds of blocks
    cases.push_back({2, 7, 0, 2, randomBytes(100, 2)});  // version information
    cases.push_back({0, 10, 1, 7, repeated("31415926535", 400)});
    cases.push_back({1, 27, 3, 0, repeated("QUORVANE 2024 ", 700)});
    // every version and level, in byte mode, about half full
    for (int v = 1; v <= qr::kMaxVersion; ++v)
        for (int l = 0; l < 4; ++l)
            cases.push_back({2, v, l, (v + l) % 8,
                             randomBytes(qr::versionTable()[v].level[l].capacity[qr::ModeByte] / 2 + 1, quint32(v * 4 + l))});

    // All cases go to segno in one batch, so Python starts once and not once per symbol.
    std::vector<qrtest::SegnoCase> oracleCases;
    for (const Case &c : cases)
        oracleCases.push_back({QString::fromLatin1(kModeNames[c.emode]), c.version, "LMQH"[c.level], c.mask, 1, c.data});
    QString error;
    const auto expected = qrtest::segnoMatrices(oracleCases, &error);
    // Results are matched to cases by position, so a differing count has to stop the test before
    // the loop indexes them.
    ASSERT_EQ(expected.size(), cases.size()) << error.toStdString();

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        TQRCode qr;
        qr.SetVersion(c.version);
        qr.SetEclevel(c.level);
        // With the mask forced on both sides, a matrix comparison does not depend on the two
        // encoders scoring masks alike.
        qr.SetMasktype(c.mask);
        qr.SetEmode(c.emode);
        qr.SetCode(c.data);
        ASSERT_TRUE(qr.SymbolDisped()) << i;
        ASSERT_EQ(expected[i].size(), 1u);
        EXPECT_EQ(qrtest::readSymbol(qr), expected[i][0])
            << kModeNames[c.emode] << " " << c.version << "-" << "LMQH"[c.level] << " mask " << c.mask << " ("
            << c.data.size() << " bytes)";
    }
}

TEST(QrStructuredAppend, HeadersParityAndJoinedDecoding)
{
    requireSegno();
    requireZbar();
    const QByteArray data = "ABCDEFGHIJabcdefghij0123456789xyzXYZ!!";
    TQRCode qr;
    // Match makes the picture cover the whole layout. Without it the picture has the size of one
    // symbol and the second would be missing.
    qr.SetMatch(true);
    qr.SetVersion(2);
    qr.SetMasktype(3);
    qr.SetEmode(2);
    qr.SetCode(data);
    // Leaving single mode raises Count from 1 to 2, so the 38 bytes are cut into two pieces of 19.
    qr.SetMode(qrConnect);
    ASSERT_TRUE(qr.SymbolDisped());
    ASSERT_EQ(qr.Count(), 2);
    EXPECT_EQ(qr.Offset(1), 19);
    // The parity is the XOR of the bytes of the whole message, not of one piece, and both symbols
    // carry the same value.
    std::uint8_t parity = 0;
    for (char ch : data)
        parity ^= std::uint8_t(ch);
    EXPECT_EQ(qr.Parity(), parity);

    // segno writes the header (0011, index, count - 1, parity) by itself
    QString error;
    const auto expected = qrtest::segnoMatrices({{QStringLiteral("byte"), 2, 'L', 3, 2, data}}, &error);
    ASSERT_EQ(expected.size(), 1u) << error.toStdString();
    ASSERT_EQ(expected[0].size(), 2u);
    // With no spaces set, a cell is 25 + 2 x 4 = 33 pixels wide, so the second symbol's quiet zone
    // starts at x = 33.
    const int cell = qr.SymbolWidthS();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(qrtest::readMatrix(qr.Picture(), i * cell, 0, 25, 1), expected[0][std::size_t(i)]) << "symbol " << i + 1;

    // both symbols in one picture decode as the whole message
    EXPECT_EQ(qrtest::zbarDecode(qr.Picture()), data);

    // more pieces in automatic mode and version, in two rows (zbar needs more
    // than the quiet zones between rows to tell the symbols apart)
    TQRCode many;
    many.SetMatch(true);
    many.SetSymbolSpaceDown(20);
    many.SetAutoVersion(true);
    many.SetColumn(3);
    const QByteArray text = repeated("Carteira provisoria 2024 - SOCIO 000123 - ", 300);
    many.SetCode(text);
    many.SetCount(5);
    ASSERT_TRUE(many.SymbolDisped());
    // Mode was not set on this object. A count of 5 moved it from single to qrConnect, which lets
    // the decoder join the pieces.
    EXPECT_EQ(many.Mode(), qrConnect);
    EXPECT_EQ(qrtest::zbarDecode(many.Picture()), text);
}
