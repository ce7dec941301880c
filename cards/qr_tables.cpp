/*
 * Builds at compile time the constant tables behind encoding: block layout and capacities per
 * version and level, the arithmetic of GF(256), generator polynomials and version information
 * words. The version table grows out of two compact lists, error correction figures and alignment
 * centres, and the rest of each record is calculated. The generators are computed with the field's
 * tables, so kField has to be defined before them. Callers reach the results through the small
 * accessors at the end, while format words are worked out on each call.
 */
#include "cards/qr_tables.h"

namespace qrv::qr {
namespace {

// Error correction characteristics per version: codewords of error
// correction per block and number of blocks, for L, M, Q and H.
struct EcRow { int ecL, blkL, ecM, blkM, ecQ, blkQ, ecH, blkH; };
// Row v - 1 belongs to version v. The block counts are totals per level; buildVersionTable splits
// them into short and long blocks.
constexpr EcRow kEcRows[kMaxVersion] = {
    { 7,  1, 10,  1, 13,  1, 17,  1}, {10,  1, 16,  1, 22,  1, 28,  1},
    {15,  1, 26,  1, 18,  2, 22,  2}, {20,  1, 18,  2, 26,  2, 16,  4},
    {26,  1, 24,  2, 18,  4, 22,  4}, {18,  2, 16,  4, 24,  4, 28,  4},
    {20,  2, 18,  4, 18,  6, 26,  5}, {24,  2, 22,  4, 22,  6, 26,  6},
    {30,  2, 22,  5, 20,  8, 24,  8}, {18,  4, 26,  5, 24,  8, 28,  8},
    {20,  4, 30,  5, 28,  8, 24, 11}, {24,  4, 22,  8, 26, 10, 28, 11},
    {26,  4, 22,  9, 24, 12, 22, 16}, {30,  4, 24,  9, 20, 16, 24, 16},
    {22,  6, 24, 10, 30, 12, 24, 18}, {24,  6, 28, 10, 24, 17, 30, 16},
    {28,  6, 28, 11, 28, 16, 28, 19}, {30,  6, 26, 13, 28, 18, 28, 21},
    {28,  7, 26, 14, 26, 21, 26, 25}, {28,  8, 26, 16, 30, 20, 28, 25},
    {28,  8, 26, 17, 28, 23, 30, 25}, {28,  9, 28, 17, 30, 23, 24, 34},
    {30,  9, 28, 18, 30, 25, 30, 30}, {30, 10, 28, 20, 30, 27, 30, 32},
    {26, 12, 28, 21, 30, 29, 30, 35}, {28, 12, 28, 23, 28, 34, 30, 37},
    {30, 12, 28, 25, 30, 34, 30, 40}, {30, 13, 28, 26, 30, 35, 30, 42},
    {30, 14, 28, 28, 30, 38, 30, 45}, {30, 15, 28, 29, 30, 40, 30, 48},
    {30, 16, 28, 31, 30, 43, 30, 51}, {30, 17, 28, 33, 30, 45, 30, 54},
    {30, 18, 28, 35, 30, 48, 30, 57}, {30, 19, 28, 37, 30, 51, 30, 60},
    {30, 19, 28, 38, 30, 53, 30, 63}, {30, 20, 28, 40, 30, 56, 30, 66},
    {30, 21, 28, 43, 30, 59, 30, 70}, {30, 22, 28, 45, 30, 62, 30, 74},
    {30, 24, 28, 47, 30, 65, 30, 77}, {30, 25, 28, 49, 30, 68, 30, 81},
};

// Alignment pattern centre coordinates (rows and columns), 0-terminated.
constexpr int kAlign[kMaxVersion][7] = {
    {}, {6, 18}, {6, 22}, {6, 26}, {6, 30}, {6, 34},
    {6, 22, 38}, {6, 24, 42}, {6, 26, 46}, {6, 28, 50}, {6, 30, 54}, {6, 32, 58}, {6, 34, 62},
    {6, 26, 46, 66}, {6, 26, 48, 70}, {6, 26, 50, 74}, {6, 30, 54, 78}, {6, 30, 56, 82},
    {6, 30, 58, 86}, {6, 34, 62, 90},
    {6, 28, 50, 72, 94}, {6, 26, 50, 74, 98}, {6, 30, 54, 78, 102}, {6, 28, 54, 80, 106},
    {6, 32, 58, 84, 110}, {6, 30, 58, 86, 114}, {6, 34, 62, 90, 118},
    {6, 26, 50, 74, 98, 122}, {6, 30, 54, 78, 102, 126}, {6, 26, 52, 78, 104, 130},
    {6, 30, 56, 82, 108, 134}, {6, 34, 60, 86, 112, 138}, {6, 30, 58, 86, 114, 142},
    {6, 34, 62, 90, 118, 146},
    {6, 30, 54, 78, 102, 126, 150}, {6, 24, 50, 76, 102, 128, 154}, {6, 28, 54, 80, 106, 132, 158},
    {6, 32, 58, 84, 110, 136, 162}, {6, 26, 54, 82, 110, 138, 166}, {6, 30, 58, 86, 114, 142, 170},
};

// Modules of a symbol left for codewords once the function patterns, the
// format and the version information are taken out.
constexpr int dataModules(int v)
{
    // The square (4v + 17)^2 less three 8 x 8 finder corners (192), 31 modules of format
    // information and dark module, and two timing lines of 4v + 1 each. Version 1 gives 208
    // modules, or 26 codewords.
    int n = (16 * v + 128) * v + 64;
    if (v >= 2) {
        // a is the number of alignment centres per side. Of the a * a positions three fall on
        // finders, and the others take 25 modules each; 2(a - 2) of them share 5 modules with a
        // timing line already subtracted. Version 2 loses 25 for its single pattern.
        const int a = v / 7 + 2;
        n -= (25 * a - 10) * a - 55;
        if (v >= 7)
            n -= 36;
    }
    return n;
}

// Misdecode protection codewords of the smallest symbols: the correction
// capacity is (e - p) / 2.
constexpr int misdecodeProtection(int v, int level)
{
    // Version 1 at level L has 7 correction codewords, so it corrects (7 - 3) / 2 = 2 errors per
    // block.
    if (v == 1)
        return level == LevelL ? 3 : level == LevelM ? 2 : 1;
    if (v == 2 && level == LevelL)
        return 2;
    if (v == 3 && level == LevelL)
        return 1;
    return 0;
}

constexpr int countBits(int v, int mode)
{
    // Rows stand for versions 1 to 9, 10 to 26 and 27 to 40; columns follow the mode numbers.
    constexpr int bits[3][4] = {{10, 9, 8, 8}, {12, 11, 16, 10}, {14, 13, 16, 12}};
    return bits[v <= 9 ? 0 : v <= 26 ? 1 : 2][mode];
}

// Largest character count whose single segment (mode indicator, count
// indicator, data bits) fits into the data bits.
constexpr int segmentCapacity(int dataBits, int v, int mode)
{
    const int room = dataBits - 4 - countBits(v, mode);
    if (room < 0)
        return 0;
    switch (mode) {
    case ModeNumeric: {
        // Version 1 at level L has 152 data bits, and 152 - 4 - 10 leaves 138. Thirteen groups of
        // three give 39 digits, and the 8 bits over hold two more, so the capacity is 41.
        const int n = room / 10 * 3;
        const int rest = room % 10;
        return n + (rest >= 7 ? 2 : rest >= 4 ? 1 : 0);
    }
    case ModeAlphanumeric:
        return room / 11 * 2 + (room % 11 >= 6 ? 1 : 0);
    case ModeByte:
        return room / 8;
    default:
        // Counts characters of two bytes, not bytes.
        return room / 13;
    }
}

constexpr VersionTable buildVersionTable()
{
    VersionTable t{};
    for (int v = 1; v <= kMaxVersion; ++v) {
        VersionRecord &r = t[v];
        const EcRow &ec = kEcRows[v - 1];
        r.version = v;
        r.modules = 4 * v + 17;
        r.totalcodewords = dataModules(v) / 8;
        r.remainderbits = dataModules(v) % 8;
        for (int m = 0; m < 4; ++m)
            r.countbits[m] = countBits(v, m);
        const int ecPerBlock[4] = {ec.ecL, ec.ecM, ec.ecQ, ec.ecH};
        const int blocks[4] = {ec.blkL, ec.blkM, ec.blkQ, ec.blkH};
        for (int l = 0; l < 4; ++l) {
            LevelRecord &lr = r.level[l];
            // Codewords that do not divide evenly make some blocks one longer. Version 5 at level
            // Q has 134 in 4 blocks: two of 33 and two of 34, with 15 and 16 data codewords.
            const int shortTotal = r.totalcodewords / blocks[l];
            const int longBlocks = r.totalcodewords % blocks[l];
            const int correct = (ecPerBlock[l] - misdecodeProtection(v, l)) / 2;
            // Short blocks must come first: InterleaveCodewords takes the longest data length from
            // the last kind.
            lr.kind[0] = {blocks[l] - longBlocks, shortTotal, shortTotal - ecPerBlock[l], correct};
            lr.kinds = 1;
            if (longBlocks > 0) {
                lr.kind[1] = {longBlocks, shortTotal + 1, shortTotal + 1 - ecPerBlock[l], correct};
                lr.kinds = 2;
            }
            lr.datacodewords = r.totalcodewords - blocks[l] * ecPerBlock[l];
            for (int m = 0; m < 4; ++m)
                lr.capacity[m] = segmentCapacity(lr.datacodewords * 8, v, m);
        }
        // Rows with seven centres have no terminating 0, so the bound on i is needed. Version 1
        // has no centres and keeps aligncount 0.
        for (int i = 0; i < 7 && kAlign[v - 1][i] != 0; ++i) {
            r.aligncoord[i] = kAlign[v - 1][i];
            r.aligncount = i + 1;
        }
    }
    return t;
}

constexpr GaloisField buildGaloisField()
{
    // log[0] is never assigned and stays 0, so users of the table must treat zero separately.
    GaloisField f{};
    int x = 1;
    for (int i = 0; i < 255; ++i) {
        f.exp[i] = std::uint8_t(x);
        f.log[x] = std::uint8_t(i);
        x <<= 1;
        // Doubling past 8 bits is reduced by the field polynomial: after exp[7] = 128 comes 256 ^
        // 0x11D = 29.
        if (x & 0x100)
            x ^= 0x11D;
    }
    f.exp[255] = 1;
    return f;
}

constexpr VersionTable kVersionTable = buildVersionTable();
constexpr GaloisField kField = buildGaloisField();

// Says which degrees get a table; for the others generatorExponents returns null.
constexpr bool hasGenerator(int e)
{
    if (e >= 32)
        return e <= kMaxGeneratorDegree && e % 2 == 0;
    constexpr int listed[] = {7, 10, 13, 15, 16, 17, 18, 20, 22, 24, 26, 28, 30};
    for (int d : listed)
        if (d == e)
            return true;
    return false;
}

using GeneratorTable = std::array<std::array<std::uint8_t, kMaxGeneratorDegree>, kMaxGeneratorDegree + 1>;

// g(x) = (x - a^0)(x - a^1)...(x - a^(e-1)), coefficients turned into exponents.
constexpr GeneratorTable buildGenerators()
{
    GeneratorTable t{};
    for (int e = 1; e <= kMaxGeneratorDegree; ++e) {
        if (!hasGenerator(e))
            continue;
        std::array<int, kMaxGeneratorDegree + 1> c{};  // c[i]: coefficient of x^i
        c[0] = 1;
        for (int i = 0; i < e; ++i) {
            // multiply by (x + a^i)
            std::array<int, kMaxGeneratorDegree + 1> n{};
            for (int k = 0; k <= i; ++k) {
                // Addition and subtraction are both XOR in this field, so the factor (x - a^i) is
                // the same as (x + a^i).
                n[k + 1] ^= c[k];
                if (c[k] != 0)
                    n[k] ^= kField.exp[(kField.log[c[k]] + i) % 255];
            }
            c = n;
        }
        // Stored from x^(e-1) down, the order in which AddErrorCorrection's register is laid out;
        // the leading coefficient, being 1, is omitted.
        for (int j = 0; j < e; ++j)
            t[e][j] = kField.log[c[e - 1 - j]];
    }
    return t;
}

constexpr GeneratorTable kGenerators = buildGenerators();

// Long division over single bits, with XOR as subtraction. The value must already be shifted left
// by polyDegree. For version 7, 0x7000 ^ (0x1F25 << 2) = 0xC94, which is below bit 12 and so is
// the remainder.
constexpr std::uint32_t bchRemainder(std::uint32_t value, std::uint32_t poly, int polyDegree)
{
    int top = 31;
    while (top >= polyDegree) {
        if (value & (1u << top))
            value ^= poly << (top - polyDegree);
        --top;
    }
    return value;
}

constexpr std::array<std::uint32_t, kMaxVersion + 1> buildVersionInfo()
{
    std::array<std::uint32_t, kMaxVersion + 1> t{};
    // Entries below 7 stay 0, as those symbols carry no version information.
    for (std::uint32_t v = 7; v <= kMaxVersion; ++v)
        t[v] = (v << 12) | bchRemainder(v << 12, 0x1F25, 12);
    return t;
}

constexpr std::array<std::uint32_t, kMaxVersion + 1> kVersionInfo = buildVersionInfo();

} // namespace

const VersionTable &versionTable() { return kVersionTable; }

const GaloisField &galoisField() { return kField; }

const std::uint8_t *generatorExponents(int degree)
{
    if (degree < 1 || degree > kMaxGeneratorDegree || !hasGenerator(degree))
        return nullptr;
    return kGenerators[degree].data();
}

std::uint32_t versionInfoWord(int version)
{
    return version >= 1 && version <= kMaxVersion ? kVersionInfo[version] : 0;
}

std::uint32_t formatInfoWord(int level, int mask)
{
    // The codes do not follow the level order: L is 01 and M is 00.
    static constexpr std::uint32_t indicator[4] = {0b01, 0b00, 0b11, 0b10};  // L M Q H
    const std::uint32_t data = (indicator[level & 3] << 3) | std::uint32_t(mask & 7);
    // The final XOR keeps the word from being all zeros: level M with mask 0 has data 0 and yields
    // 0x5412. Level L with mask 0 gives 0x2000 | 0x3D6, and after the XOR 0x77C4.
    return ((data << 10) | bchRemainder(data << 10, 0x537, 10)) ^ 0x5412;
}

} // namespace qrv::qr
