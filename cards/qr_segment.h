#pragma once
// Character classes and the division of one symbol's data into mode
// segments (automatic mode).
#include <array>
#include <cstdint>

namespace qrv::qr {

// Class of data[0], looking at data[1] for a Kanji pair: 0 numeric,
// 1 alphanumeric, 2 byte, 3 Kanji; -1 when no byte is left. Shift JIS pairs
// past the last Kanji value (lead 0xEB, trail above 0xBF) do not fit the
// 13-bit code and are bytes.
int CharClass(const std::uint8_t *data, int left);

// Value of an alphanumeric character (0..44), -1 for any other byte.
int AlphanumericValue(std::uint8_t b);

// A two-byte character that Kanji mode can write.
bool IsKanjiPair(std::uint8_t lead, std::uint8_t trail);

// 13-bit Kanji value of a pair accepted by IsKanjiPair.
int KanjiValue(std::uint8_t lead, std::uint8_t trail);

// Bits of one segment of n bytes in a mode: mode indicator, count indicator
// (lengths of the version in countbits) and data bits.
int SegmentBits(int mode, int n, const std::array<int, 4> &countbits);

struct Segment {
    int mode = -1;
    int length = 0;  // bytes
};

// Mode and byte length of the segment that starts at data[0] (left bytes
// remain); length 0 when nothing is left.
Segment NextSegment(const std::uint8_t *data, int left, const std::array<int, 4> &countbits);

} // namespace qrv::qr
