#pragma once
// Waits and a changing camera colour for the dialog tests.
#include "capture/tests/cameras.h"
#include "tests/support/test_app.h"

#include <QEventLoop>
#include <QImage>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>

namespace qrv::capture::teste {

// The application object, made before the fixture's widgets.
struct Aplicacao {
    Aplicacao() { qrv::test::guiApp(); }
};

// A pixel, or 0 outside the picture.
inline QRgb pixel(const QImage &i, int x, int y) { return i.valid(x, y) ? i.pixel(x, y) : 0; }

// Lets the event loop wait (the grabber needs idle moments).
inline void ocioso(int ms = 10)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

inline bool ate(const std::function<bool()> &cond, int ms = 5000)
{
    const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > fim)
            return false;
        ocioso(5);
    }
    return true;
}

// A YUYV colour the test can change while the camera streams.
class Cor {
public:
    Cor(std::uint8_t y, std::uint8_t u, std::uint8_t v) { muda(y, u, v); }
    void muda(std::uint8_t y, std::uint8_t u, std::uint8_t v) { yuv_ = y | (u << 8) | (v << 16); }
    v4l2::GeradorQuadro gerador()
    {
        return [this](std::uint8_t *d, std::size_t n, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {
            const unsigned c = yuv_.load();
            corYuyv(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF)(d, n, 0, 0, 0, 0);
        };
    }

private:
    std::atomic<unsigned> yuv_{0};
};

} // namespace qrv::capture::teste
