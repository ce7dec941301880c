// The QR encoder and component without outside tools: tables, segments,
// mask scores and choice, properties, drawing, failures, the card link.
#include "cards/card_link.h"
#include "cards/mqrcode.h"
#include "cards/qr_mask.h"
#include "cards/qr_segment.h"
#include "cards/qr_tables.h"
#include "cards/tests/qr_test_support.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <vector>

using namespace qrv;
using qrtest::Matrix;

namespace {

// Reads up to the first zero byte. Data that contains zeros has to be built with an explicit
// length instead.
QByteArray bytes(const char *text) { return QByteArray(text); }

// A component holding code, drawn at 1 pixel per module.
std::unique_ptr<TQRCode> drawn(const QByteArray &code, int version = 1, int level = 0, int mask = -1, int emode = -1)
{
    // A drawing that fails does not show here; callers check SymbolDisped where it matters. A mask
    // or emode of -1 leaves that choice to the component.
    auto qr = std::make_unique<TQRCode>();
    qr->SetVersion(version);
    qr->SetEclevel(level);
    qr->SetMasktype(mask);
    qr->SetEmode(emode);
    qr->SetCode(code);
    return qr;
}

// The four penalty scores (runs, blocks, finder-like patterns, balance) of
// a size x size matrix of dark flags, by plain loops over the modules.
std::array<int, 4> referenceScore(const std::vector<std::uint8_t> &m, int s)
{
    // Only the ModuleDark bit is tested, so other flag bits in a module would not change the
    // score.
    const auto dark = [&](int r, int c) { return (m[std::size_t(r * s + c)] & qr::ModuleDark) != 0; };
    std::array<int, 4> score{};
    // The first pass reads lines as rows, the second as columns. The swap sits in at(), so the run
    // and finder rules are written once for both directions.
    for (const bool columns : {false, true}) {
        const auto at = [&](int line, int p) { return columns ? dark(p, line) : dark(line, p); };
        for (int line = 0; line < s; ++line) {
            // q stops at the first module of the other colour, and the next run starts there, so
            // runs do not overlap. A run of 5 gives 3 points, 6 gives 4 and 13 gives 3 + 8 = 11.
            for (int p = 0; p < s;) {
                int q = p;
                while (q < s && at(line, q) == at(line, p))
                    ++q;
                if (q - p >= 5)
                    score[0] += 3 + (q - p - 5);
                p = q;
            }
            // Looks for dark, light, three dark, light, dark, with a light module or the matrix
            // edge on both sides. p moves by one module and not past a match, so two patterns that
            // share their end module both count.
            for (int p = 0; p + 7 <= s; ++p) {
                bool match = (p == 0 || !at(line, p - 1)) && (p + 7 == s || !at(line, p + 7));
                for (int k = 0; k < 7 && match; ++k)
                    match = at(line, p + k) == (k != 1 && k != 5);
                score[2] += match ? 40 : 0;
            }
        }
    }
    int darkCount = 0;
    for (int r = 0; r < s; ++r)
        for (int c = 0; c < s; ++c) {
            // Balance and blocks are gathered in the same pass. The 2 x 2 squares may overlap, so
            // a 3 x 3 area of one colour holds four of them and costs 12.
            darkCount += dark(r, c);
            if (r + 1 < s && c + 1 < s && dark(r, c) == dark(r, c + 1) && dark(r, c) == dark(r + 1, c)
                && dark(r, c) == dark(r + 1, c + 1))
                score[1] += 3;
        }
    // Both divisions drop the fraction: first the dark share becomes a whole percentage, then its
    // distance from 50 becomes whole steps of 5. At 45 % that is 5 / 5 x 10 = 10, at 46 % it is 4
    // / 5 = 0, and at 29 % it is 21 / 5 = 4 steps, or 40.
    score[3] = std::abs(darkCount * 100 / (s * s) - 50) / 5 * 10;
    return score;
}

} // namespace

// Spot checks at places where a table slip would show: the smallest and largest versions, a
// version with two kinds of blocks, and the limits where field widths change.
TEST(QrTables, HoldTheStandardsValues)
{
    const auto &t = qr::versionTable();
    const auto &v1 = t[1];
    EXPECT_EQ(v1.modules, 21);
    EXPECT_EQ(v1.totalcodewords, 26);
    EXPECT_EQ(v1.level[0].datacodewords, 19);
    EXPECT_EQ(v1.level[0].kinds, 1);
    EXPECT_EQ(v1.level[0].kind[0].total - v1.level[0].kind[0].data, 7);
    EXPECT_EQ(v1.level[0].capacity, (std::array<int, 4>{41, 25, 17, 10}));
    // Seven correction codewords could repair three errors, but the standard reserves three of
    // them in 1-L for detecting misreads, which leaves (7 - 3) / 2 = 2.
    EXPECT_EQ(v1.level[0].kind[0].correct, 2);
    EXPECT_EQ(v1.aligncount, 0);

    // Both kinds carry 18 correction codewords and differ by one data codeword. Together they hold
    // 2 x 15 + 2 x 16 = 62 data codewords out of 2 x 33 + 2 x 34 = 134.
    const auto &q5 = t[5].level[qr::LevelQ];
    ASSERT_EQ(q5.kinds, 2);
    EXPECT_EQ(q5.kind[0].blocks, 2);
    EXPECT_EQ(q5.kind[0].total, 33);
    EXPECT_EQ(q5.kind[0].data, 15);
    EXPECT_EQ(q5.kind[1].blocks, 2);
    EXPECT_EQ(q5.kind[1].total, 34);
    EXPECT_EQ(q5.kind[1].data, 16);

    // The blocks must add up to the symbol: 19 x 148 + 6 x 149 = 3706 codewords, of which 19 x 118
    // + 6 x 119 = 2956 are data. These are the values of kMaxCodewords and kMaxDataCodewords.
    const auto &l40 = t[40].level[0];
    EXPECT_EQ(t[40].totalcodewords, 3706);
    EXPECT_EQ(l40.kind[0].blocks, 19);
    EXPECT_EQ(l40.kind[0].total, 148);
    EXPECT_EQ(l40.kind[0].data, 118);
    EXPECT_EQ(l40.kind[1].blocks, 6);
    EXPECT_EQ(l40.kind[1].total, 149);
    EXPECT_EQ(l40.kind[1].data, 119);
    EXPECT_EQ(l40.capacity, (std::array<int, 4>{7089, 4296, 2953, 1817}));
    EXPECT_EQ(t[40].level[qr::LevelH].capacity, (std::array<int, 4>{3057, 1852, 1273, 784}));
    // These two byte capacities are the limits behind the card link test, where 78 bytes still get
    // version 4 and 79 need version 5.
    EXPECT_EQ(t[4].level[0].capacity[qr::ModeByte], 78);
    EXPECT_EQ(t[5].level[0].capacity[qr::ModeByte], 106);
    EXPECT_EQ(t[10].level[qr::LevelM].capacity, (std::array<int, 4>{513, 311, 213, 131}));
    EXPECT_EQ(t[7].aligncount, 3);
    // The last of the seven coordinates lies 7 modules short of the side: 177 - 7 = 170.
    EXPECT_EQ(t[40].aligncoord[6], 170);
    // The count fields widen at versions 10 and 27, so 27 is the first version of the widest group
    // and 9 the last of the narrowest.
    EXPECT_EQ(t[27].countbits, (std::array<int, 4>{14, 13, 16, 12}));
    EXPECT_EQ(t[9].countbits, (std::array<int, 4>{10, 9, 8, 8}));
    EXPECT_EQ(t[14].remainderbits, 3);

    // The leading x^7 is left out, so degree 7 has seven entries. The last is the constant term,
    // whose exponent is 0 + 1 + ... + 6 = 21.
    const std::uint8_t g7[7] = {87, 229, 146, 149, 238, 102, 21};
    EXPECT_TRUE(std::equal(g7, g7 + 7, qr::generatorExponents(7)));
    // No block uses 9 correction codewords, so a caller has to be ready for a null pointer from
    // degrees outside the list.
    EXPECT_EQ(qr::generatorExponents(9), nullptr);
    EXPECT_NE(qr::generatorExponents(68), nullptr);
    // alpha^8 is the first power that needs reducing: x^8 becomes x^4 + x^3 + x^2 + 1, which is
    // 0x1D.
    EXPECT_EQ(qr::galoisField().exp[8], 0x1D);
    EXPECT_EQ(qr::versionInfoWord(6), 0u);
    // The word carries the version in its top six bits, with 12 check bits below: 0x07C94 >> 12 is
    // 7 and 0x28C69 >> 12 is 40.
    EXPECT_EQ(qr::versionInfoWord(7), 0x07C94u);
    EXPECT_EQ(qr::versionInfoWord(40), 0x28C69u);
    // Level M is coded 00, so with mask 0 the data and check bits are all zero and only the XOR
    // mask 0x5412 remains. Level L is coded 01: 0x77C4 ^ 0x5412 = 0x23D6, whose top five bits are
    // 01000. The index order L, M, Q, H is therefore not the code in the symbol.
    EXPECT_EQ(qr::formatInfoWord(qr::LevelM, 0), 0x5412u);
    EXPECT_EQ(qr::formatInfoWord(qr::LevelL, 0), 0x77C4u);
    EXPECT_EQ(qr::formatInfoWord(qr::LevelL, 4), 0x662Fu);
}

// Walks each input segment by segment and compares the modes and byte lengths found. Lengths count
// bytes, so two Kanji characters appear as 4.
TEST(QrSegments, AutomaticDivision)
{
    using Segs = std::vector<std::pair<int, int>>;  // mode, bytes
    struct Case { QByteArray data; Segs expected; };
    // Digits leave a byte segment only when there are enough of them. At version 1, abc123 takes
    // 60 bits whole and 36 + 24 = 60 split, and stays whole; abc1234567 takes 92 whole and 36 + 38
    // = 74 split. A Kanji pair between letters is still cut out, though 28 + 25 + 28 = 81 bits is
    // more than the 60 of one byte segment, so the expected division is not simply the shortest
    // one.
    const Case cases[] = {
        {bytes("12345"), {{0, 5}}},
        {bytes("ABC123"), {{1, 6}}},
        {bytes("abc123"), {{2, 6}}},
        {bytes("abc12345678"), {{2, 3}, {0, 8}}},
        {bytes("abc1234567"), {{2, 3}, {0, 7}}},
        {bytes("HELLO world"), {{1, 6}, {2, 5}}},
        {bytes("1234567ABC"), {{1, 10}}},
        {bytes(""), {}},
        {QByteArray("\x93\x5F\xE4\xAA", 4), {{3, 4}}},
        {QByteArray("ab\x93\x5F" "cd", 6), {{2, 2}, {3, 2}, {2, 2}}},
        {QByteArray("\xEB\xBF", 2), {{3, 2}}},  // the last Kanji value
        {QByteArray("\xEB\xC0", 2), {{2, 2}}},  // past it: bytes
        {QByteArray("\x93", 1), {{2, 1}}},
    };
    const auto &cb = qr::versionTable()[1].countbits;
    for (const Case &c : cases) {
        Segs got;
        const auto *d = reinterpret_cast<const std::uint8_t *>(c.data.constData());
        for (int pos = 0; pos < c.data.size();) {
            // NextSegment sees only what is left and returns the segment at its start, so the
            // caller has to advance by its length. The assertion below also guards the loop: a
            // length of 0 would leave pos where it is for good.
            const qr::Segment s = qr::NextSegment(d + pos, int(c.data.size()) - pos, cb);
            ASSERT_GT(s.length, 0) << c.data.toHex().constData();
            got.emplace_back(s.mode, s.length);
            pos += s.length;
        }
        EXPECT_EQ(got, c.expected) << c.data.toHex().constData();
    }
    // Mode 4 bits, count 10, three digits 10 and the remaining two digits 7: 31 in all.
    EXPECT_EQ(qr::SegmentBits(qr::ModeNumeric, 5, cb), 31);
    // With a length of 0 the pointer is not read, so a null one is accepted.
    EXPECT_EQ(qr::NextSegment(nullptr, 0, cb).length, 0);
}

// Runs ScoreMask and referenceScore on the same small matrices against values worked out by hand.
// Checking the reference here as well matters because the test of the automatic mask choice relies
// on it.
TEST(QrMaskPenalty, EachRuleOnHandMadeMatrices)
{
    // The order must match both the got array below and the array that referenceScore returns,
    // since a rule is used as the index into each.
    enum Rule { Runs, Blocks, Finders, Balance };
    // A case checks one rule only, and the same matrix may well score under the others. The all
    // light 5 x 5 matrix, for example, has ten lines with a run of 5, so Runs expects 10 x 3 = 30.
    struct Case { const char *name; std::vector<std::string> rows; Rule rule; int expected; };
    // '#' dark, '.' light
    const auto checker = [](int s) {
        // A checkerboard has no runs, no squares of one colour and no finder-like pattern, so
        // whatever is drawn on it accounts for the whole score of those three rules.
        std::vector<std::string> m(std::size_t(s), std::string(std::size_t(s), '.'));
        for (int r = 0; r < s; ++r)
            for (int c = 0; c < s; ++c)
                if ((r + c) % 2 == 0)
                    m[std::size_t(r)][std::size_t(c)] = '#';
        return m;
    };
    const auto light = [](int s) { return std::vector<std::string>(std::size_t(s), std::string(std::size_t(s), '.')); };
    const auto withRow = [](std::vector<std::string> m, int r, const std::string &row) { m[std::size_t(r)] = row; return m; };
    // Fills the first n modules row by row. On a side of 10 the count n is also the percentage, so
    // 45 gives exactly 45 % dark. The position of the modules does not matter to the balance rule.
    const auto withDark = [](int s, int n) {
        std::vector<std::string> m(std::size_t(s), std::string(std::size_t(s), '.'));
        for (int i = 0; i < n; ++i)
            m[std::size_t(i / s)][std::size_t(i % s)] = '#';
        return m;
    };
    // Column 0 becomes a light run of 7, worth 3 + 2 = 5. Along the rows it makes runs of two at
    // most, which score nothing.
    auto colLight = checker(7);
    for (auto &row : colLight)
        row[0] = '.';
    auto block3 = checker(6);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            block3[std::size_t(r)][std::size_t(c)] = '#';
    std::vector<std::string> columnFinder = light(9);
    for (int r = 0; r < 9; ++r)
        columnFinder[std::size_t(r)][4] = "#.###.#.."[r];

    // Larger than one 64-bit word per line (two words at 70, three at 130
    // and 177), with the features across the word boundaries.
    // Runs, 130: in row 10 columns 58-69 set dark, which with the dark
    // column 70 is a run of 13 (3 + 8 = 11; columns 57 and 71 are light), and
    // in column 7 rows 120-129 set light, a run of 10 to the bottom edge
    // (3 + 5 = 8; row 119 is dark). Across the changed modules the lines
    // only get runs of 3. 11 + 8 = 19.
    auto runs130 = checker(130);
    for (int c = 58; c < 70; ++c)
        runs130[10][std::size_t(c)] = '#';
    for (int r = 120; r < 130; ++r)
        runs130[std::size_t(r)][7] = '.';
    // Blocks, 70: a dark 2 x 3 patch at rows 20-21, columns 62-64 (two
    // squares) and a light 2 x 2 patch in the bottom-right corner (one
    // square); every other square mixes in the checkerboard: 3 x 3 = 9.
    auto blocks70 = checker(70);
    for (int r = 20; r < 22; ++r)
        for (int c = 62; c < 65; ++c)
            blocks70[std::size_t(r)][std::size_t(c)] = '#';
    for (int r = 68; r < 70; ++r)
        for (int c = 68; c < 70; ++c)
            blocks70[std::size_t(r)][std::size_t(c)] = '.';
    // Finders, 130, light ground: in row 5 a pattern at columns 59-65, one
    // at the right edge (123-129) and one at 100-106 followed by a dark
    // module (none); in column 2 a pattern at rows 60-66. 3 x 40 = 120.
    auto finders130 = light(130);
    for (int i = 0; i < 7; ++i) {
        const char m = "#.###.#"[i];
        finders130[5][std::size_t(59 + i)] = m;
        finders130[5][std::size_t(123 + i)] = m;
        finders130[5][std::size_t(100 + i)] = m;
        finders130[std::size_t(60 + i)][2] = m;
    }
    finders130[5][107] = '#';
    // Balance, 177 (31329 modules): 14411 dark is 45 % (14411 x 100 div
    // 31329), d = -5, 10; 14412 dark is 46 % (31329 x 46 = 1441134), 0.

    const Case cases[] = {
        {"checkerboard", checker(6), Runs, 0},
        {"checkerboard", checker(6), Blocks, 0},
        {"checkerboard", checker(8), Finders, 0},
        {"checkerboard", checker(6), Balance, 0},
        {"dark row of 6", withRow(checker(6), 0, "######"), Runs, 4},
        {"light column of 7", colLight, Runs, 5},
        {"all light 5x5", light(5), Runs, 30},
        {"dark 3x3 block", block3, Blocks, 12},
        {"all light 3x3", light(3), Blocks, 12},
        {"pattern at the left edge, light after", withRow(light(9), 4, "#.###.#.."), Finders, 40},
        {"pattern at the left edge, dark after", withRow(light(9), 4, "#.###.##."), Finders, 0},
        {"pattern with one light module each side", withRow(light(9), 4, ".#.###.#."), Finders, 40},
        {"pattern after a dark module", withRow(light(9), 4, "##.###.#."), Finders, 0},
        {"pattern at the right edge", withRow(light(9), 4, "..#.###.#"), Finders, 40},
        {"pattern in a column", columnFinder, Finders, 40},
        {"two patterns sharing a dark module", withRow(light(13), 6, "#.###.#.###.#"), Finders, 80},
        {"no dark module", withDark(10, 0), Balance, 100},
        {"45 % dark", withDark(10, 45), Balance, 10},
        {"46 % dark", withDark(10, 46), Balance, 0},
        {"54 % dark", withDark(10, 54), Balance, 0},
        {"55 % dark", withDark(10, 55), Balance, 10},
        {"29 % dark", withDark(10, 29), Balance, 40},
        {"75 % dark", withDark(10, 75), Balance, 50},
        {"all dark", withDark(10, 100), Balance, 100},
        {"130: a row run and a column run across words", runs130, Runs, 19},
        {"70: squares across the word boundary and at the corner", blocks70, Blocks, 9},
        {"130: patterns across words, at the edge and in a column", finders130, Finders, 120},
        {"177: 14411 dark", withDark(177, 14411), Balance, 10},
        {"177: 14412 dark", withDark(177, 14412), Balance, 0},
    };
    for (const Case &c : cases) {
        const int s = int(c.rows.size());
        std::vector<std::uint8_t> m(std::size_t(s * s));
        for (int r = 0; r < s; ++r)
            for (int col = 0; col < s; ++col)
                m[std::size_t(r * s + col)] = c.rows[std::size_t(r)][std::size_t(col)] == '#' ? qr::ModuleDark : 0;
        // The scorer and the reference read the same flags, so a difference between them comes
        // from the scoring and not from the input.
        const qr::MaskScore score = qr::ScoreMask(m.data(), s, s);
        const int got[] = {score.runs, score.blocks, score.finders, score.balance};
        EXPECT_EQ(got[c.rule], c.expected) << c.name;
        EXPECT_EQ(score.total(), score.runs + score.blocks + score.finders + score.balance);
        EXPECT_EQ(referenceScore(m, s)[c.rule], c.expected) << c.name << " (reference)";
    }
}

// Feeds fixed scores to BestMask, so the tie rule is tested apart from scoring and drawing.
TEST(QrMask, LowestScoreWinsAndTiesGoToTheLowerMask)
{
    struct Case { std::array<int, 8> scores; int best; };
    const Case cases[] = {
        {{90, 70, 70, 80, 95, 70, 99, 71}, 1},  // three masks at 70
        {{50, 50, 50, 50, 50, 50, 50, 50}, 0},
        {{60, 61, 62, 63, 64, 65, 66, 59}, 7},
        {{40, 41, 42, 43, 44, 45, 46, 40}, 0},  // first and last tie
    };
    for (const Case &c : cases)
        EXPECT_EQ(qr::BestMask(c.scores), c.best);
}

// The automatic mask is the one with the lowest score, the lower number on
// equal scores; the format and version information and the dark module are
// scored as light, since they are drawn after the choice.
TEST(QrMask, AutomaticChoiceTakesTheLowestScoreAndTheLowerMaskOnTies)
{
    // Turns a finished symbol back into what the scorer saw. Column 8 and row 8 hold the format
    // bits next to the finders, and the second loop also clears the dark module at row s - 8. At
    // version 1 that is row 13.
    const auto blankFormat = [](Matrix m) {
        const int s = int(m.size());
        for (int i = 0; i <= 8; ++i) {
            m[std::size_t(i)][8] = '0';
            m[8][std::size_t(i)] = '0';
        }
        // The first loop also wiped the two places where the timing patterns cross row 8 and
        // column 8. Both are dark in the symbol and were scored as such, so they are put back.
        m[6][8] = '1';  // timing modules
        m[8][6] = '1';
        for (int i = 0; i < 8; ++i) {
            m[8][std::size_t(s - 1 - i)] = '0';
            m[std::size_t(s - 1 - i)][8] = '0';
        }
        return m;
    };
    int ties = 0;
    // Even n gives version 1 with level L or Q, odd n gives version 2 with level M or H. The codes
    // differ, which spreads the scores enough for ties to turn up.
    for (int n = 0; n < 300; ++n) {
        const QByteArray code = "QRV-" + QByteArray::number(n * 37);
        const int version = 1 + n % 2;
        const int level = n % 4;
        auto qr = drawn(code, version, level);
        ASSERT_TRUE(qr->SymbolDisped());
        int scores[8];
        for (int k = 0; k < 8; ++k) {
            // The scores come from eight drawings with a forced mask, read back from their
            // pictures, so this check does not use the component's own scoring.
            auto forced = drawn(code, version, level, k);
            const Matrix m = blankFormat(qrtest::readSymbol(*forced));
            const int s = int(m.size());
            std::vector<std::uint8_t> flags(std::size_t(s * s));
            for (int r = 0; r < s; ++r)
                for (int c = 0; c < s; ++c)
                    flags[std::size_t(r * s + c)] = m[std::size_t(r)][std::size_t(c)] == '1' ? qr::ModuleDark : 0;
            const auto parts = referenceScore(flags, s);
            scores[k] = parts[0] + parts[1] + parts[2] + parts[3];
        }
        // min_element returns the first of equal minima, which is the lower mask number.
        const int best = int(std::min_element(scores, scores + 8) - scores);
        // Counts the inputs whose best score is shared by several masks. The check after the loop
        // fails if there were none, since the tie rule would then have gone untested.
        ties += int(std::count(scores, scores + 8, scores[best]) > 1);
        EXPECT_EQ(qr->MasktypeR(), best) << code.constData();
    }
    EXPECT_GT(ties, 0) << "no input with equal best scores; widen the inputs";
}

// Reads the format word back from its second copy, the one split between the right end of row 8
// and the lower end of column 8.
TEST(QrMask, ForcedMaskSkipsTheChoiceAndIsInTheFormatInformation)
{
    for (int k = 0; k < 8; ++k) {
        auto qr = drawn("01234567", 1, qr::LevelM, k);
        EXPECT_EQ(qr->MasktypeR(), k);
        const Matrix m = qrtest::readSymbol(*qr);
        std::uint32_t format = 0;
        // Bit 0 sits in column 20 and bit 7 in column 13. Bits 8 to 14 then run down column 8 from
        // row 14 to row 20. Row 13 between the finder and the format bits belongs to the dark
        // module, which carries no format bit.
        for (int t = 0; t < 8; ++t)  // row 8, right to left
            format |= std::uint32_t(m[8][std::size_t(20 - t)] == '1') << t;
        for (int t = 8; t < 15; ++t)  // column 8, bottom part
            format |= std::uint32_t(m[std::size_t(21 - 15 + t)][8] == '1') << t;
        EXPECT_EQ(format, qr::formatInfoWord(qr::LevelM, k));
        EXPECT_EQ(m[13][8], '1');  // the dark module
    }
}

// Pins the defaults that the other tests build on when they set only a few properties.
TEST(QRCodeComponent, InitialValues)
{
    TQRCode qr;
    EXPECT_FALSE(qr.AutoVersion());
    EXPECT_TRUE(qr.Code().isEmpty());
    EXPECT_EQ(qr.Len(), 0);
    EXPECT_FALSE(qr.Binary());
    EXPECT_FALSE(qr.BinaryOperation());
    EXPECT_EQ(qr.Mode(), qrSingle);
    EXPECT_EQ(qr.Count(), 1);
    EXPECT_EQ(qr.Column(), 16);
    EXPECT_EQ(qr.Parity(), 0);
    EXPECT_EQ(qr.Numbering(), nbrIfVoid);
    EXPECT_EQ(qr.CommentUpLoc(), locLeft);
    EXPECT_EQ(qr.CommentDownLoc(), locLeft);
    EXPECT_EQ(qr.Version(), 1);
    EXPECT_EQ(qr.Emode(), -1);
    EXPECT_EQ(qr.Eclevel(), 0);
    EXPECT_EQ(qr.Masktype(), -1);
    EXPECT_EQ(qr.MasktypeR(), -1);
    EXPECT_EQ(qr.Pxmag(), 1);
    // 21 modules plus a quiet zone of four on both sides, at one pixel per module.
    EXPECT_EQ(qr.SymbolWidth(), 29);
    EXPECT_EQ(qr.QuietZone(), 4);
    // This is the alphanumeric capacity of 1-L. Byte data fits less, 17 bytes, so the value is no
    // promise for any given code.
    EXPECT_EQ(qr.Capacity(), 25);
    EXPECT_FALSE(qr.Reverse());
    EXPECT_FALSE(qr.Match());
    EXPECT_FALSE(qr.Transparent());
    EXPECT_EQ(qr.SymbolColor(), QColor(Qt::black));
    EXPECT_EQ(qr.BackColor(), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_TRUE(qr.SymbolEnabled());
    EXPECT_FALSE(qr.SymbolDebug());
    EXPECT_FALSE(qr.SymbolDisped());
    EXPECT_FALSE(qr.ClearOption());
    EXPECT_TRUE(qr.Empty());  // the constructor draws nothing
}

// Empty data is still one piece and gives a valid symbol. The automatic choice brings version 5
// down to 1, and both ends of the single piece are at offset 0.
TEST(QRCodeComponent, EmptyCodeDrawsOneSymbol)
{
    TQRCode qr;
    qr.SetVersion(5);
    qr.SetAutoVersion(true);
    qr.SetCode(QByteArray());
    EXPECT_TRUE(qr.SymbolDisped());
    EXPECT_EQ(qr.Version(), 1);
    EXPECT_EQ(qr.Width(), 29);
    EXPECT_EQ(qr.Offset(0), 0);
    EXPECT_EQ(qr.Offset(1), 0);
}

// A refused value must leave both the property and the picture alone. The getters return int so
// that one table can hold all the properties.
TEST(QRCodeComponent, OutOfRangeValuesAreIgnored)
{
    struct Case { const char *name; std::function<void(TQRCode &)> set; std::function<int(const TQRCode &)> get; };
    const Case cases[] = {
        {"Pxmag 0", [](TQRCode &q) { q.SetPxmag(0); }, [](const TQRCode &q) { return q.Pxmag(); }},
        {"Pxmag 11", [](TQRCode &q) { q.SetPxmag(11); }, [](const TQRCode &q) { return q.Pxmag(); }},
        {"Column 0", [](TQRCode &q) { q.SetColumn(0); }, [](const TQRCode &q) { return q.Column(); }},
        {"Count 1025", [](TQRCode &q) { q.SetCount(1025); }, [](const TQRCode &q) { return q.Count(); }},
        {"Eclevel 4", [](TQRCode &q) { q.SetEclevel(4); }, [](const TQRCode &q) { return q.Eclevel(); }},
        {"Masktype 8", [](TQRCode &q) { q.SetMasktype(8); }, [](const TQRCode &q) { return q.Masktype(); }},
        {"Emode 4", [](TQRCode &q) { q.SetEmode(4); }, [](const TQRCode &q) { return q.Emode(); }},
        {"Version 41", [](TQRCode &q) { q.SetVersion(41); }, [](const TQRCode &q) { return q.Version(); }},
    };
    for (const Case &c : cases) {
        // Version, level, mask and pixel size are moved off their defaults first, so a setter that
        // fell back to the default instead of keeping the value would show.
        auto qr = drawn("QUORVANE 2024", 2, 1, 3);
        qr->SetPxmag(2);
        const QImage before = qr->Picture();
        const int value = c.get(*qr);
        c.set(*qr);
        EXPECT_EQ(c.get(*qr), value) << c.name;
        EXPECT_EQ(qr->Picture(), before) << c.name;
    }
}

// The modes bound the count: qrSingle means 1, qrConnect 2 to 16, and qrPlus may go higher.
// Changing the mode pulls Count to the nearest allowed value, here 1 to 2, 40 to 16 and 16 to 1.
// The code is long enough to be cut into 40 pieces.
TEST(QRCodeComponent, ModeKeepsCountInItsRange)
{
    TQRCode qr;
    qr.SetCode("0123456789012345678901234567890123456789012345678901234567890123");
    qr.SetMode(qrConnect);
    EXPECT_EQ(qr.Count(), 2);
    qr.SetMode(qrPlus);
    qr.SetCount(40);
    EXPECT_EQ(qr.Mode(), qrPlus);
    qr.SetMode(qrConnect);
    EXPECT_EQ(qr.Count(), 16);
    qr.SetMode(qrSingle);
    EXPECT_EQ(qr.Count(), 1);
}

// Hex pairs between two tildes become bytes, in either letter case, and a doubled tilde stands for
// one. If any escape is malformed, such as an odd digit, a letter past F or a missing closing
// tilde, the code is kept as it was typed and BinaryOperation switches itself off. Carriage return
// and line feed alone do not make the data binary.
TEST(QRCodeComponent, BinaryOperationEscapes)
{
    struct Case { const char *code; QByteArray data; bool binary; bool stillOn; };
    const Case cases[] = {
        {"A~41~B", "AAB", false, true},
        {"A~~B", "A~B", false, true},
        {"A~4~B", "A~4~B", false, false},
        {"~4G~", "~4G~", false, false},
        {"A~41", "A~41", false, false},
        {"x~000d0A1f~y", QByteArray("x\x00\x0d\x0a\x1fy", 6), true, true},
        {"~0d0a~", "\r\n", false, true},
        {"~7e7E~", "~~", false, true},
    };
    for (const Case &c : cases) {
        // Mode and mask are fixed to the values that drawn() gets below, so the two pictures can
        // differ only through their data.
        TQRCode qr;
        qr.SetMasktype(0);
        qr.SetEmode(2);
        qr.SetBinaryOperation(true);
        qr.SetCode(c.code);
        EXPECT_EQ(qr.Len(), c.data.size()) << c.code;
        EXPECT_EQ(qr.Binary(), c.binary) << c.code;
        EXPECT_EQ(qr.BinaryOperation(), c.stillOn) << c.code;
        // the symbol is that of the converted bytes
        auto plain = drawn(c.data, 1, 0, 0, 2);
        EXPECT_EQ(qr.Picture(), plain->Picture()) << c.code;
    }
}

// The listed offsets are the piece boundaries, starting with 0 and ending with the length. For 10
// bytes in 3 pieces the size is rounded up to 4, giving 4, 4 and 2. For 4 bytes in 3 pieces a size
// of 2 would use everything up in two, so it is 1 and the last piece takes the remaining 2.
TEST(QRCodeComponent, SplitsDataIntoPieces)
{
    struct Case {
        int len; int count; TQRMode mode; std::vector<int> offsets; TQRMode resultMode;
        QByteArray data = {};  // len times 'A' when empty
        int emode = -1;
    };
    const QByteArray kanji6("\x93\x5F\xE4\xAA\x8C\xEA", 6);  // three Shift JIS pairs
    const QByteArray kanji10 = kanji6 + QByteArray("\x93\xFA\x96\x7B", 4);
    // In the Kanji cases the cuts follow the pairs. Ten bytes in two pieces would be cut at 5, a
    // second byte, so the cut moves back to 4. Six bytes in four pieces would be cut at 1; moving
    // back would reach 0 and leave an empty piece, so it goes forward to 2, and the division ends
    // with three pieces.
    const Case cases[] = {
        {10, 3, qrSingle, {0, 4, 8, 10}, qrConnect},
        {11, 3, qrConnect, {0, 4, 8, 11}, qrConnect},
        {7, 3, qrPlus, {0, 3, 6, 7}, qrPlus},
        {4, 3, qrSingle, {0, 1, 2, 4}, qrConnect},
        {3, 8, qrSingle, {0, 1, 2, 3}, qrConnect},     // Count lowered to Len
        {40, 20, qrConnect, {}, qrPlus},                // 17 or more pieces
        {40, 1, qrConnect, {0, 40}, qrSingle},
        // Kanji mode never cuts a pair: a cut on a second byte moves back
        // when it stays after the previous cut, else forward; reaching Len
        // ends the division.
        {6, 4, qrSingle, {0, 2, 4, 6}, qrConnect, kanji6, 3},
        {10, 2, qrSingle, {0, 4, 10}, qrConnect, kanji10, 3},
        {6, 4, qrSingle, {0, 1, 2, 3, 6}, qrConnect, kanji6, -1},  // automatic mode: plain cuts
    };
    for (const Case &c : cases) {
        TQRCode qr;
        qr.SetMasktype(2);
        qr.SetVersion(2);
        qr.SetEmode(c.emode);
        qr.SetCode(c.data.isEmpty() ? QByteArray(c.len, 'A') : c.data);
        qr.SetCount(c.count);
        if (c.mode != qrSingle)
            qr.SetMode(c.mode);
        // SetMode may have changed the count, so it is set again. With 20 pieces qrConnect lowers
        // it to 16, and this second call brings back 20 and with it qrPlus. With 1 piece qrConnect
        // raises it to 2, and this call returns to single mode.
        qr.SetCount(c.count);
        EXPECT_TRUE(qr.SymbolDisped()) << c.len << "/" << c.count;
        EXPECT_EQ(qr.Mode(), c.resultMode) << c.len << "/" << c.count;
        if (!c.offsets.empty()) {
            ASSERT_EQ(qr.Count(), int(c.offsets.size()) - 1) << c.len << "/" << c.count;
            for (int i = 0; i <= qr.Count(); ++i)
                EXPECT_EQ(qr.Offset(i), c.offsets[std::size_t(i)]) << c.len << "/" << c.count << " @" << i;
        }
        // Checked for the case without a list too: whatever the division, the last piece ends at
        // the end of the data.
        EXPECT_EQ(qr.Offset(qr.Count()), c.len);
    }
    TQRCode qr;
    qr.SetCode("ABCDEF");
    qr.SetCount(2);
    // The exception is caught by hand because its text is compared as well. Offset accepts 0 to
    // Count, one value more than there are pieces.
    try {
        qr.Offset(3);
        ADD_FAILURE() << "no range error";
    } catch (const std::out_of_range &e) {
        EXPECT_STREQ(e.what(), "3 is not within the valid range of 0..2");
    }
    EXPECT_THROW(qr.Offset(-1), std::out_of_range);
}

// A cell is the symbol with its own spaces, and the layout is whole cells. Three symbols in two
// columns need two rows, so the height counts 2 x 38 although the last cell is empty.
TEST(QRCodeComponent, LayoutOfSeveralSymbols)
{
    TQRCode qr;
    qr.SetCode("ABCDEFGHI");
    qr.SetSymbolSpaceLeft(2);
    qr.SetSymbolSpaceRight(3);
    qr.SetSymbolSpaceUp(4);
    qr.SetSymbolSpaceDown(5);
    qr.SetColumn(2);
    qr.SetCount(3);
    EXPECT_EQ(qr.SymbolWidthS(), 29 + 5);
    EXPECT_EQ(qr.SymbolHeightS(), 29 + 9);
    EXPECT_EQ(qr.SymbolWidthA(), 2 * 34);
    EXPECT_EQ(qr.SymbolHeightA(), 2 * 38);
    EXPECT_EQ(qr.Width(), 29);  // without Match the picture is one symbol
    qr.SetMatch(true);
    qr.SetSymbolLeft(7);
    qr.SetSymbolTop(1);
    // The left and top origin adds to the picture once Match is on, giving 75 by 77 pixels.
    EXPECT_EQ(qr.Width(), 2 * 34 + 7);
    EXPECT_EQ(qr.Height(), 2 * 38 + 1);
    // the third symbol sits in the second row, first column; the fourth cell is empty
    const Matrix third = qrtest::readMatrix(qr.Picture(), 7 + 2, 1 + 38 + 4, 21, 1);
    // The first two rows of a finder pattern are enough to show that the symbol starts where the
    // layout puts it, with its quiet zone at (9, 43).
    EXPECT_EQ(third[0].substr(0, 7), "1111111");
    EXPECT_EQ(third[1].substr(0, 7), "1000001");
    const Matrix fourth = qrtest::readMatrix(qr.Picture(), 7 + 34 + 2, 1 + 38 + 4, 21, 1);
    EXPECT_EQ(fourth, Matrix(21, std::string(21, '0')));

    // sizes past the integers read as the nearest integer
    qr.SetSymbolSpaceLeft(INT_MAX);
    // 29 + 3 on top of INT_MAX would overflow, so the sum stops at the limit, and doubling it for
    // the two columns stops there as well.
    EXPECT_EQ(qr.SymbolWidthS(), INT_MAX);
    EXPECT_EQ(qr.SymbolWidthA(), INT_MAX);
    qr.SetSymbolSpaceUp(INT_MIN);
    qr.SetSymbolSpaceDown(INT_MIN);
    EXPECT_EQ(qr.SymbolHeightS(), INT_MIN);
    EXPECT_EQ(qr.SymbolHeightA(), INT_MIN);
    // Such sizes can be read, but nothing can be drawn with them.
    EXPECT_FALSE(qr.SymbolDisped());
}

TEST(QRCodeComponent, CommentLinesAndNumbering)
{
    // Dark pixels of a comment line inside a band of rows of the picture.
    const auto inkIn = [](const QImage &img, int y0, int y1) {
        // Counts all pixels that are not pure white, so the smoothed edges of letters count too.
        // The range is clamped to the picture, which lets callers pass bands that reach outside
        // it.
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(img.height(), y1); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixel(x, y) != 0xFFFFFFFF;
        return n;
    };
    TQRCode qr;
    qr.SetSymbolSpaceUp(30);
    qr.SetSymbolSpaceDown(30);
    qr.SetMatch(true);
    qr.SetCode("ABCDEFGH");
    // The upper comment falls in rows 0 to 29 and the lower one in the 30 rows after the symbol,
    // so the symbol's own dark modules stay out of both counts.
    const int h = qr.SymbolHeight();
    // Numbers need more than one symbol: with a count of 1 the default nbrIfVoid prints nothing,
    // even though the comment is empty.
    EXPECT_EQ(inkIn(qr.Picture(), 0, 30), 0);
    qr.SetCount(2);  // numbered: both comments empty, so each shows its number
    EXPECT_GT(inkIn(qr.Picture(), 0, 30), 0);
    EXPECT_GT(inkIn(qr.Picture(), 30 + h, 60 + h), 0);
    qr.SetNumbering(nbrNone);
    EXPECT_EQ(inkIn(qr.Picture(), 0, 30), 0);

    // A comment wider than the cell starts at the cell's left edge wherever it goes.
    qr.SetCount(1);
    qr.SetCommentUp(QStringLiteral("Sindicato dos Trabalhadores Rurais de Tarvenna"));
    const QImage left = qr.Picture();
    EXPECT_GT(inkIn(left, 0, 30), 0);
    qr.SetCommentUpLoc(locCenter);
    // Centring or right-aligning a text wider than its cell would start it left of the cell. The
    // start is held at the left edge instead, so all three positions give the same picture.
    EXPECT_EQ(qr.Picture(), left);
    qr.SetCommentUpLoc(locRight);
    EXPECT_EQ(qr.Picture(), left);
    // a short one moves
    qr.SetCommentUp(QStringLiteral("1"));
    const QImage shortRight = qr.Picture();
    qr.SetCommentUpLoc(locLeft);
    EXPECT_NE(qr.Picture(), shortRight);
}

// Each row changes one property and expects a new picture without any explicit repaint. The setup
// runs before the reference picture is taken, so only the change itself can explain a difference.
TEST(QRCodeComponent, RedrawsAfterEachChange)
{
    struct Case {
        const char *name;
        std::function<void(TQRCode &)> setup;
        std::function<void(TQRCode &)> change;
    };
    // Many properties are invisible on a plain symbol, and the setups make them count: a column
    // change needs two symbols, a comment needs room above or below, and switching Match off needs
    // an origin to remove.
    const auto none = [](TQRCode &) {};
    const auto roomUp = [](TQRCode &q) { q.SetSymbolSpaceUp(20); };
    const Case cases[] = {
        {"Code", none, [](TQRCode &q) { q.SetCode("OTHER"); }},
        {"Version", none, [](TQRCode &q) { q.SetVersion(3); }},
        {"Eclevel", none, [](TQRCode &q) { q.SetEclevel(3); }},
        {"Masktype", none, [](TQRCode &q) { q.SetMasktype(q.MasktypeR() == 0 ? 1 : 0); }},
        {"Emode", none, [](TQRCode &q) { q.SetEmode(2); }},
        {"Pxmag", none, [](TQRCode &q) { q.SetPxmag(2); }},
        {"Count", none, [](TQRCode &q) { q.SetCount(2); }},
        {"Column", [](TQRCode &q) { q.SetCount(2); }, [](TQRCode &q) { q.SetColumn(1); }},
        {"Mode", none, [](TQRCode &q) { q.SetMode(qrConnect); }},
        {"SymbolColor", none, [](TQRCode &q) { q.SetSymbolColor(Qt::darkBlue); }},
        {"BackColor", none, [](TQRCode &q) { q.SetBackColor(Qt::yellow); }},
        {"Reverse", none, [](TQRCode &q) { q.SetReverse(true); }},
        {"Transparent", none, [](TQRCode &q) { q.SetTransparent(true); }},
        {"Match", [](TQRCode &q) { q.SetSymbolLeft(5); }, [](TQRCode &q) { q.SetMatch(false); }},
        {"SymbolLeft", none, [](TQRCode &q) { q.SetSymbolLeft(3); }},
        {"SymbolTop", none, [](TQRCode &q) { q.SetSymbolTop(3); }},
        {"SymbolSpaceLeft", none, [](TQRCode &q) { q.SetSymbolSpaceLeft(3); }},
        {"SymbolSpaceRight", none, [](TQRCode &q) { q.SetSymbolSpaceRight(3); }},
        {"SymbolSpaceUp", none, [](TQRCode &q) { q.SetSymbolSpaceUp(3); }},
        {"SymbolSpaceDown", none, [](TQRCode &q) { q.SetSymbolSpaceDown(3); }},
        {"CommentUp", roomUp, [](TQRCode &q) { q.SetCommentUp(QStringLiteral("Sócio")); }},
        {"CommentDown", [](TQRCode &q) { q.SetSymbolSpaceDown(20); },
         [](TQRCode &q) { q.SetCommentDown(QStringLiteral("Sócio")); }},
        {"CommentUpLoc", [](TQRCode &q) { q.SetSymbolSpaceUp(20); q.SetCommentUp(QStringLiteral("1")); },
         [](TQRCode &q) { q.SetCommentUpLoc(locRight); }},
        {"ComFont", [](TQRCode &q) { q.SetSymbolSpaceUp(20); q.SetCommentUp(QStringLiteral("1")); },
         [](TQRCode &q) { QFont f = q.ComFont(); f.setPixelSize(16); q.SetComFont(f); }},
        {"Numbering", [](TQRCode &q) { q.SetSymbolSpaceUp(20); q.SetCount(2); },
         [](TQRCode &q) { q.SetNumbering(nbrNone); }},
        {"BinaryOperation", [](TQRCode &q) { q.SetCode("~41~"); }, [](TQRCode &q) { q.SetBinaryOperation(true); }},
    };
    for (const Case &c : cases) {
        TQRCode qr;
        // Without Match the picture stays one symbol in size, and changes to origin, spaces and
        // columns could not be told apart in it.
        qr.SetMatch(true);
        qr.SetCode("HELLO 123");
        c.setup(qr);
        const QImage before = qr.Picture();
        c.change(qr);
        EXPECT_TRUE(qr.SymbolDisped()) << c.name;
        EXPECT_NE(qr.Picture(), before) << c.name;
    }

    // AutoVersion and SymbolDebug are only stored.
    TQRCode qr;
    // 40 letters take 4 + 9 + 20 x 11 = 233 bits. That is over the 152 of 1-L but within the 272
    // of 2-L, so the drawing fails until the version may grow.
    qr.SetCode(QByteArray(40, 'A'));
    EXPECT_FALSE(qr.SymbolDisped());
    qr.SetAutoVersion(true);
    EXPECT_EQ(qr.Version(), 1);
    EXPECT_FALSE(qr.SymbolDisped());
    // The stored AutoVersion takes effect at this repaint, not when it was set.
    EXPECT_TRUE(qr.RepaintSymbol());
    EXPECT_EQ(qr.Version(), 2);
    const QImage drawnPicture = qr.Picture();
    qr.SetSymbolDebug(true);
    EXPECT_EQ(qr.Picture(), drawnPicture);
    qr.SetCode(QByteArray(40, 'B'));  // encoded, not drawn
    EXPECT_TRUE(qr.SymbolDisped());
    // With one pixel per module, (4, 4) is the corner of the first finder and would be dark in any
    // drawn symbol.
    EXPECT_EQ(qr.Picture().pixel(4, 4), 0xFFFFFFFF);
}

// Records the handlers' names as they fire. A code change puts its own pair of events around the
// painting pair, while another property fires only the painting pair.
TEST(QRCodeComponent, EventsInOrder)
{
    TQRCode qr;
    std::vector<std::string> seen;
    const auto record = [&seen](const char *name) {
        // The name is captured by value and the list by reference, so the four handlers append to
        // one sequence.
        return [&seen, name](TQRCode *sender, bool watch) {
            EXPECT_NE(sender, nullptr);
            EXPECT_FALSE(watch);
            seen.emplace_back(name);
        };
    };
    qr.OnChangeCode = record("change");
    qr.OnPaintSymbol = record("paint");
    qr.OnPaintedSymbol = record("painted");
    qr.OnChangedCode = record("changed");
    qr.SetCode("ABC");
    EXPECT_EQ(seen, (std::vector<std::string>{"change", "paint", "painted", "changed"}));
    seen.clear();
    qr.SetPxmag(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"paint", "painted"}));
    seen.clear();
    // While drawing is off no event fires, not even those of the code change. Switching it on
    // draws once for both changes, so one painting pair follows.
    qr.SetSymbolEnabled(false);
    qr.SetCode("DEF");
    qr.SetPxmag(3);
    EXPECT_TRUE(seen.empty());
    qr.SetSymbolEnabled(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"paint", "painted"}));
}

// Errors do not throw. They show in SymbolDisped and in the result of PaintSymbol, and the table
// also pins what happens to the picture.
TEST(QRCodeComponent, FailuresAreVisibleToTheCaller)
{
    struct Case {
        const char *name; QByteArray code; int version; int emode;
        std::function<void(TQRCode &)> setup = {};
        bool keepsPicture = true;  // the bitmap of the drawing's start stays
    };
    // Layout errors that depend on the size of the whole picture arise only with Match on, so this
    // wrapper sets it before the faulty value.
    const auto matchWith = [](std::function<void(TQRCode &)> set) {
        return [set](TQRCode &q) { q.SetMatch(true); set(q); };
    };
    // The sizes sit near their limits. 18 bytes need 4 + 8 + 144 = 156 bits where 1-L has 152, and
    // 2954 bytes are one more than 40-L takes. Spaces of 9000 make a square of 9029 pixels, about
    // 326 million bytes at four per pixel, though each side is within 32768. Three rows of INT_MAX
    // / 2 pass the integers although a single one does not.
    const Case cases[] = {
        {"too long for version 1-L", QByteArray(18, 'a'), 1, 2},
        {"letter in numeric mode", "123A", 1, 0},
        {"lower case in alphanumeric mode", "ABc", 1, 1},
        {"odd byte in Kanji mode", QByteArray("\x93\x5F\x93", 3), 1, 3},
        {"Kanji pair past the last Kanji value", QByteArray("\xEB\xC0", 2), 1, 3},
        {"too long for version 40", QByteArray(2954, 'x'), 40, 2},
        {"no room for the layout", "ABC", 1, -1, matchWith([](TQRCode &q) { q.SetSymbolSpaceLeft(-100); }), false},
        {"bitmap wider than 32768", "ABC", 1, -1, matchWith([](TQRCode &q) { q.SetSymbolSpaceRight(40000); }), false},
        {"bitmap over 256 MB", "ABC", 1, -1,
         matchWith([](TQRCode &q) { q.SetSymbolSpaceRight(9000); q.SetSymbolSpaceDown(9000); }), false},
        {"cell wider than the integers", "ABC", 1, -1, [](TQRCode &q) { q.SetSymbolSpaceLeft(INT_MAX); }},
        {"layout taller than the integers", "ABCDEF", 1, -1,
         [](TQRCode &q) { q.SetColumn(1); q.SetCount(3); q.SetSymbolSpaceDown(INT_MAX / 2); }},
        {"layout past the integers from its origin", "ABC", 1, -1,
         matchWith([](TQRCode &q) { q.SetSymbolLeft(INT_MAX - 10); })},
        {"comment above an origin at the integers' end", "ABC", 1, -1,
         [](TQRCode &q) { q.SetCommentUp(QStringLiteral("1")); q.SetSymbolTop(INT_MIN); }},
    };
    for (const Case &c : cases) {
        auto qr = drawn(c.code, c.version, 0, -1, c.emode);
        // The setup runs on a component that has already tried to draw. In the layout cases that
        // first drawing succeeded, so they also show whether a later failure removes an existing
        // picture.
        if (c.setup)
            c.setup(*qr);
        EXPECT_FALSE(qr->SymbolDisped()) << c.name;
        EXPECT_FALSE(qr->PaintSymbol()) << c.name;
        EXPECT_EQ(qr->Empty(), !c.keepsPicture) << c.name;
        // ClearOption takes effect at once on a failed drawing; no repaint is needed to empty the
        // picture.
        qr->SetClearOption(true);
        EXPECT_TRUE(qr->Empty()) << c.name;
    }
    // the last Kanji value and a valid pair are written
    EXPECT_TRUE(drawn(QByteArray("\xEB\xBF\x93\x5F", 4), 1, 0, -1, 3)->SymbolDisped());
    // the refused pair is bytes in automatic mode
    EXPECT_TRUE(drawn(QByteArray("\xEB\xC0", 2), 1, 0, -1, -1)->SymbolDisped());

    // A second piece that fails leaves the first symbol, unless ClearOption.
    for (const bool clear : {false, true}) {
        // The four characters are cut into "12" and "3A". The first piece is valid in numeric mode
        // and gets drawn; the second then fails on its letter.
        TQRCode qr;
        qr.SetEmode(0);
        qr.SetClearOption(clear);
        qr.SetCode("123A");
        qr.SetCount(2);
        EXPECT_FALSE(qr.SymbolDisped());
        EXPECT_EQ(qr.Empty(), clear);
        if (!clear) {
            EXPECT_EQ(qr.Picture().pixel(4, 4), 0xFF000000u);  // finder of symbol 1
        }
    }
}

// The first guess goes by length against the alphanumeric capacity, and the version then grows
// until the encoded stream fits. Here that is 212 bits, which fit the 272 of 2-L. The picture is
// 25 + 8 = 33 pixels wide.
TEST(QRCodeComponent, AutomaticVersionHoldsTheRealStream)
{
    // 25 lower-case letters: the alphanumeric capacity of 1-L says version 1,
    // but they are bytes and need version 2.
    ASSERT_EQ(qr::versionTable()[1].level[0].capacity[qr::ModeAlphanumeric], 25);
    TQRCode qr;
    qr.SetAutoVersion(true);
    qr.SetCode(QByteArray(25, 'a'));
    EXPECT_TRUE(qr.SymbolDisped());
    EXPECT_EQ(qr.Version(), 2);
    EXPECT_EQ(qr.Width(), 33);

    // Version 0 makes the same choice once.
    TQRCode once;
    // This first drawing fails at version 1. Setting version 0 starts a new choice and draws, and
    // afterwards Version() gives the version found, not 0.
    once.SetCode(QByteArray(25, 'a'));
    once.SetVersion(0);
    EXPECT_TRUE(once.SymbolDisped());
    EXPECT_EQ(once.Version(), 2);

    // Set while drawing is off, it is made at the next drawing; a version
    // set after it replaces it.
    for (const int after : {0, 1}) {
        // The request made by version 0 has to survive until drawing is switched on. When version
        // 1 is set after it, the request is gone and the 25 bytes fail to fit.
        TQRCode off;
        off.SetCode(QByteArray(25, 'a'));
        off.SetSymbolEnabled(false);
        off.SetVersion(0);
        if (after != 0)
            off.SetVersion(after);
        off.SetSymbolEnabled(true);
        EXPECT_EQ(off.SymbolDisped(), after == 0) << after;
        EXPECT_EQ(off.Version(), after == 0 ? 2 : 1) << after;
    }
}

TEST(QRCodeComponent, PictureDrawsAndSavesAsBmp)
{
    TQRCode qr;
    qr.SetPxmag(2);
    qr.SetCode("Quorvane");
    ASSERT_TRUE(qr.SymbolDisped());

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("qr.bmp"));
    ASSERT_TRUE(qr.SaveToFile(file));
    QImage loaded(file, "BMP");
    // The pixel format after loading need not be that of the picture, so both are converted before
    // they are compared.
    EXPECT_EQ(loaded.convertToFormat(QImage::Format_RGB32), qr.Picture().convertToFormat(QImage::Format_RGB32));

    QImage canvas(100, 100, QImage::Format_RGB32);
    canvas.fill(Qt::red);
    {
        // The inner block ends the painter before the canvas is read.
        QPainter p(&canvas);
        qr.Draw(p, 10, 20);
    }
    EXPECT_EQ(canvas.copy(10, 20, qr.Width(), qr.Height()), qr.Picture());
    EXPECT_EQ(canvas.pixel(9, 20), QColor(Qt::red).rgb());

    // Transparent: the light parts let the canvas show through; the BMP file,
    // which keeps no transparency, has them in the light colour.
    const QImage opaque = qr.Picture().convertToFormat(QImage::Format_RGB32);
    // The opaque copy was taken before this line, since later comparisons need the colours without
    // transparency.
    qr.SetTransparent(true);
    EXPECT_TRUE(qr.Transparent());
    ASSERT_TRUE(qr.SaveToFile(file));
    EXPECT_EQ(QImage(file, "BMP").convertToFormat(QImage::Format_RGB32), opaque);
    qr.SetSymbolColor(Qt::darkBlue);
    qr.SetReverse(true);  // the light colour is SymbolColor
    ASSERT_TRUE(qr.SaveToFile(file));
    const QImage reversed(file, "BMP");
    // Reverse swaps the two colours, so the quiet zone takes the dark blue and the finder at (8,
    // 8), four modules of two pixels in, takes the white background colour.
    EXPECT_EQ(reversed.pixel(0, 0), QColor(Qt::darkBlue).rgb());  // quiet zone
    EXPECT_EQ(reversed.pixel(4 * 2, 4 * 2), 0xFFFFFFFFu);        // finder
    qr.SetReverse(false);
    qr.SetSymbolColor(Qt::black);
    canvas.fill(Qt::red);
    {
        QPainter p(&canvas);
        qr.Draw(p, 0, 0);
    }
    EXPECT_EQ(canvas.pixel(0, 0), QColor(Qt::red).rgb());
    EXPECT_EQ(canvas.pixel(8, 8), 0xFF000000);  // finder, dark
    // Transparent reads as false while Match is on, although it was set to true above.
    qr.SetMatch(true);
    EXPECT_FALSE(qr.Transparent());

    // A component that has drawn nothing has no picture to write, and saving reports this by its
    // result.
    TQRCode none;
    EXPECT_FALSE(none.SaveToFile(file));
}

// Fixes the token for known keys and ids, since a changed token would no longer match links
// already built. It has 20 digits with leading zeros kept, as the third case shows, and the same
// id under another key gives another token.
TEST(CardLink, TokenIsTheKeyedMacOfTheId)
{
    struct Case { const char *key; const char *id; const char *token; };
    // HMAC-SHA-256 computed independently (Python's hmac module)
    const Case cases[] = {
        {"chave-de-teste", "1", "10665931422954601220"},
        {"chave-de-teste", "123456", "17997103683345220508"},
        {"chave-de-teste", "98765432109", "03584679688706313663"},
        {"outra chave", "123456", "18113603171191142410"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cardToken(QString::fromLatin1(c.id), QByteArray(c.key)).value_or(QString()),
                  QString::fromLatin1(c.token)) << c.id;
    // no key, or an id that is not decimal digits: no token and no link
    const QString refusedIds[] = {QString(), QStringLiteral("12a"), QStringLiteral("-1"), QStringLiteral(" 1"),
                                  QString::fromUtf8("\u0661\u0662")};
    // The last id in the list holds digits of another script. They count as digits in Unicode, but
    // only 0 to 9 are accepted.
    EXPECT_FALSE(cardToken(QStringLiteral("123456"), QByteArray()).has_value());
    EXPECT_FALSE(cardLink(QStringLiteral("consulta.exemplo.org"), QStringLiteral("123456"), QByteArray()).has_value());
    for (const QString &id : refusedIds) {
        EXPECT_FALSE(cardToken(id, "chave-de-teste").has_value()) << id.toStdString();
        EXPECT_FALSE(cardLink(QStringLiteral("consulta.exemplo.org"), id, "chave-de-teste").has_value())
            << id.toStdString();
    }

    const QString link =
        cardLink(QStringLiteral("consulta.exemplo.org"), QStringLiteral("123456"), "chave-de-teste").value_or(QString());
    EXPECT_EQ(link, QStringLiteral("consulta.exemplo.org/ConsultaQRSocio.dll?eave=17997103683345220508&ogico=123456&ipo=020"));
    // Compares the optional itself with the text, so a missing link would fail here instead of
    // passing as an empty string.
    EXPECT_EQ(cardLink(QStringLiteral("consulta.exemplo.org"), QStringLiteral("123456"), "chave-de-teste"), link);
    // The encoded bytes start with the UTF-8 byte order mark. The literal is split because the
    // letter a would otherwise extend the \xBF escape.
    EXPECT_EQ(cardLinkCode(QStringLiteral("a")), QByteArray("\xEF\xBB\xBF" "a"));
}

// One more digit in the id moves the link across the byte capacity of 4-L: 13 + 61 + 1 + 3 = 78
// bytes still fit version 4, and 79 need version 5. At three pixels per module the sides are 41 x
// 3 = 123 and 45 x 3 = 135.
TEST(CardLink, VersionFollowsTheLengthInBytes)
{
    // host of 13 bytes + 61 fixed bytes + id; the BOM adds 3.
    struct Case { const char *id; int bytes; int version; int side; };
    const Case cases[] = {{"7", 78, 4, (33 + 8) * 3}, {"77", 79, 5, (37 + 8) * 3}};
    for (const Case &c : cases) {
        const QString link = cardLink(QStringLiteral("qr.exemplo.br"), QString::fromLatin1(c.id), "k").value_or(QString());
        ASSERT_EQ(cardLinkCode(link).size(), c.bytes);
        TQRCode qr;
        EXPECT_TRUE(paintCardLink(qr, link));
        EXPECT_EQ(qr.Version(), c.version) << c.bytes;
        EXPECT_EQ(qr.Eclevel(), 0);
        EXPECT_EQ(qr.Pxmag(), 3);
        EXPECT_EQ(qr.Width(), c.side);
        EXPECT_EQ(qr.Height(), c.side);
        const auto picture = cardLinkPicture(link);
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(*picture, qr.Picture());

        // an object used before gives the same picture
        TQRCode reused;
        // Sets properties that would alter the picture to values other than the defaults,
        // switching drawing off last. paintCardLink has to undo all of them; a property added to
        // the component later belongs in this list too.
        reused.SetCode("~41~ OTHER DATA");
        reused.SetEclevel(3);
        reused.SetMasktype(5);
        reused.SetVersion(9);
        reused.SetCount(3);
        reused.SetMode(qrConnect);
        reused.SetBinaryOperation(true);
        reused.SetMatch(true);
        reused.SetSymbolLeft(5);
        reused.SetSymbolTop(6);
        reused.SetSymbolSpaceLeft(7);
        reused.SetSymbolSpaceRight(8);
        reused.SetSymbolSpaceUp(30);
        reused.SetSymbolSpaceDown(30);
        reused.SetCommentUp(QStringLiteral("Acima"));
        reused.SetCommentDown(QStringLiteral("Abaixo"));
        reused.SetSymbolColor(Qt::darkBlue);
        reused.SetBackColor(Qt::yellow);
        reused.SetReverse(true);
        reused.SetTransparent(true);
        reused.SetPxmag(1);
        reused.SetSymbolDebug(true);
        reused.SetSymbolEnabled(false);
        EXPECT_TRUE(paintCardLink(reused, link));
        // Equal pictures show that nothing of the earlier state leaked in: colours, spaces,
        // comments, mask or escapes.
        EXPECT_EQ(reused.Picture(), qr.Picture()) << c.bytes;
        EXPECT_EQ(reused.Version(), c.version);
        EXPECT_EQ(reused.Count(), 1);
    }
    // 3000 characters and the byte order mark make 3003 bytes, more than the 2953 of 40-L, so
    // there is no picture.
    EXPECT_FALSE(cardLinkPicture(QString(3000, QLatin1Char('x'))).has_value());
}
