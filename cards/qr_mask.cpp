#include "cards/qr_mask.h"

#include "cards/qr_tables.h"

#include <array>
#include <bit>
#include <cstdlib>

namespace qrv::qr {
namespace {

// One row or column of modules as bits (bit p = module p is dark), with
// room for the light edge on both sides: one word up to 62 modules, three
// for the 177 of version 40.
template<int kWords>
struct Line {
    std::array<std::uint64_t, kWords> w{};

    void set(int p) { w[std::size_t(p >> 6)] |= std::uint64_t(1) << (p & 63); }
    Line operator&(const Line &o) const { Line r; for (int i = 0; i < kWords; ++i) r.w[i] = w[i] & o.w[i]; return r; }
    Line operator^(const Line &o) const { Line r; for (int i = 0; i < kWords; ++i) r.w[i] = w[i] ^ o.w[i]; return r; }
    Line operator~() const { Line r; for (int i = 0; i < kWords; ++i) r.w[i] = ~w[i]; return r; }
    // bit p of the result = bit p + n of this line (n < 64)
    Line down(int n) const
    {
        Line r;
        for (int i = 0; i < kWords; ++i) {
            r.w[i] = w[i] >> n;
            if (n > 0 && i + 1 < kWords)
                r.w[i] |= w[i + 1] << (64 - n);
        }
        return r;
    }
    // bit p of the result = bit p - n of this line (n < 64)
    Line up(int n) const
    {
        Line r;
        for (int i = 0; i < kWords; ++i) {
            r.w[i] = w[i] << n;
            if (n > 0 && i > 0)
                r.w[i] |= w[i - 1] >> (64 - n);
        }
        return r;
    }
    int count() const
    {
        int n = 0;
        for (int i = 0; i < kWords; ++i)
            n += std::popcount(w[i]);
        return n;
    }
    static Line first(int n)  // bits 0 .. n-1
    {
        Line r;
        for (int p = 0; p < n; ++p)
            r.set(p);
        return r;
    }
};

// Runs of five or more and finder-like patterns along one line.
template<typename Line>
void scoreLine(const Line &line, const Line &padBounds, const Line &valid5, const Line &validFinder,
               MaskScore &score)
{
    // bit p: modules p .. p + 4 have one colour; each run of length n >= 5
    // gives n - 4 such bits, and one of them starts it.
    const Line same = ~(line ^ line.down(1));
    const Line five = same & same.down(1) & same.down(2) & same.down(3) & valid5;
    score.runs += five.count() + 2 * (five & ~five.up(1)).count();

    // Modules p - 1 .. p + 7 read light, dark, light, dark, dark, dark,
    // light, dark, light; outside the line counts as light.
    const Line padded = line.up(1);
    const Line light = ~padded & padBounds;
    static constexpr bool pattern[9] = {false, true, false, true, true, true, false, true, false};
    Line match = validFinder;
    for (int k = 0; k < 9; ++k)
        match = match & (pattern[k] ? padded : light).down(k);
    score.finders += 40 * match.count();
}

template<int kWords>
MaskScore scoreWith(const std::uint8_t *symbol, int stride, int size)
{
    using Line = Line<kWords>;
    std::array<Line, kMaxModules> rows{};
    std::array<Line, kMaxModules> cols{};
    for (int r = 0; r < size; ++r) {
        const std::uint8_t *m = symbol + r * stride;
        for (int c = 0; c < size; ++c) {
            if (m[c] & ModuleDark) {
                rows[std::size_t(r)].set(c);
                cols[std::size_t(c)].set(r);
            }
        }
    }

    MaskScore score;
    const Line valid5 = Line::first(size - 4);
    const Line validFinder = Line::first(size - 6);
    const Line padBounds = Line::first(size + 2);
    int darkCount = 0;
    for (int i = 0; i < size; ++i) {
        scoreLine(rows[std::size_t(i)], padBounds, valid5, validFinder, score);
        darkCount += rows[std::size_t(i)].count();
    }
    for (int i = 0; i < size; ++i)
        scoreLine(cols[std::size_t(i)], padBounds, valid5, validFinder, score);

    const Line valid2 = Line::first(size - 1);
    for (int r = 0; r + 1 < size; ++r) {
        const Line &a = rows[std::size_t(r)];
        const Line &b = rows[std::size_t(r + 1)];
        const Line block = ~(a ^ b) & ~(a ^ a.down(1)) & ~(b ^ b.down(1)) & valid2;
        score.blocks += 3 * block.count();
    }

    const int deviation = darkCount * 100 / (size * size) - 50;
    score.balance = std::abs(deviation) / 5 * 10;
    return score;
}

} // namespace

MaskScore ScoreMask(const std::uint8_t *symbol, int stride, int size)
{
    if (size + 2 <= 64)
        return scoreWith<1>(symbol, stride, size);
    if (size + 2 <= 128)
        return scoreWith<2>(symbol, stride, size);
    return scoreWith<3>(symbol, stride, size);
}

int BestMask(const std::array<int, 8> &scores)
{
    int best = 0;
    for (int k = 1; k < 8; ++k)
        if (scores[std::size_t(k)] < scores[std::size_t(best)])
            best = k;
    return best;
}

} // namespace qrv::qr
