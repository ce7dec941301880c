// The module matrix of one symbol: Reed-Solomon error correction per block,
// interleaving, function patterns, codeword placement, masking and the
// format and version information.
#include "cards/mqrcode.h"
#include "cards/qr_mask.h"

#include <algorithm>
#include <cstring>

namespace qrv {

using namespace qr;

// Handles the blocks in the order of the level record, with dpos and epos running on across both
// kinds, so dataword and ecword hold the blocks end to end. The data codewords must be complete,
// padding included, before this runs.
void TQRCode::AddErrorCorrection()
{
    const GaloisField &gf = galoisField();
    const LevelRecord &lev = Lev();
    int dpos = 0;
    int epos = 0;
    for (int kind = 0; kind < lev.kinds; ++kind) {
        const BlockKind &bk = lev.kind[kind];
        const int k = bk.data;
        const int e = bk.total - bk.data;
        // Exponents of the generator's coefficients from x^(e-1) down; the leading 1 is left out.
        // The pointer is null for a degree without a table, so e must be one that has it.
        const std::uint8_t *gen = generatorExponents(e);
        for (int b = 0; b < bk.blocks; ++b) {
            // Remainder of the block's data polynomial times x^e divided by
            // the generator, kept in the register.
            std::fill_n(rswork.begin(), e, std::uint8_t(0));
            for (int i = 0; i < k; ++i) {
                const std::uint8_t lead = dataword[dpos + i] ^ rswork[0];
                // The ranges overlap, which memmove allows and memcpy does not.
                std::memmove(rswork.data(), rswork.data() + 1, std::size_t(e - 1));
                rswork[e - 1] = 0;
                // Zero has no logarithm: log[0] holds 0, the same as log[1], so without this test
                // a zero would be multiplied as if it were 1.
                if (lead != 0) {
                    const int lg = gf.log[lead];
                    for (int j = 0; j < e; ++j)
                        rswork[j] ^= gf.exp[(gen[j] + lg) % 255];
                }
            }
            std::copy_n(rswork.begin(), e, ecword.begin() + epos);
            dpos += k;
            epos += e;
        }
    }
}

// Takes the first codeword of every block, then the second, and so on, first for data and then for
// error correction. This spreads local damage in the symbol over several blocks.
void TQRCode::InterleaveCodewords()
{
    const LevelRecord &lev = Lev();
    // One value serves both kinds, because long blocks differ from short ones by one data codeword
    // only.
    const int e = lev.kind[0].total - lev.kind[0].data;
    int pos = 0;
    // The last kind has the longest blocks. With two blocks of 15 and two of 16, the round i = 15
    // takes a codeword from the long ones only.
    const int maxData = lev.kind[lev.kinds - 1].data;
    for (int i = 0; i < maxData; ++i) {
        int start = 0;
        for (int kind = 0; kind < lev.kinds; ++kind) {
            const BlockKind &bk = lev.kind[kind];
            for (int b = 0; b < bk.blocks; ++b, start += bk.data)
                if (i < bk.data)
                    codeword[pos++] = dataword[start + i];
        }
    }
    const int blocks = lev.kind[0].blocks + (lev.kinds > 1 ? lev.kind[1].blocks : 0);
    for (int i = 0; i < e; ++i)
        for (int b = 0; b < blocks; ++b)
            codeword[pos++] = ecword[b * e + i];
}

// Wipes the matrix and marks each fixed or reserved module with ModuleFunction. PlaceData and
// ApplyMask skip modules by that flag, so this has to run before them.
void TQRCode::PutFunctionPatterns()
{
    const int s = Ver().modules;
    symbol.fill(0);
    const auto put = [this](int r, int c, bool dark) {
        Module(r, c) = std::uint8_t(ModuleFunction | (dark ? ModuleDark : 0));
    };

    // finder patterns and their separators
    const int corners[3][2] = {{0, 0}, {0, s - 7}, {s - 7, 0}};
    for (const auto &corner : corners) {
        // Steps -1 and 7 cover the separator; the parts that would lie outside the symbol are
        // skipped below.
        for (int dr = -1; dr <= 7; ++dr) {
            for (int dc = -1; dc <= 7; ++dc) {
                const int r = corner[0] + dr;
                const int c = corner[1] + dc;
                if (r < 0 || r >= s || c < 0 || c >= s)
                    continue;
                const bool ring = dr == 0 || dr == 6 || dc == 0 || dc == 6;
                const bool core = dr >= 2 && dr <= 4 && dc >= 2 && dc <= 4;
                const bool inside = dr >= 0 && dr <= 6 && dc >= 0 && dc <= 6;
                // The ring test alone would also hold on the separator, for example at dr = 0, dc
                // = -1, so inside is needed to keep it light.
                put(r, c, inside && (ring || core));
            }
        }
    }

    // alignment patterns
    const VersionRecord &ver = Ver();
    for (int i = 0; i < ver.aligncount; ++i) {
        for (int j = 0; j < ver.aligncount; ++j) {
            const int r0 = ver.aligncoord[i];
            const int c0 = ver.aligncoord[j];
            // Drops the centres that fall on finder patterns. It works only while the timing
            // patterns are not yet drawn: centres such as (6, 22) in version 7 lie on the timing
            // row and would be dropped too.
            if (Module(r0, c0) & ModuleFunction)
                continue;
            for (int dr = -2; dr <= 2; ++dr)
                for (int dc = -2; dc <= 2; ++dc)
                    put(r0 + dr, c0 + dc, std::max(std::abs(dr), std::abs(dc)) != 1);
        }
    }

    // timing patterns
    for (int i = 7; i <= s - 9; ++i) {
        put(6, i, i % 2 == 0);
        put(i, 6, i % 2 == 0);
    }

    // format information (both copies) and the dark module, reserved light
    for (int i = 0; i <= 8; ++i) {
        // Row and column 6 belong to the timing patterns here.
        if (i != 6) {
            put(i, 8, false);
            put(8, i, false);
        }
    }
    for (int i = 0; i < 8; ++i) {
        put(8, s - 1 - i, false);
        put(s - 1 - i, 8, false);
    }
    // version information
    if (ver.version >= 7) {
        for (int t = 0; t < 18; ++t) {
            put(s - 11 + t % 3, t / 3, false);
            put(t / 3, s - 11 + t % 3, false);
        }
    }
}

void TQRCode::PlaceData()
{
    const int s = Ver().modules;
    // Counts whole codewords only, so remainder modules get no ModuleData bit, though ApplyMask
    // still masks them.
    const int bits = Ver().totalcodewords * 8;
    xpos = s - 1;
    ypos = s - 1;
    // The path zigzags through strips two columns wide, right module before left, and turns round
    // at the top and bottom edges.
    xdir = -1;  // next horizontal step: -1 from the right column of the strip, +1 from the left
    ydir = -1;  // upwards first
    for (int bit = 0; bit < bits && xpos >= 0;) {
        std::uint8_t &m = Module(ypos, xpos);
        if (!(m & ModuleFunction)) {
            if ((codeword[bit >> 3] >> (7 - (bit & 7))) & 1)
                m |= ModuleData;
            ++bit;
        }
        if (xdir < 0) {
            --xpos;
            xdir = 1;
        } else {
            ++xpos;
            xdir = -1;
            ypos += ydir;
            if (ypos < 0 || ypos >= s) {
                // Steps back into the matrix and reverses. xpos is again the strip's right column,
                // so 2 leads to the next strip; from column 8 it takes 3, to column 5, because
                // column 6 holds the vertical timing pattern.
                ypos -= ydir;
                ydir = -ydir;
                xpos -= xpos == 8 ? 3 : 2;
            }
        }
    }
}

void TQRCode::ApplyMask(int k)
{
    const int s = Ver().modules;
    const auto apply = [this, s](auto inverted) {
        for (int i = 0; i < s; ++i) {
            std::uint8_t *row = symbol.data() + i * kMaxModules;
            for (int j = 0; j < s; ++j) {
                std::uint8_t &m = row[j];
                if (m & ModuleFunction)
                    continue;
                // Dark is derived from ModuleData each time, not by flipping the old colour, so
                // masks can be applied one after another without undoing the previous one.
                const bool dark = ((m & ModuleData) != 0) != inverted(i, j);
                m = std::uint8_t((m & ~ModuleDark) | (dark ? ModuleDark : 0));
            }
        }
    };
    // One loop per pattern, so the condition is not chosen per module.
    switch (k) {
    case 0: apply([](int i, int j) { return MaskCondition(0, i, j); }); break;
    case 1: apply([](int i, int j) { return MaskCondition(1, i, j); }); break;
    case 2: apply([](int i, int j) { return MaskCondition(2, i, j); }); break;
    case 3: apply([](int i, int j) { return MaskCondition(3, i, j); }); break;
    case 4: apply([](int i, int j) { return MaskCondition(4, i, j); }); break;
    case 5: apply([](int i, int j) { return MaskCondition(5, i, j); }); break;
    case 6: apply([](int i, int j) { return MaskCondition(6, i, j); }); break;
    default: apply([](int i, int j) { return MaskCondition(7, i, j); }); break;
    }
}

int TQRCode::MaskPenalty() const
{
    return ScoreMask(symbol.data(), kMaxModules, Ver().modules).total();
}

void TQRCode::ChooseMask()
{
    if (FMasktype >= 0 && FMasktype <= 7) {
        ApplyMask(FMasktype);
        return;
    }
    std::array<int, 8> scores{};
    for (int k = 0; k < 8; ++k) {
        ApplyMask(k);
        scores[std::size_t(k)] = MaskPenalty();
    }
    FMasktypeR = BestMask(scores);
    // The loop leaves mask 7 in the matrix, so the winner has to be applied again.
    ApplyMask(FMasktypeR);
}

void TQRCode::PutFormatInfo()
{
    const int s = Ver().modules;
    const auto put = [this](int r, int c, bool dark) {
        std::uint8_t &m = Module(r, c);
        // Changes the colour only and keeps ModuleFunction set.
        m = std::uint8_t((m & ~ModuleDark) | (dark ? ModuleDark : 0));
    };
    const std::uint32_t format = formatInfoWord(FEclevel, FMasktypeR);
    // Each bit goes to two places, and both copies step over the timing patterns: in column 8, bit
    // 6 goes to row 7, and in row 8, bit 8 goes to column 7 and bit 9 to column 5.
    for (int t = 0; t < 15; ++t) {
        const bool bit = (format >> t) & 1u;
        // column 8
        if (t <= 5)
            put(t, 8, bit);
        else if (t <= 7)
            put(t + 1, 8, bit);
        else
            put(s - 15 + t, 8, bit);
        // row 8
        if (t <= 7)
            put(8, s - 1 - t, bit);
        else if (t == 8)
            put(8, 7, bit);
        else
            put(8, 14 - t, bit);
    }
    // This module is dark in each symbol. The column 8 copy starts one row below it, at s - 7 for
    // bit 8.
    put(s - 8, 8, true);
    if (Ver().version >= 7) {
        const std::uint32_t word = versionInfoWord(Ver().version);
        // The coordinates must match those reserved in PutFunctionPatterns, otherwise data modules
        // would be overwritten.
        for (int t = 0; t < 18; ++t) {
            const bool bit = (word >> t) & 1u;
            put(s - 11 + t % 3, t / 3, bit);
            put(t / 3, s - 11 + t % 3, bit);
        }
    }
}

} // namespace qrv
