// The vector loops of the frame conversions. Each colour table is exactly a
// multiply-add and a shift of its index, so eight pairs of pixels at a time, one
// pair per 32-bit lane, give the tables' bytes:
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

AVX2 inline __m256i soma(__m256i y, __m256i c) { return _mm256_srai_epi32(_mm256_add_epi32(y, c), 8); }

// Eight pairs of pixels, one pair per 32-bit lane: the lumas of the even
// (Y0) and odd (Y1) pixels and the pair's chroma U, V; 48 bytes BGR out.
AVX2 inline void oitoPares(__m256i Y0, __m256i Y1, __m256i U, __m256i V, std::uint8_t *o)
{
    const __m256i ub = termo(U, 264403, -36285201, 9);
    const __m256i ug = _mm256_add_epi32(termo(U, -51349, 256, 9), termo(V, -213115, 35540945, 10));
    const __m256i vr = termo(V, 418389, -58436894, 10);
    const __m256i ye = termo(Y0, 76309, 125, 8), yo = termo(Y1, 76309, 125, 8);
    // Saturating packs clip to 0-255. Per 128-bit lane (four pairs):
    // a = Be0-3 Go0-3 Ge0-3 Ro0-3, b = Re0-3 Bo0-3 (twice).
    const __m256i a = _mm256_packus_epi16(_mm256_packs_epi32(soma(ye, ub), soma(yo, ug)),
                                          _mm256_packs_epi32(soma(ye, ug), soma(yo, vr)));
    const __m256i p3 = _mm256_packs_epi32(soma(ye, vr), soma(yo, ub));
    const __m256i b = _mm256_packus_epi16(p3, p3);
    const __m256i ma0 = _mm256_setr_epi8(0, 8, -1, -1, 4, 12, 1, 9, -1, -1, 5, 13, 2, 10, -1, -1, 0, 8, -1, -1, 4,
                                         12, 1, 9, -1, -1, 5, 13, 2, 10, -1, -1);
    const __m256i mb0 = _mm256_setr_epi8(-1, -1, 0, 4, -1, -1, -1, -1, 1, 5, -1, -1, -1, -1, 2, 6, -1, -1, 0, 4, -1,
                                         -1, -1, -1, 1, 5, -1, -1, -1, -1, 2, 6);
    const __m256i ma1 = _mm256_setr_epi8(6, 14, 3, 11, -1, -1, 7, 15, -1, -1, -1, -1, -1, -1, -1, -1, 6, 14, 3, 11,
                                         -1, -1, 7, 15, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256i mb1 = _mm256_setr_epi8(-1, -1, -1, -1, 3, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                         -1, 3, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256i c0 = _mm256_or_si256(_mm256_shuffle_epi8(a, ma0), _mm256_shuffle_epi8(b, mb0));
    const __m256i c1 = _mm256_or_si256(_mm256_shuffle_epi8(a, ma1), _mm256_shuffle_epi8(b, mb1));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(o), _mm256_castsi256_si128(c0));
    _mm_storel_epi64(reinterpret_cast<__m128i *>(o + 16), _mm256_castsi256_si128(c1));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(o + 24), _mm256_extracti128_si256(c0, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i *>(o + 40), _mm256_extracti128_si256(c1, 1));
}

} // namespace

bool avx2()
{
    static const bool tem = __builtin_cpu_supports("avx2");
    return tem;
}

AVX2 int yuy2LinhaAvx2(const std::uint8_t *src, int pares, std::uint8_t *dst)
{
    const __m256i byte = _mm256_set1_epi32(0xFF);
    int k = 0;
    for (; k + 8 <= pares; k += 8) {
        // Each 32-bit lane is one group Y0 U Y1 V.
        const __m256i g = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + k * 4));
        oitoPares(_mm256_and_si256(g, byte), _mm256_and_si256(_mm256_srli_epi32(g, 16), byte),
                  _mm256_and_si256(_mm256_srli_epi32(g, 8), byte), _mm256_srli_epi32(g, 24), dst + k * 6);
    }
    return k * 2;
}

AVX2 int i420LinhaAvx2(const std::uint8_t *y, const std::uint8_t *u, const std::uint8_t *v, int pares,
                       std::uint8_t *dst)
{
    const __m256i byte = _mm256_set1_epi32(0xFF);
    int k = 0;
    for (; k + 8 <= pares; k += 8) {
        const __m256i yy = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(y + 2 * k)));
        oitoPares(_mm256_and_si256(yy, byte), _mm256_srli_epi32(yy, 8),
                  _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(u + k))),
                  _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(v + k))), dst + k * 6);
    }
    return k * 2;
}

#else

bool avx2() { return false; }
int yuy2LinhaAvx2(const std::uint8_t *, int, std::uint8_t *) { return 0; }
int i420LinhaAvx2(const std::uint8_t *, const std::uint8_t *, const std::uint8_t *, int, std::uint8_t *) { return 0; }

#endif

} // namespace qrv::capture::detail
