// The frame grabber: dropping before the first idle, frames per second by a
// test clock, and a flood of frames from another thread while the user
// interface converts (this program also runs under ThreadSanitizer).
#include "capture/engine/cam_frames.h"
#include "capture/tests/cameras.h"
#include "tests/support/test_app.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace qrv::capture;
using namespace qrv::capture::teste;
using qrv::v4l2::SistemaFalso;
using qrv::v4l2::SistemaGuard;

namespace {

// Lets the event loop wait once, so the grabber sees an idle moment.
void ocioso(int ms = 20)
{
    // A nested loop rather than a sleep: wake-ups queued for this thread are handled while it
    // waits, and only the timer ends it.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// guard is built on fake, so fake must stay declared first: members are destroyed in reverse
// order, which ends the guard before the object it refers to.
struct Grabber : ::testing::Test {
    void SetUp() override { qrv::test::guiApp(); }
    SistemaFalso fake;
    SistemaGuard guard{fake};
};

} // namespace

TEST_F(Grabber, DropsBeforeTheFirstIdleAndCountsFramesPerSecond)
{
    fake.adiciona(0, cameraSimples("USB Camera", 32, 16, 0, corYuyv(16, 128, 128)));
    std::atomic<std::uint32_t> agora{5000};
    TCamImage cam;
    // The clock is a variable the test moves by hand, so the rate does not depend on how fast the
    // machine runs.
    cam.setRelogio([&] { return agora.load(); });
    ASSERT_EQ(cam.VideoStart(""), 0);
    QImage b;
    cam.GetBitmap(b);
    EXPECT_EQ(b.size(), QSize(32, 16));
    EXPECT_EQ(b.pixel(5, 5), qRgb(0, 0, 0));

    // YUYV takes two bytes per pixel: 32 * 16 * 2 = 1024 bytes, an exact fit for the camera's
    // size.
    std::vector<std::uint8_t> quadro(32 * 16 * 2, 128);
    int eventos = 0;
    cam.setOnNewVideoFrame([&](TCamImage *, int, int, const std::uint8_t *, std::size_t) { ++eventos; });
    // The ten calls run back to back without returning to the event loop, so all of them come
    // before the first idle moment and must count as skipped, with no event.
    for (int i = 0; i < 10; ++i)
        cam.FrameCallBack(quadro.data(), static_cast<int>(quadro.size()));
    ocioso();
    EXPECT_EQ(cam.FramesSkipped(), 10);
    EXPECT_EQ(eventos, 0);

    // Frames 11 to 59 arrive with the clock still at 5000, so there is no rate yet; the 60th, at
    // 6000, is the one that yields it.
    for (int i = 11; i < 60; ++i)
        cam.FrameCallBack(quadro.data(), static_cast<int>(quadro.size()));
    EXPECT_EQ(cam.FramesPerSecond(), 0);
    agora = 6000;
    cam.FrameCallBack(quadro.data(), static_cast<int>(quadro.size()));
    EXPECT_DOUBLE_EQ(cam.FramesPerSecond(), 30);
    EXPECT_EQ(cam.FramesSkipped(), 10);
    ocioso();
    // At least one, not fifty: the frames came without a turn of the event loop between them, so
    // several may share one event.
    EXPECT_GE(eventos, 1);
    cam.VideoStop();
    EXPECT_EQ(cam.FramesPerSecond(), 0);
}

TEST_F(Grabber, FloodOfChangingSizesComesOutWhole)
{
    fake.adiciona(0, cameraSimples("USB Camera", 32, 16, 0, corYuyv(16, 128, 128)));
    TCamImage cam;
    ASSERT_EQ(cam.VideoStart(""), 0);
    ocioso();
    std::atomic<int> rasgados{0}, vistos{0};
    cam.setOnNewVideoFrame([&](TCamImage *s, int, int, const std::uint8_t *d, std::size_t n) {
        ++vistos;
        // The producer fills each frame with a single value, so a byte that differs from the first
        // means two frames were mixed.
        for (std::size_t i = 1; i < n; ++i)
            if (d[i] != d[0]) {
                ++rasgados;
                break;
            }
        QImage b;
        s->GetBitmap(b);
    });
    std::atomic<bool> fim{false};
    // Keep ASSERT macros out of the stretch up to join(): they return early, and destroying a
    // joinable std::thread ends the program.
    std::thread produtor([&] {
        std::vector<std::uint8_t> q;
        for (int i = 0; i < 20000; ++i) {
            // Sizes cycle through 1024, 1120, 1216, 1312 and 1408 bytes. q is refilled on each
            // pass, so a frame still read from it after FrameCallBack returned would show up as
            // torn.
            q.assign(1024 + static_cast<std::size_t>(i % 5) * 96, static_cast<std::uint8_t>(i));
            cam.FrameCallBack(q.data(), static_cast<int>(q.size()));
        }
        fim = true;
    });
    while (!fim)
        ocioso(1);
    produtor.join();
    // One more turn of the loop lets wake-ups from the last frames arrive before the counts are
    // checked.
    ocioso();
    EXPECT_GT(vistos.load(), 0);
    EXPECT_EQ(rasgados.load(), 0);
    cam.VideoStop();
}

TEST_F(Grabber, StopMidFloodIsPromptAndFinal)
{
    auto c = cameraSimples("USB Camera", 64, 48, 1, corYuyv(81, 90, 240));
    fake.adiciona(0, c);
    TCamImage cam;
    ASSERT_EQ(cam.VideoStart(""), 0);
    int eventos = 0;
    cam.setOnNewVideoFrame([&](TCamImage *s, int, int, const std::uint8_t *, std::size_t) {
        ++eventos;
        QImage b;
        s->GetBitmap(b);
    });
    // Waits for five events, but gives up after 500 rounds of 5 ms, about 2.5 s.
    for (int i = 0; i < 500 && eventos < 5; ++i)
        ocioso(5);
    ASSERT_GE(eventos, 5);
    const auto t0 = std::chrono::steady_clock::now();
    cam.VideoStop();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(500));
    // Taken after VideoStop returned: another 100 ms of event loop must not add to it.
    const int aoParar = eventos;
    ocioso(100);
    EXPECT_EQ(eventos, aoParar);
    EXPECT_EQ(fake.abertos(), 0);
}

TEST_F(Grabber, FreeingWithWakeUpsQueuedIsSafe)
{
    fake.adiciona(0, cameraSimples("USB Camera", 64, 48, 1, corYuyv(81, 90, 240)));
    // Declared outside the block because the handler holds a reference to it and must not outlive
    // it.
    int eventos = 0;
    {
        auto cam = std::make_unique<TCamImage>();
        ocioso();
        ASSERT_EQ(cam->VideoStart(""), 0);
        cam->setOnNewVideoFrame([&](TCamImage *, int, int, const std::uint8_t *, std::size_t) { ++eventos; });
        // The camera's own thread is the only producer: it stops delivering
        // before the test hands a frame in itself.
        cam->VideoPause();
        // sleep_for instead of ocioso: the event loop must not run here, so that whatever is
        // queued is still pending when cam is destroyed at the end of the block. The loop runs
        // again only afterwards.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::vector<std::uint8_t> q(64 * 48 * 2, 1);
        cam->FrameCallBack(q.data(), static_cast<int>(q.size()));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    ocioso(50);
    EXPECT_EQ(eventos, 0);
    EXPECT_EQ(fake.abertos(), 0);
}
