#pragma once
// Mask patterns and the penalty score by which the automatic mask is chosen.
#include <array>
#include <cstdint>

namespace qrv::qr {

// Module flags of the symbol matrix.
enum : std::uint8_t {
    ModuleData = 0x01,      // data bit before masking
    ModuleDark = 0x02,      // dark in the final symbol
    ModuleFunction = 0x04,  // function pattern or reserved area
};

// True when mask k inverts the module at row i, column j.
constexpr bool MaskCondition(int k, int i, int j)
{
    switch (k) {
    case 0: return (i + j) % 2 == 0;
    case 1: return i % 2 == 0;
    case 2: return j % 3 == 0;
    case 3: return (i + j) % 3 == 0;
    case 4: return (i / 2 + j / 3) % 2 == 0;
    case 5: return (i * j) % 2 + (i * j) % 3 == 0;
    case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    case 7: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    default: return false;
    }
}

// The four penalty rules, scored separately on the dark flags of a size x size
// matrix stored row by row with the given stride.
struct MaskScore {
    int runs = 0;     // 3 + (length - 5) per run of 5 or more in a row or column
    int blocks = 0;   // 3 per 2 x 2 square of one colour
    int finders = 0;  // 40 per dark-light-dark-dark-dark-light-dark with light or the edge on both sides
    int balance = 0;  // 10 per full 5 % of deviation from half dark
    int total() const { return runs + blocks + finders + balance; }
};
MaskScore ScoreMask(const std::uint8_t *symbol, int stride, int size);

// The mask with the lowest score; of equal scores, the lower mask number.
int BestMask(const std::array<int, 8> &scores);

} // namespace qrv::qr
