// The capture graph on the fake camera: devices, streaming, sizes, controls
// and the order of dismantling.
#include "capture/engine/cam_graph.h"
#include "capture/tests/cameras.h"

#include <QSize>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using namespace qrv::capture;
using namespace qrv::capture::teste;
using qrv::v4l2::SistemaFalso;
using qrv::v4l2::SistemaGuard;

namespace {

// Polls every 2 ms, because frames reach the callback from another thread. A condition that
// already holds returns at once; after ms without success the answer is false, so a lost frame
// fails the test instead of hanging it.
bool esperaAte(const std::function<bool()> &cond, int ms = 3000)
{
    const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > fim)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Member order matters: the fake and its guard are built before the graph and destroyed after it,
// so the graph never outlives the system it calls.
struct Fixture : ::testing::Test {
    SistemaFalso fake;
    SistemaGuard guard{fake};
    HRESULT hr = -1;
    TCamGraph g{0, false, 0, hr};

    // Starts the first camera.
    HRESULT inicia()
    {
        QString sel;
        return g.StartVideo("", false, sel);
    }
};

using Devices = Fixture;
using Streaming = Fixture;

} // namespace

// The cameras are added as nodes 2, 1, 0 to show that the list follows node numbers, not the order
// of adding. Node 1 shares a camera's name but only captures metadata, so it is left out. Listing
// must also close each node it opened.
TEST_F(Devices, ListInNodeOrderCaptureNodesOnly)
{
    fake.adiciona(2, cameraUvc("HD CAM"));
    fake.adiciona(1, noMetadados("USB Camera"));
    fake.adiciona(0, cameraUvc("USB Camera"));
    QStringList l;
    EXPECT_EQ(ListVideoDevices(l), S_OK);
    EXPECT_EQ(l, (QStringList{"USB Camera", "HD CAM"}));
    EXPECT_EQ(fake.abertos(), 0);
}

TEST_F(Devices, NoneGivesOne)
{
    // The old entry proves that the list is emptied even when there is nothing to put in it.
    QStringList l{"velho"};
    EXPECT_EQ(ListVideoDevices(l), S_FALSE);
    EXPECT_TRUE(l.isEmpty());
}

// Positions count from 1 over capture nodes alone: node 1 is metadata, so "#2" is node 2, HD CAM.
// A request that is no valid position is looked up as a name: "#0" is below the first, "#12" is
// beyond the five cameras, and "# 2" has a space. Names match without regard to case or outer
// spaces, and an empty request takes the first camera.
TEST_F(Devices, FindByNameOrPosition)
{
    fake.adiciona(0, cameraUvc("USB Camera"));
    fake.adiciona(1, noMetadados("meta"));
    fake.adiciona(2, cameraUvc("HD CAM"));
    fake.adiciona(4, cameraUvc("#0"));
    fake.adiciona(5, cameraUvc("#12"));
    fake.adiciona(6, cameraUvc("# 2"));
    const struct {
        const char *pedido;
        const char *escolhido; // nullptr: E_FAIL
    } casos[] = {
        {"", "USB Camera"}, {"#2", "HD CAM"},  {" hd cam ", "HD CAM"}, {"#0", "#0"},
        {"#12", "#12"},     {"# 2", "# 2"},    {"Webcam Sumida", nullptr},
    };
    for (const auto &c : casos) {
        HRESULT r0 = -1;
        TCamGraph cam(0, false, 0, r0);
        QString sel;
        const HRESULT r = cam.StartVideo(QString::fromUtf8(c.pedido), false, sel);
        if (c.escolhido) {
            EXPECT_EQ(r, S_OK) << c.pedido;
            EXPECT_EQ(sel, QString::fromUtf8(c.escolhido)) << c.pedido;
        } else {
            EXPECT_EQ(r, E_FAIL) << c.pedido;
            EXPECT_EQ(fake.abertos(), 0) << c.pedido;
            // A failed start must leave no sizes behind, as well as no open device.
            QStringList sizes;
            cam.GetListOfVideoSizes(&sizes);
            EXPECT_TRUE(sizes.isEmpty());
        }
        cam.Destroy();
        EXPECT_EQ(fake.abertos(), 0) << c.pedido;
    }
}

// The list runs from small to large, and equal sizes keep the camera's order: YUYV comes before
// MJPG at 640 × 480 because the camera names it first.
TEST_F(Streaming, SizesSortedStablyAndIndexChecked)
{
    fake.adiciona(0, cameraUvc());
    ASSERT_EQ(inicia(), S_OK);
    QStringList sizes;
    g.GetListOfVideoSizes(&sizes);
    EXPECT_EQ(sizes, (QStringList{"320*240  (YUYV)", "640*360  (YUYV)", "640*480  (YUYV)", "640*480  (MJPG)"}));

    // With four sizes the valid indexes are 0 to 3. The emptied call log shows that -1 and 4 are
    // refused before the device is touched.
    fake.limpaChamadas();
    EXPECT_EQ(g.SetVideoSizeByListIndex(-1), S_FALSE);
    EXPECT_EQ(g.SetVideoSizeByListIndex(4), S_FALSE);
    EXPECT_TRUE(fake.chamadas().empty());

    ASSERT_EQ(g.SetVideoSizeByListIndex(0), S_OK);
    int w, h;
    std::uint32_t f;
    ASSERT_EQ(g.GetStreamInfo(w, h, f), S_OK);
    EXPECT_EQ(QSize(w, h), QSize(320, 240));
    EXPECT_EQ(f, kYUYV);
    EXPECT_EQ(g.GetPlayState(), PS_Running);
    // Index 3 differs from index 2 in format alone, so the format is what proves the right entry
    // was taken.
    ASSERT_EQ(g.SetVideoSizeByListIndex(3), S_OK);
    ASSERT_EQ(g.GetStreamInfo(w, h, f), S_OK);
    EXPECT_EQ(f, kMJPG);

    EXPECT_EQ(g.StopVideo(), S_OK);
    g.GetListOfVideoSizes(&sizes);
    EXPECT_TRUE(sizes.isEmpty());
}

// A size range is listed by its two ends, here 160 × 120 and 1280 × 720. The camera offers H264
// first, which cannot be converted, so the stream ends up in YUYV at the same 1280 × 720 rather
// than in the smaller MJPG.
TEST_F(Streaming, RangeGivesItsEndsAndUnconvertibleFormatSwitches)
{
    auto c = cameraUvc();
    const std::uint32_t h264 = fourcc('H', '2', '6', '4');
    c.formatos = {{h264, {{1280, 720}}, false}, {kMJPG, {{640, 480}}, false}, {kYUYV, {{160, 120}, {1280, 720}}, true}};
    fake.adiciona(0, c);
    ASSERT_EQ(inicia(), S_OK);
    QStringList sizes;
    g.GetListOfVideoSizes(&sizes);
    EXPECT_EQ(sizes, (QStringList{"160*120  (YUYV)", "640*480  (MJPG)", "1280*720  (H264)", "1280*720  (YUYV)"}));
    int w, h;
    std::uint32_t f;
    ASSERT_EQ(g.GetStreamInfo(w, h, f), S_OK);
    EXPECT_EQ(f, kYUYV);
    EXPECT_EQ(QSize(w, h), QSize(1280, 720));
}

TEST_F(Streaming, PaddedRowsArrivePackedErrorsRequeuedVanishingEndsQuietly)
{
    auto c = cameraUvc();
    // A YUYV row of 640 pixels takes 1,280 bytes, and the padding makes it 1,288.
    c.preenchimentoLinha = 8; // 1,288 bytes a row
    fake.adiciona(0, c);
    ASSERT_EQ(inicia(), S_OK);
    std::mutex m;
    std::vector<int> tamanhos;
    bool limpo = true;
    // Runs outside the test's thread, hence the mutex. It holds references to locals, so the graph
    // is destroyed before the test ends.
    g.SetCallBack([&](const std::uint8_t *pb, int size) {
        std::lock_guard lk(m);
        tamanhos.push_back(size);
        for (int i = 0; i < size; ++i)
            if (pb[i] != (i % 2 ? 0x80 : 0x10))
                limpo = false;
    });
    std::vector<std::uint8_t> quadro(1288 * 480);
    // The picture alternates 0x10 and 0x80 and the padding is 0xEE, so a single padding byte
    // passed on, or a row shifted by one, clears limpo.
    for (int r = 0; r < 480; ++r)
        for (int i = 0; i < 1288; ++i)
            quadro[r * 1288 + i] = i >= 1280 ? 0xEE : (i % 2 ? 0x80 : 0x10);
    ASSERT_TRUE(fake.entrega("/dev/video0", quadro, V4L2_BUF_FLAG_ERROR));
    ASSERT_TRUE(fake.entrega("/dev/video0", quadro));
    ASSERT_TRUE(esperaAte([&] {
        std::lock_guard lk(m);
        return !tamanhos.empty();
    }));
    // The error buffer went back to the queue: four more fit.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(esperaAte([&] { return fake.entrega("/dev/video0", quadro); }));
    // Five callbacks are the first good frame and the four after it; the frame flagged as an error
    // gives none.
    ASSERT_TRUE(esperaAte([&] {
        std::lock_guard lk(m);
        return tamanhos.size() == 5;
    }));
    {
        std::lock_guard lk(m);
        // 1,280 bytes times 480 rows is 614,400, the size without padding.
        EXPECT_TRUE(std::all_of(tamanhos.begin(), tamanhos.end(), [](int s) { return s == 614400; }));
        EXPECT_TRUE(limpo);
    }
    fake.some("/dev/video0");
    g.Destroy(); // returns although the device is gone
    EXPECT_EQ(fake.abertos(), 0);
}

// Resuming needs a started video and gives S_FALSE before the start and after the stop. Pausing
// twice is no error.
TEST_F(Streaming, PauseResumeStates)
{
    fake.adiciona(0, cameraUvc());
    EXPECT_EQ(g.ResumeVideo(), S_FALSE);
    ASSERT_EQ(inicia(), S_OK);
    EXPECT_EQ(g.PauseVideo(), S_OK);
    EXPECT_EQ(g.GetPlayState(), PS_Paused);
    EXPECT_EQ(g.PauseVideo(), S_OK);
    EXPECT_EQ(g.ResumeVideo(), S_OK);
    EXPECT_EQ(g.GetPlayState(), PS_Running);
    g.StopVideo();
    EXPECT_EQ(g.ResumeVideo(), S_FALSE);
}

// Streaming must end before the buffers are unmapped, since the driver may still be filling them,
// and the device closes last. The six calls at least are one STREAMOFF, four munmap and one close.
TEST_F(Streaming, DestroyStopsThenUnmapsThenCloses)
{
    fake.adiciona(0, cameraUvc());
    ASSERT_EQ(inicia(), S_OK);
    fake.limpaChamadas();
    g.Destroy();
    std::vector<std::string> c = fake.chamadas();
    ASSERT_GE(c.size(), 6u);
    EXPECT_EQ(c.front(), "VIDIOC_STREAMOFF /dev/video0");
    EXPECT_EQ(std::count(c.begin(), c.end(), "munmap /dev/video0"), 4);
    EXPECT_EQ(c.back(), "close /dev/video0");
    EXPECT_EQ(fake.abertos(), 0);
}

// The errno sits in the low bits of the result: EBUSY is 16, giving 0x80070010. Destroy must still
// close the device that the failed start had opened.
TEST_F(Streaming, FailedCallsGiveTheirErrno)
{
    fake.adiciona(0, cameraUvc());
    fake.falha("VIDIOC_REQBUFS", EBUSY);
    EXPECT_EQ(inicia(), static_cast<HRESULT>(0x80070000u | EBUSY));
    g.Destroy();
    EXPECT_EQ(fake.abertos(), 0);
}

TEST_F(Streaming, ControlsAndPercentages)
{
    fake.adiciona(0, cameraUvc());
    ASSERT_EQ(inicia(), S_OK);
    int mn, mx, st, df, fl, cur;
    ASSERT_EQ(g.GetVideoPropAmpEx(VideoProcAmp_Gain, mn, mx, st, df, fl, cur), S_OK);
    // Auto is reported because the camera's AUTOGAIN control is at 1. It has no control for colour
    // or gamma, so those answer S_FALSE.
    EXPECT_EQ(fl, VideoProcAmp_Flags_Auto);
    EXPECT_EQ(cur, 20);
    EXPECT_EQ(g.GetVideoPropAmpEx(VideoProcAmp_ColorEnable, mn, mx, st, df, fl, cur), S_FALSE);
    EXPECT_EQ(g.GetVideoPropAmpEx(VideoProcAmp_Gamma, mn, mx, st, df, fl, cur), S_FALSE);
    EXPECT_EQ(g.SetVideoPropAmpEx(VideoProcAmp_Gamma, 2, 5), S_FALSE);

    // A manual value has to switch AUTOGAIN off too, or the camera would go on choosing the gain
    // itself.
    ASSERT_EQ(g.SetVideoPropAmpEx(VideoProcAmp_Gain, VideoProcAmp_Flags_Manual, 70), S_OK);
    EXPECT_EQ(fake.controle("/dev/video0", V4L2_CID_AUTOGAIN), 0);
    EXPECT_EQ(fake.controle("/dev/video0", V4L2_CID_GAIN), 70);

    const struct {
        tagVideoProcAmpProperty prop;
        std::uint32_t id;
        int pct;
        int esperado; // the control's value afterwards
    } casos[] = {
        {VideoProcAmp_Brightness, V4L2_CID_BRIGHTNESS, 50, 128},  // 127.5 to the even 128
        {VideoProcAmp_Brightness, V4L2_CID_BRIGHTNESS, 150, 128}, // the default
        {VideoProcAmp_Brightness, V4L2_CID_BRIGHTNESS, 10, 26},
        {VideoProcAmp_Contrast, V4L2_CID_CONTRAST, 50, 10},       // a fixed range sets nothing
        {VideoProcAmp_Gain, V4L2_CID_GAIN, 33, 33},               // a step of 0 counts as 1
    };
    // The cases build on one another: the last brightness case leaves 26, which is read back
    // below. Ten per cent of 255 is 25.5, rounded to the even 26.
    for (const auto &c : casos) {
        fake.limpaChamadas();
        g.SetVideoPropAmpPercent(c.prop, c.pct);
        EXPECT_EQ(fake.controle("/dev/video0", c.id), c.esperado) << c.pct;
    }
    // Contrast runs from 10 to 10, so no percentage exists and -1 is given. Brightness 26 of 255
    // is 10.2, read as 10.
    int pct = 0;
    g.GetVideoPropAmpPercent(VideoProcAmp_Contrast, pct);
    EXPECT_EQ(pct, -1);
    g.GetVideoPropAmpPercent(VideoProcAmp_Brightness, pct);
    EXPECT_EQ(pct, 10);

}

TEST_F(Streaming, StubsAnswerAsTheyMust)
{
    HRESULT r = -1;
    TCamGraph stub(0, true, 1, r);
    EXPECT_EQ(r, S_OK);
    EXPECT_EQ(stub.ShowPropertyDialog(), S_FALSE);
    EXPECT_EQ(stub.ShowPropertyDialog_CaptureStream(), S_FALSE);
    EXPECT_EQ(stub.ShowVfWCaptureDlg(), S_FALSE);
    EXPECT_EQ(stub.GetCaptureIAMStreamConfig(), E_NOTIMPL);
    EXPECT_EQ(stub.GetExProp(), E_NOTIMPL);
    EXPECT_EQ(stub.SetExProp(), E_NOTIMPL);
    EXPECT_EQ(stub.GetImageBuffer(), E_FAIL);
    // Starting from 5 shows that both values are written although no camera was started.
    int w = 5, h = 5;
    stub.GetVideoSize(w, h);
    EXPECT_EQ(w + h, 0);
}

TEST_F(Streaming, Bgr24IsReportedAsZero)
{
    auto c = cameraUvc();
    c.formatos = {{V4L2_PIX_FMT_BGR24, {{2, 2}}, false}};
    fake.adiciona(0, c);
    QString sel;
    ASSERT_EQ(g.StartVideo("", true, sel), S_OK);
    int w, h;
    // The 99 proves that the zero is really written. BGR24 is the camera's one format, so the
    // start has no other to pick.
    std::uint32_t f = 99;
    ASSERT_EQ(g.GetStreamInfo(w, h, f), S_OK);
    EXPECT_EQ(f, 0u);
    EXPECT_EQ(QSize(w, h), QSize(2, 2));
}
