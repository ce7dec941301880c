// Milliseconds per 640 × 480 frame for the colour conversions: the table
// loop, the vector path and libyuv as the yardstick (YUY2ToARGB then
// ARGBToRGB24, since it has no direct packed-to-24-bit call; I420ToRGB24
// for the planar frame).
#include "capture/engine/pixels.h"

#include <libyuv.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace qrv::capture;

namespace {

// The program fills two source frames with a made-up pattern and times three ways of turning each
// into 24-bit pixels: tables, vectors and libyuv. Every conversion writes to the same output
// buffer, whose content is never compared, so only the speed is measured. The results are printed
// in milliseconds per frame, with ratios.
constexpr int W = 640, H = 480;

double msPorQuadro(const std::function<void()> &f)
{
    // Twenty untimed calls first, so that caches and first-use costs don't weigh on the first
    // round.
    for (int i = 0; i < 20; ++i)
        f();
    double melhor = 1e9;
    for (int rodada = 0; rodada < 5; ++rodada) {
        const int n = 200;
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i)
            f();
        const std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - t0;
        // The best of five rounds of 200 calls counts, since interruptions can only make a round
        // slower.
        melhor = std::min(melhor, d.count() / n);
    }
    return melhor;
}

} // namespace

int main()
{
    std::vector<std::uint8_t> yuy2(W * H * 2), i420(W * H * 3 / 2), bgr(W * H * 3), argb(W * H * 4);
    // The values wrap at 256. The shifted term adds 1 every 512 bytes, so the pattern doesn't
    // simply repeat: byte 0 is 0 and byte 512 is 1.
    for (std::size_t i = 0; i < yuy2.size(); ++i)
        yuy2[i] = static_cast<std::uint8_t>(i * 7 + (i >> 9));
    for (std::size_t i = 0; i < i420.size(); ++i)
        i420[i] = static_cast<std::uint8_t>(i * 13 + (i >> 10));
    std::uint8_t *out = bgr.data();

    const double tabela = msPorQuadro([&] { yuy2ParaBgr(yuy2.data(), W, H, out, W * 3, Caminho::Tabelas); });
    const double vetor = msPorQuadro([&] { yuy2ParaBgr(yuy2.data(), W, H, out, W * 3, Caminho::Vetor); });
    const double yuv = msPorQuadro([&] {
        libyuv::YUY2ToARGB(yuy2.data(), W * 2, argb.data(), W * 4, W, H);
        libyuv::ARGBToRGB24(argb.data(), W * 4, out, W * 3, W, H);
    });
    // The planes lie one after the other: u starts at 307200 and v at 307200 + 76800 = 384000.
    const std::uint8_t *y = i420.data(), *u = y + W * H, *v = u + W * H / 4;
    const double ptabela = msPorQuadro([&] { i420ParaBgr(i420.data(), W, H, false, out, W * 3, Caminho::Tabelas); });
    const double pvetor = msPorQuadro([&] { i420ParaBgr(i420.data(), W, H, false, out, W * 3, Caminho::Vetor); });
    const double pyuv = msPorQuadro([&] { libyuv::I420ToRGB24(y, W, u, W / 2, v, W / 2, out, W * 3, W, H); });

    std::printf("vector path: %s\n", vetorDisponivel() ? "AVX2" : "none (tables)");
    // A vector/libyuv below 1 means faster than libyuv; tables/vector says how many times faster
    // than the tables.
    std::printf("YUYV -> BGR24  tables %.3f ms  vector %.3f ms  libyuv %.3f ms  vector/libyuv %.2f  tables/vector %.1f\n",
                tabela, vetor, yuv, vetor / yuv, tabela / vetor);
    std::printf("I420 -> BGR24  tables %.3f ms  vector %.3f ms  libyuv %.3f ms  vector/libyuv %.2f  tables/vector %.1f\n",
                ptabela, pvetor, pyuv, pvetor / pyuv, ptabela / pvetor);
    return 0;
}
