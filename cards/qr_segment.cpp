/*
 * Sorts bytes into mode classes, prices segments in bits and uses both to decide where one segment
 * ends and the next begins. NextSegment measures runs of equal class and merges neighbouring runs
 * when separate headers would cost at least as much. Nothing is kept between calls: the caller
 * advances by the returned length and asks again. The character values computed here are the
 * numbers that get packed into the bit stream.
 */
#include "cards/qr_segment.h"

#include "cards/qr_tables.h"

namespace qrv::qr {
namespace {

bool isKanjiLead(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEB); }
bool isKanjiTrail(std::uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// Bytes of class cls from data[from] on (a Kanji character counts two).
int runOf(const std::uint8_t *data, int left, int from, int cls)
{
    const int step = cls == ModeKanji ? 2 : 1;
    int p = from;
    // CharClass reports Kanji only when two bytes are left, so a step of 2 cannot carry p past
    // left.
    while (p < left && CharClass(data + p, left - p) == cls)
        p += step;
    return p - from;
}

} // namespace

int AlphanumericValue(std::uint8_t b)
{
    if (b >= '0' && b <= '9')
        return b - '0';
    if (b >= 'A' && b <= 'Z')
        return b - 'A' + 10;
    switch (b) {
    case ' ': return 36;
    case '$': return 37;
    case '%': return 38;
    case '*': return 39;
    case '+': return 40;
    case '-': return 41;
    case '.': return 42;
    case '/': return 43;
    case ':': return 44;
    default: return -1;
    }
}

bool IsKanjiPair(std::uint8_t lead, std::uint8_t trail)
{
    // The last pair allowed, 0xEB 0xBF, has the value 42 * 192 + 127 = 8191, the largest that 13
    // bits hold.
    return isKanjiLead(lead) && isKanjiTrail(trail) && !(lead == 0xEB && trail > 0xBF);
}

int KanjiValue(std::uint8_t lead, std::uint8_t trail)
{
    // The two offsets join the lead ranges without a gap: 0x9F gives 30 and 0xE0 gives 31.
    const int base = lead <= 0x9F ? lead - 0x81 : lead - 0xC1;
    return base * 0xC0 + (trail - 0x40);
}

int CharClass(const std::uint8_t *data, int left)
{
    if (left <= 0)
        return -1;
    const std::uint8_t b = data[0];
    // Digits must be tested first, since AlphanumericValue accepts them too.
    if (b >= '0' && b <= '9')
        return ModeNumeric;
    if (AlphanumericValue(b) >= 0)
        return ModeAlphanumeric;
    if (left >= 2 && IsKanjiPair(b, data[1]))
        return ModeKanji;
    return ModeByte;
}

int SegmentBits(int mode, int n, const std::array<int, 4> &countbits)
{
    int bits = 0;
    switch (mode) {
    case ModeNumeric:
        bits = n / 3 * 10 + (n % 3 == 1 ? 4 : n % 3 == 2 ? 7 : 0);
        break;
    case ModeAlphanumeric:
        bits = n / 2 * 11 + (n % 2) * 6;
        break;
    case ModeByte:
        bits = n * 8;
        break;
    default:
        bits = n / 2 * 13;
        break;
    }
    return 4 + countbits[mode] + bits;
}

Segment NextSegment(const std::uint8_t *data, int left, const std::array<int, 4> &countbits)
{
    if (left <= 0)
        return {};
    const int m = CharClass(data, left);
    int n = runOf(data, left, 0, m);
    const auto bits = [&](int mode, int count) { return SegmentBits(mode, count, countbits); };
    for (;;) {
        if (n >= left)
            return {m, n};
        const int c = CharClass(data + n, left - n);
        // Kanji runs are not merged with a neighbour in either direction.
        if (m == ModeKanji || c == ModeKanji)
            return {m, n};
        const int k = runOf(data, left, n, c);
        // Larger mode numbers can also carry the characters of smaller ones, Kanji aside. With
        // count lengths 9 and 10, "AB" and six digits cost 24 + 34 = 58 bits apart but 57
        // together, so they stay joined; with seven digits it is 62 against 63, and they split.
        if (m > c) {
            // A narrower run inside a wider one: split only when that saves bits.
            const int after = n + k;
            // If the wide class resumes after the narrow run, splitting also costs a second wide
            // header, which bits(m, 0) adds.
            const bool wideFollows = after < left && CharClass(data + after, left - after) == m;
            const int split = bits(m, n) + bits(c, k) + (wideFollows ? bits(m, 0) : 0);
            if (split < bits(m, n + k))
                return {m, n};
            n += k;
            n += runOf(data, left, n, m);
        } else {
            // A wider run follows: promote the narrow run unless splitting saves bits.
            if (bits(m, n) + bits(c, k) < bits(c, n + k))
                return {m, n};
            return {c, n + k};
        }
    }
}

} // namespace qrv::qr
