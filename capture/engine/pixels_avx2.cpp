// The vector loops of the frame conversions. Each colour table is exactly a
// multiply-add and a shift of its index, so eight pixels at a time in 32-bit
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

AVX2 inline __m256i limita(__m256i x)
{
    return _mm256_min_epi32(_mm256_max_epi32(x, _mm256_setzero_si256()), _mm256_set1_epi32(255));
}

// Eight pixels from luma Y and chroma U, V (one per lane) as 24 bytes BGR.
AVX2 inline void oito(__m256i Y, __m256i U, __m256i V, std::uint8_t *o)
{
    const __m256i y = termo(Y, 76309, 125, 8);
    const __m256i b = limita(_mm256_srai_epi32(_mm256_add_epi32(y, termo(U, 264403, -36285201, 9)), 8));
    const __m256i g = limita(_mm256_srai_epi32(
        _mm256_add_epi32(_mm256_add_epi32(y, termo(U, -51349, 256, 9)), termo(V, -213115, 35540945, 10)), 8));
    const __m256i r = limita(_mm256_srai_epi32(_mm256_add_epi32(y, termo(V, 418389, -58436894, 10)), 8));
    const __m256i px = _mm256_or_si256(b, _mm256_or_si256(_mm256_slli_epi32(g, 8), _mm256_slli_epi32(r, 16)));
    const __m128i junta = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(o), _mm_shuffle_epi8(_mm256_castsi256_si128(px), junta));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(o + 12), _mm_shuffle_epi8(_mm256_extracti128_si256(px, 1), junta));
}

} // namespace

bool avx2()
{
    static const bool tem = __builtin_cpu_supports("avx2");
    return tem;
}

AVX2 int yuy2LinhaAvx2(const std::uint8_t *src, int pares, std::uint8_t *dst, const std::uint8_t *dstFim)
{
    const __m128i my = _mm_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i mu = _mm_setr_epi8(1, 1, 5, 5, 9, 9, 13, 13, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i mv = _mm_setr_epi8(3, 3, 7, 7, 11, 11, 15, 15, -1, -1, -1, -1, -1, -1, -1, -1);
    int k = 0;
    // Each step writes 28 bytes for 24: stop where that would pass the end.
    for (; k + 4 <= pares && dst + k * 6 + 28 <= dstFim; k += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + k * 4));
        oito(_mm256_cvtepu8_epi32(_mm_shuffle_epi8(s, my)), _mm256_cvtepu8_epi32(_mm_shuffle_epi8(s, mu)),
             _mm256_cvtepu8_epi32(_mm_shuffle_epi8(s, mv)), dst + k * 6);
    }
    return k * 2;
}

AVX2 int i420LinhaAvx2(const std::uint8_t *y, const std::uint8_t *u, const std::uint8_t *v, int pares,
                       std::uint8_t *dst, const std::uint8_t *dstFim)
{
    int k = 0;
    for (; k + 4 <= pares && dst + k * 6 + 28 <= dstFim; k += 4) {
        std::int32_t u4, v4;
        std::memcpy(&u4, u + k, 4);
        std::memcpy(&v4, v + k, 4);
        const __m128i uu = _mm_cvtsi32_si128(u4), vv = _mm_cvtsi32_si128(v4);
        oito(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(y + 2 * k))),
             _mm256_cvtepu8_epi32(_mm_unpacklo_epi8(uu, uu)), _mm256_cvtepu8_epi32(_mm_unpacklo_epi8(vv, vv)),
             dst + k * 6);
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
