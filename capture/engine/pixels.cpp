/*
 * Turns a raw camera frame into a 24-bit blue-green-red bitmap. converteQuadro picks the route by
 * the format code and the exact byte count: a plain copy, one of two YUV converters, or the JPEG
 * decoder. A frame that fits none of them gets a text notice drawn over the previous picture. The
 * YUV converters share tables built once; in a row, the vector loop does what it can and the
 * scalar loop finishes from there.
 */
#include "capture/engine/pixels.h"

#include "capture/engine/cam_graph.h"
#include "capture/engine/jpeg.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <vector>

namespace qrv::capture {

namespace detail {
// The vector loops (pixels_avx2.cpp); they convert what they can and return
// the number of pixels done in the row.
int yuy2LinhaAvx2(const std::uint8_t *src, int pares, std::uint8_t *dst);
int i420LinhaAvx2(const std::uint8_t *y, const std::uint8_t *u, const std::uint8_t *v, int pares, std::uint8_t *dst);
bool avx2();
} // namespace detail

namespace {

// num ÷ 1000 rounded to the nearest integer, halves to even.
std::int32_t milesimos(std::int64_t num)
{
    // Division truncates toward zero, so a negative remainder is first made positive: -100291
    // gives q = -100 and r = -291, then -101 and 709, and rounds up to -100. On a tie, 2500 stays
    // at 2 and 3500 becomes 4.
    std::int64_t q = num / 1000, r = num % 1000;
    if (r < 0) {
        r += 1000;
        --q;
    }
    if (2 * r > 1000 || (2 * r == 1000 && (q & 1)))
        ++q;
    return static_cast<std::int32_t>(q);
}

TabelasYUV fazTabelas()
{
    // The constant offsets sit in the U and V tables, so a pixel needs only additions. With y = 16
    // and u = v = 128 the luma entry is 4769 and the chroma part of each channel is -4769, which
    // gives 0, 0, 0; y = 235 gives 70049 - 4769 = 65280, or 255.
    TabelasYUV t{};
    for (std::int64_t i = 0; i < 256; ++i) {
        t.ValueY_298[i] = milesimos(i * 298082);
        t.ValueU_100[i] = milesimos(i * -100291);
        t.ValueU_516[i] = milesimos(i * 516412 - 70870016);
        t.ValueV_409[i] = milesimos(i * 408583 - 57067776);
        t.ValueV_208[i] = milesimos(i * -208120 + 34707456);
    }
    return t;
}

inline void pixel(const TabelasYUV &t, int y, int u, int v, std::uint8_t *o)
{
    // The table values are 256 times the channel value. Division, unlike a shift, truncates toward
    // zero: a sum of -200 gives 0 and not -1.
    const std::int32_t yy = t.ValueY_298[y];
    o[0] = t.clip((yy + t.ValueU_516[u]) / 256);
    o[1] = t.clip((yy + t.ValueU_100[u] + t.ValueV_208[v]) / 256);
    o[2] = t.clip((yy + t.ValueV_409[v]) / 256);
}

// Caminho::Vetor answers true even on a processor without the vector instructions, so the
// converters also ask detail::avx2() and fall back to the scalar loop.
bool usaVetor(Caminho c) { return c == Caminho::Vetor || (c == Caminho::Automatico && vetorDisponivel()); }

// The two lines over the previous picture, each on its white text box.
void desenhaDesconhecido(QImage &bmp, std::uint32_t fourcc, std::size_t tamanho)
{
    QPainter p(&bmp);
    p.setPen(Qt::black);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(Qt::white);
    const QFontMetrics fm = p.fontMetrics();
    const QString f = fourcc == 0 ? QStringLiteral("RGB") : textoFourCC(fourcc);
    // drawText takes the baseline, hence the ascent: with an ascent of 12 and a height of 15 the
    // lines stand at 12 and 27.
    p.drawText(0, fm.ascent(), QStringLiteral("Unknown compression"));
    p.drawText(0, fm.height() + fm.ascent(), QStringLiteral("DataSize: %1  FourCC: %2").arg(tamanho).arg(f));
}

constexpr std::uint32_t kYUYV = fourcc('Y', 'U', 'Y', 'V');
constexpr std::uint32_t kYUY2 = fourcc('Y', 'U', 'Y', '2');
constexpr std::uint32_t kYUNV = fourcc('Y', 'U', 'N', 'V');
constexpr std::uint32_t kI420 = fourcc('I', '4', '2', '0');
constexpr std::uint32_t kIYUV = fourcc('I', 'Y', 'U', 'V');
constexpr std::uint32_t kYU12 = fourcc('Y', 'U', '1', '2');
constexpr std::uint32_t kYV12 = fourcc('Y', 'V', '1', '2');
constexpr std::uint32_t kMJPG = fourcc('M', 'J', 'P', 'G');
constexpr std::uint32_t kJPEG = fourcc('J', 'P', 'E', 'G');
constexpr std::uint32_t kBGR3 = fourcc('B', 'G', 'R', '3');

bool ePacotado(std::uint32_t f) { return f == kYUYV || f == kYUY2 || f == kYUNV; }
bool ePlanar(std::uint32_t f) { return f == kI420 || f == kIYUV || f == kYU12 || f == kYV12; }
bool eJpeg(std::uint32_t f) { return f == kMJPG || f == kJPEG; }

} // namespace

const TabelasYUV &tabelasYUV()
{
    // Built on the first call and kept until the program ends; the language makes this
    // initialization happen once even when threads arrive together.
    static const TabelasYUV t = fazTabelas();
    return t;
}

bool vetorDisponivel() { return detail::avx2(); }

void pixelYUV(int y, int u, int v, std::uint8_t bgr[3]) { pixel(tabelasYUV(), y, u, v, bgr); }

void yuy2ParaBgr(const std::uint8_t *src, int largura, int altura, std::uint8_t *dst, std::ptrdiff_t stride,
                 Caminho c)
{
    const TabelasYUV &t = tabelasYUV();
    const bool vetor = usaVetor(c) && detail::avx2();
    const int pares = largura / 2;
    for (int r = 0; r < altura; ++r) {
        const std::uint8_t *s = src + std::ptrdiff_t(r) * pares * 4;
        std::uint8_t *o = dst + r * stride;
        // The vector loop returns pixels and k counts pairs: if it reports 96 of 100 pixels, k
        // starts at 48 and the scalar loop does the last two pairs.
        int k = vetor ? detail::yuy2LinhaAvx2(s, pares, o) / 2 : 0;
        for (; k < pares; ++k) {
            const std::uint8_t *g = s + k * 4;
            // Four source bytes hold two pixels: their own luma in bytes 0 and 2, and the shared U
            // and V in bytes 1 and 3. They become six bytes of output.
            pixel(t, g[0], g[1], g[3], o + k * 6);
            pixel(t, g[2], g[1], g[3], o + k * 6 + 3);
        }
    }
}

void i420ParaBgr(const std::uint8_t *src, int largura, int altura, bool vPrimeiro, std::uint8_t *dst,
                 std::ptrdiff_t stride, Caminho c)
{
    const TabelasYUV &t = tabelasYUV();
    const bool vetor = usaVetor(c) && detail::avx2();
    const std::ptrdiff_t area = std::ptrdiff_t(largura) * altura;
    const std::uint8_t *p1 = src + area;
    const std::uint8_t *p2 = p1 + area / 4;
    const std::uint8_t *pu = vPrimeiro ? p2 : p1;
    const std::uint8_t *pv = vPrimeiro ? p1 : p2;
    const int pares = largura / 2;
    // Also keeps the division by pares below from dividing by zero.
    if (pares == 0)
        return;
    // A plane of area / 4 bytes holds (height + 1) / 2 rows only when width
    // and height are even; the rows it lacks at the bottom (odd height) take
    // its last whole row, and a plane without one gives neutral chroma.
    const std::ptrdiff_t linhasCroma = (area / 4) / pares;
    const std::vector<std::uint8_t> neutro(linhasCroma == 0 ? std::size_t(pares) : 0, 128);
    for (int r = 0; r < altura; ++r) {
        const std::uint8_t *y = src + std::ptrdiff_t(r) * largura;
        // For 4 × 3 pixels a plane has 12 / 4 = 3 bytes, one whole row of two. Picture row 2 asks
        // for chroma row 1 and takes row 0 instead of reading past the plane.
        const std::ptrdiff_t linha = std::min<std::ptrdiff_t>(r / 2, linhasCroma - 1);
        const std::uint8_t *u = linhasCroma == 0 ? neutro.data() : pu + linha * pares;
        const std::uint8_t *v = linhasCroma == 0 ? neutro.data() : pv + linha * pares;
        std::uint8_t *o = dst + r * stride;
        int k = vetor ? detail::i420LinhaAvx2(y, u, v, pares, o) / 2 : 0;
        for (; k < pares; ++k) {
            pixel(t, y[2 * k], u[k], v[k], o + k * 6);
            pixel(t, y[2 * k + 1], u[k], v[k], o + k * 6 + 3);
        }
    }
}

bool formatoConvertivel(std::uint32_t f)
{
    return f == 0 || f == kBGR3 || ePacotado(f) || ePlanar(f) || eJpeg(f);
}

// The bitmap must already have the frame's width and height, since the expected byte counts come
// from it. Null data leaves the picture as it was.
void converteQuadro(std::uint32_t f, const std::uint8_t *dados, std::size_t tamanho, QImage &bmp)
{
    if (!dados)
        return;
    const int w = bmp.width(), h = bmp.height();
    const std::size_t area = std::size_t(w) * std::size_t(h);
    std::uint8_t *dst = bmp.bits();
    // The copy goes row by row because QImage pads its rows to four bytes: 5 pixels are 15 bytes
    // in a row of 16.
    if (f == 0 && tamanho == area * 3 && area > 0) {
        // Top-down rows in blue-green-red order, as the bitmap keeps them.
        for (int r = 0; r < h; ++r)
            std::memcpy(bmp.scanLine(r), dados + std::size_t(r) * w * 3, std::size_t(w) * 3);
        return;
    }
    if (ePlanar(f) && tamanho == area * 3 / 2 && area > 0) {
        i420ParaBgr(dados, w, h, f == kYV12, dst, bmp.bytesPerLine());
        return;
    }
    if (ePacotado(f) && tamanho == area * 2 && area > 0) {
        yuy2ParaBgr(dados, w, h, dst, bmp.bytesPerLine());
        return;
    }
    if (eJpeg(f)) {
        // fromRawData does not copy, so the frame's bytes must stay valid until the decoding is
        // done.
        const QImage img = decodificaJpeg(QByteArray::fromRawData(reinterpret_cast<const char *>(dados),
                                                                 static_cast<qsizetype>(tamanho)));
        if (!img.isNull()) {
            // Drawing into the bitmap keeps its size and format, whatever the decoded picture has.
            QPainter p(&bmp);
            p.drawImage(0, 0, img);
            return;
        }
    }
    // Reached also by a known format whose byte count does not match and by a JPEG that cannot be
    // decoded.
    desenhaDesconhecido(bmp, f, tamanho);
}

} // namespace qrv::capture
