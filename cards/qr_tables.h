#pragma once
// Constant tables of the QR Code symbol (ISO/IEC 18004, Model 2): the version
// table, GF(256) arithmetic, the Reed-Solomon generator polynomials and the
// version information words. All are built at compile time.
#include <array>
#include <cstdint>

namespace qrv::qr {

inline constexpr int kMaxVersion = 40;
inline constexpr int kMaxModules = 4 * kMaxVersion + 17;  // 177
inline constexpr int kMaxPiece = 7089;                   // numeric capacity of 40-L
inline constexpr int kMaxDataCodewords = 2956;           // 40-L
inline constexpr int kMaxEcCodewords = 2430;             // 40-H
inline constexpr int kMaxCodewords = 3706;               // version 40
inline constexpr int kMaxGeneratorDegree = 68;

// Modes, in the order of the count-bit and capacity columns.
enum : int { ModeNumeric = 0, ModeAlphanumeric = 1, ModeByte = 2, ModeKanji = 3 };
// Error correction levels in the order L, M, Q, H.
enum : int { LevelL = 0, LevelM = 1, LevelQ = 2, LevelH = 3 };

struct BlockKind {
    int blocks = 0;   // number of blocks of this kind
    int total = 0;    // codewords per block
    int data = 0;     // data codewords per block
    int correct = 0;  // correction capacity (codewords)
};

struct LevelRecord {
    int datacodewords = 0;
    std::array<int, 4> capacity{};  // numeric, alphanumeric, byte, Kanji characters
    int kinds = 0;                  // 1 or 2
    std::array<BlockKind, 2> kind{};
};

struct VersionRecord {
    int version = 0;
    int modules = 0;         // per side
    int totalcodewords = 0;
    int remainderbits = 0;
    std::array<int, 4> countbits{};  // numeric, alphanumeric, byte, Kanji
    std::array<LevelRecord, 4> level{};
    int aligncount = 0;
    std::array<int, 7> aligncoord{};
};

// Records 1..40; record 0 is empty.
using VersionTable = std::array<VersionRecord, kMaxVersion + 1>;
const VersionTable &versionTable();

// GF(256) with the prime polynomial x^8 + x^4 + x^3 + x^2 + 1.
struct GaloisField {
    std::array<std::uint8_t, 256> exp{};  // exp[i] = alpha^i, i = 0..254 (exp[255] = 1)
    std::array<std::uint8_t, 256> log{};  // log[exp[i]] = i; log[0] unused
};
const GaloisField &galoisField();

// Generator polynomial of degree e as exponents of its coefficients: entry j
// is the exponent of the coefficient of x^(e-1-j), the leading x^e left out.
// Defined for 7, 10, 13, 15, 16, 17, 18, 20, 22, 24, 26, 28, 30 and every
// even degree from 32 to 68; other degrees give nullptr.
const std::uint8_t *generatorExponents(int degree);

// 18-bit version information word; 0 for versions 1 to 6.
std::uint32_t versionInfoWord(int version);

// 15-bit format information (already masked with 0x5412) for a level index
// (0 L .. 3 H) and a mask pattern 0..7.
std::uint32_t formatInfoWord(int level, int mask);

} // namespace qrv::qr
