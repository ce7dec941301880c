// The bit stream of one symbol: structured append header, mode segments,
// terminator and pad codewords; the choice of version by data length.
#include "cards/mqrcode.h"
#include "cards/qr_segment.h"

#include <algorithm>

namespace qrv {

using namespace qr;

void TQRCode::StartBitStream()
{
    // The zeroing matters because PutBits only ORs ones into dataword: bits left from an earlier
    // symbol would otherwise show through in the new one.
    std::fill_n(dataword.begin(), Lev().datacodewords, std::uint8_t(0));
    dwpos = 0;
    dwbit = 7;
    if (FMode == qrConnect) {
        // The header takes 20 bits, which RemainingBits then counts as used. Position and total
        // are stored less one, so icount 2 with FCount 3 writes 0001 and 0010, and four bits reach
        // up to 16 symbols.
        PutBits(4, 0b0011);
        PutBits(4, std::uint32_t(icount - 1));
        PutBits(4, std::uint32_t(FCount - 1));
        PutBits(8, std::uint32_t(FParity));
    }
}

// Writes the low n bits of value, highest first; n = 0 writes nothing, which TerminateAndFill
// relies on. The bound here protects only the array, so callers must compare with RemainingBits
// first to stay within the level's own data codewords.
void TQRCode::PutBits(int n, std::uint32_t value)
{
    for (int i = n - 1; i >= 0; --i) {
        if (dwpos >= kMaxDataCodewords)
            return;
        if ((value >> i) & 1u)
            dataword[dwpos] |= std::uint8_t(1u << dwbit);
        if (--dwbit < 0) {
            dwbit = 7;
            ++dwpos;
        }
    }
}

int TQRCode::RemainingBits() const
{
    // dwbit is the next free bit, counted down from 7, so 7 - dwbit bits of the current byte are
    // used. With 19 data codewords and 4 bits written (dwpos 0, dwbit 3) this gives 152 - 4 = 148.
    return Lev().datacodewords * 8 - (dwpos * 8 + 7 - dwbit);
}

// Mode indicator, count indicator and data of the bytes source[start ..
// start + n) in one mode. The bytes must suit the mode (checked before).
void TQRCode::PutSegment(int mode, int start, int n)
{
    static constexpr std::uint32_t indicator[4] = {0b0001, 0b0010, 0b0100, 0b1000};
    const std::uint8_t *d = source.data() + start;
    PutBits(4, indicator[mode]);
    PutBits(Ver().countbits[mode], std::uint32_t(mode == ModeKanji ? n / 2 : n));
    switch (mode) {
    case ModeNumeric:
        for (int i = 0; i < n; i += 3) {
            const int group = std::min(3, n - i);
            std::uint32_t value = 0;
            for (int g = 0; g < group; ++g)
                value = value * 10 + std::uint32_t(d[i + g] - '0');
            // Three digits take 10 bits, two take 7 and one takes 4: "12345" becomes 123 in 10
            // bits and 45 in 7. SegmentBits must count the same way.
            PutBits(group == 3 ? 10 : group == 2 ? 7 : 4, value);
        }
        break;
    case ModeAlphanumeric:
        for (int i = 0; i < n; i += 2) {
            if (i + 1 < n)
                PutBits(11, std::uint32_t(45 * AlphanumericValue(d[i]) + AlphanumericValue(d[i + 1])));
            else
                PutBits(6, std::uint32_t(AlphanumericValue(d[i])));
        }
        break;
    case ModeByte:
        for (int i = 0; i < n; ++i)
            PutBits(8, d[i]);
        break;
    default:
        for (int i = 0; i + 1 < n; i += 2)
            PutBits(13, std::uint32_t(KanjiValue(d[i], d[i + 1])));
        break;
    }
}

int TQRCode::EncodeAuto()
{
    StartBitStream();
    const auto &cb = Ver().countbits;
    // Empty input leaves -1 here, and FitVersion and Capacity read a negative FEmodeR as
    // alphanumeric.
    int lastMode = -1;
    for (int pos = 0;;) {
        const Segment seg = NextSegment(source.data() + pos, srclen - pos, cb);
        if (seg.length == 0)
            break;
        // Checked before each segment, so none is written in part. On kTooLong the earlier
        // segments stay in dataword and FEmodeR keeps its old value.
        if (RemainingBits() < SegmentBits(seg.mode, seg.length, cb))
            return kTooLong;
        PutSegment(seg.mode, pos, seg.length);
        lastMode = seg.mode;
        pos += seg.length;
    }
    TerminateAndFill();
    FEmodeR = lastMode;
    return kEncoded;
}

int TQRCode::EncodeFixed()
{
    const std::uint8_t *d = source.data();
    switch (FEmode) {
    case ModeNumeric:
        if (!std::all_of(d, d + srclen, [](std::uint8_t b) { return b >= '0' && b <= '9'; }))
            return kBadByte;
        break;
    case ModeAlphanumeric:
        if (!std::all_of(d, d + srclen, [](std::uint8_t b) { return AlphanumericValue(b) >= 0; }))
            return kBadByte;
        break;
    case ModeKanji:
        if (srclen % 2 != 0)
            return kBadByte;
        for (int i = 0; i < srclen; i += 2)
            if (!IsKanjiPair(d[i], d[i + 1]))
                return kBadByte;
        break;
    default:
        break;
    }
    StartBitStream();
    if (RemainingBits() < SegmentBits(FEmode, srclen, Ver().countbits))
        return kTooLong;
    PutSegment(FEmode, 0, srclen);
    TerminateAndFill();
    return kEncoded;
}

void TQRCode::TerminateAndFill()
{
    const int r = RemainingBits();
    PutBits(std::min(4, r), 0);
    // Fills up to the next byte boundary. With r = 13, the terminator takes 4 bits, 9 % 8 = 1 zero
    // bit follows, and the 8 bits left take one pad codeword, 0xEC.
    PutBits((r > 3 ? r - 4 : 0) % 8, 0);
    for (bool first = true; RemainingBits() > 7; first = !first)
        PutBits(8, first ? 0xEC : 0x11);
}

int TQRCode::FitVersion() const
{
    const int mode = FEmodeR < 0 ? ModeAlphanumeric : FEmodeR;
    for (int v = 1; v <= kMaxVersion; ++v)
        if (vertable[v].level[FEclevel].capacity[mode] >= FLen)
            return v;
    // Also reached when no version holds FLen, so this result alone does not prove that the data
    // fits.
    return kMaxVersion;
}

int TQRCode::Capacity() const
{
    const int mode = FEmodeR < 0 ? ModeAlphanumeric : FEmodeR;
    return Lev().capacity[mode] * FCount;
}

} // namespace qrv
