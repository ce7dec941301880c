// The vector loops of the frame conversions. Each colour table is exactly a
// multiply-add and a shift of its index, so sixteen pixels at a time in 32-bit
// lanes give the tables' bytes:
//   ValueY_298[i] = (76309 i + 125) >> 8
//   ValueU_100[i] = (-51349 i + 256) >> 9
//   ValueU_516[i] = (264403 i - 36285201) >> 9
//   ValueV_409[i] = (418389 i - 58436894) >> 10
//   ValueV_208[i] = (-213115 i + 35540945) >> 10
// The final sums are shifted arithmetically: where that differs from the
// division toward zero the value is negative and clips to 0 either way.
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QRV_X86 1
#endif

namespace qrv::capture::detail {

#ifdef QRV_X86

namespace {

#define AVX2 __attribute__((target("avx2")))

AVX2 inline __m256i termo(__m256i x, int a, int b, int s)
{
    return _mm256_srai_epi32(_mm256_add_epi32(_mm256_mullo_epi32(x, _mm256_set1_epi32(a)), _mm256_set1_epi32(b)), s);
}

// Eight pixels from their luma terms and the chroma terms of their pairs,
// stored as 24 bytes BGR (the step writes 28).
AVX2 inline void oito(__m256i y, __m256i ub, __m256i ug, __m256i vr, std::uint8_t *o)
{
    const __m256i b = _mm256_srai_epi32(_mm256_add_epi32(y, ub), 8);
    const __m256i g = _mm256_srai_epi32(_mm256_add_epi32(y, ug), 8);
    const __m256i r = _mm256_srai_epi32(_mm256_add_epi32(y, vr), 8);
    // Saturating packs clip to 0-255: per lane b0-3 g0-3 r0-3 and four zeros.
    const __m256i bgr = _mm256_packus_epi16(_mm256_packs_epi32(b, g), _mm256_packs_epi32(r, _mm256_setzero_si256()));
    const __m256i junta = _mm256_setr_epi8(0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11, -1, -1, -1, -1, 0, 4, 8, 1, 5, 9, 2,
                                           6, 10, 3, 7, 11, -1, -1, -1, -1);
    const __m256i px = _mm256_shuffle_epi8(bgr, junta);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(o), _mm256_castsi256_si128(px));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(o + 12), _mm256_extracti128_si256(px, 1));
}

// Sixteen pixels: luma Y0 (pixels 0-7) and Y1 (8-15), chroma U and V of
// the eight pairs, one value per 32-bit lane; 48 bytes out (52 written).
AVX2 inline void dezesseis(__m256i Y0, __m256i Y1, __m256i U, __m256i V, std::uint8_t *o)
{
    const __m256i ub = termo(U, 264403, -36285201, 9);
    const __m256i ug = _mm256_add_epi32(termo(U, -51349, 256, 9), termo(V, -213115, 35540945, 10));
    const __m256i vr = termo(V, 418389, -58436894, 10);
    const __m256i a = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
    const __m256i b = _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7);
    oito(termo(Y0, 76309, 125, 8), _mm256_permutevar8x32_epi32(ub, a), _mm256_permutevar8x32_epi32(ug, a),
         _mm256_permutevar8x32_epi32(vr, a), o);
    oito(termo(Y1, 76309, 125, 8), _mm256_permutevar8x32_epi32(ub, b), _mm256_permutevar8x32_epi32(ug, b),
         _mm256_permutevar8x32_epi32(vr, b), o + 24);
}

} // namespace

bool avx2()
{
    static const bool tem = __builtin_cpu_supports("avx2");
    return tem;
}

AVX2 int yuy2LinhaAvx2(const std::uint8_t *src, int pares, std::uint8_t *dst, const std::uint8_t *dstFim)
{
    // Per 128-bit lane: the eight lumas, then four U and four V bytes.
    const __m256i separa = _mm256_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, 1, 5, 9, 13, 3, 7, 11, 15, 0, 2, 4, 6, 8, 10,
                                            12, 14, 1, 5, 9, 13, 3, 7, 11, 15);
    int k = 0;
    // Each step writes 52 bytes for 48: stop where that would pass the end.
    for (; k + 8 <= pares && dst + k * 6 + 52 <= dstFim; k += 8) {
        const __m256i s = _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + k * 4)), separa);
        const __m128i lo = _mm256_castsi256_si128(s), hi = _mm256_extracti128_si256(s, 1);
        const __m128i uv = _mm_unpackhi_epi32(lo, hi); // U0-3 U4-7 V0-3 V4-7
        dezesseis(_mm256_cvtepu8_epi32(lo), _mm256_cvtepu8_epi32(hi), _mm256_cvtepu8_epi32(uv),
                  _mm256_cvtepu8_epi32(_mm_srli_si128(uv, 8)), dst + k * 6);
    }
    return k * 2;
}

AVX2 int i420LinhaAvx2(const std::uint8_t *y, const std::uint8_t *u, const std::uint8_t *v, int pares,
                       std::uint8_t *dst, const std::uint8_t *dstFim)
{
    int k = 0;
    for (; k + 8 <= pares && dst + k * 6 + 52 <= dstFim; k += 8) {
        const __m128i yy = _mm_loadu_si128(reinterpret_cast<const __m128i *>(y + 2 * k));
        dezesseis(_mm256_cvtepu8_epi32(yy), _mm256_cvtepu8_epi32(_mm_srli_si128(yy, 8)),
                  _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(u + k))),
                  _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(v + k))), dst + k * 6);
    }
    return k * 2;
}

#else

bool avx2() { return false; }
int yuy2LinhaAvx2(const std::uint8_t *, int, std::uint8_t *, const std::uint8_t *) { return 0; }
int i420LinhaAvx2(const std::uint8_t *, const std::uint8_t *, const std::uint8_t *, int, std::uint8_t *,
                  const std::uint8_t *)
{
    return 0;
}

#endif

} // namespace qrv::capture::detail
