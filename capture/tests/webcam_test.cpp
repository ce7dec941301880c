// The webcam dialog on fake cameras: the live picture after the first tick,
// the frozen snapshot, switching cameras, the answer in sim, no cameras.
#include "capture/engine/cam_frames.h"
#include "capture/frmWebcam.h"
#include "capture/tests/cameras.h"
#include "capture/tests/janelas.h"
#include "tests/support/test_app.h"

#include <QComboBox>
#include <gtest/gtest.h>

#include <atomic>

using namespace qrv::capture;
using namespace qrv::capture::teste;
using qrv::v4l2::SistemaFalso;
using qrv::v4l2::SistemaGuard;

namespace {

struct Webcam : ::testing::Test {
    Aplicacao app;
    SistemaFalso fake;
    SistemaGuard guard{fake};
    TfWebcam w;

    void mostra()
    {
        w.setIntervaloInicial(40);
        w.show();
    }
    QComboBox *cbb1() { return w.findChild<QComboBox *>("cbb1"); }
};

} // namespace

TEST_F(Webcam, LivePictureFrozenSnapshotAndTheAnswer)
{
    Cor cor(81, 90, 240);
    fake.adiciona(0, cameraSimples("USB Camera", 640, 480, 10, cor.gerador()));
    mostra();
    ASSERT_TRUE(ate([&] { return w.imagem().size() == QSize(640, 480) && pixel(w.imagem(), 320, 240) == qRgb(254, 0, 0); }));

    w.btn1Click();
    cor.muda(41, 240, 110); // the camera turns blue
    QImage b;
    ASSERT_TRUE(ate([&] {
        w.grabber()->GetBitmap(b);
        return qBlue(b.pixel(5, 5)) > 200;
    }));
    ocioso(50);
    EXPECT_EQ(pixel(w.imagem(), 320, 240), qRgb(254, 0, 0));
    w.Button3Click();
    EXPECT_EQ(w.sim, 1);
    EXPECT_EQ(pixel(w.imagem(), 10, 10), qRgb(254, 0, 0));
    EXPECT_EQ(w.grabber(), nullptr); // closing frees the grabber
    EXPECT_EQ(fake.abertos(), 0);

    // Without 'Bater Foto' the last live frame is handed back.
    cor.muda(81, 90, 240);
    mostra();
    EXPECT_EQ(w.sim, 0);
    ASSERT_TRUE(ate([&] { return pixel(w.imagem(), 320, 240) == qRgb(254, 0, 0); }));
    cor.muda(41, 240, 110);
    ASSERT_TRUE(ate([&] { return qBlue(pixel(w.imagem(), 320, 240)) > 200; }));
    w.Button3Click();
    EXPECT_GT(qBlue(pixel(w.imagem(), 0, 0)), 200);

    // 'Cancelar', and the close box after a 'Selecionar Foto', give 0.
    mostra();
    w.Button2Click();
    EXPECT_EQ(w.sim, 0);
    mostra();
    w.Button3Click();
    mostra();
    w.close();
    EXPECT_EQ(w.sim, 0);
    EXPECT_EQ(fake.abertos(), 0);
}

TEST_F(Webcam, SwitchingCameras)
{
    Cor vermelho(81, 90, 240), azul(41, 240, 110), outro(81, 90, 240);
    fake.adiciona(0, cameraSimples("USB Camera", 640, 480, 10, vermelho.gerador()));
    fake.adiciona(1, noMetadados("USB Camera"));
    fake.adiciona(2, cameraSimples("USB Camera", 640, 480, 10, azul.gerador()));
    fake.adiciona(3, cameraSimples("Small Cam", 320, 240, 10, outro.gerador()));
    mostra();
    ASSERT_EQ(cbb1()->count(), 3);
    ASSERT_TRUE(ate([&] { return pixel(w.imagem(), 5, 5) == qRgb(254, 0, 0); }));

    // The second "USB Camera" streams from its own node.
    cbb1()->setCurrentIndex(1);
    w.btnligarClick();
    EXPECT_EQ(pixel(w.imagem(), 5, 5), qRgb(254, 0, 0)); // the old picture until asked
    ASSERT_TRUE(ate([&] { return fake.quadrosEntregues("/dev/video2") > 3; }));
    w.Button1Click();
    ASSERT_TRUE(ate([&] { return qBlue(pixel(w.imagem(), 5, 5)) > 200; }));

    // Another size: 'Bater Foto' gives the new camera's size.
    cbb1()->setCurrentIndex(2);
    w.btnligarClick();
    ASSERT_TRUE(ate([&] { return w.quadro().size() == QSize(320, 240) && w.quadro().pixel(1, 1) == qRgb(254, 0, 0); }));
    w.btn1Click();
    EXPECT_EQ(w.imagem().size(), QSize(320, 240));

    // Typed text that matches no entry starts that name.
    cbb1()->setEditText(" small cam ");
    w.btnligarClick();
    EXPECT_EQ(cbb1()->count(), 3);
    EXPECT_TRUE(w.grabber()->VideoRunning());
    EXPECT_EQ(w.grabber()->VideoWidth(), 320);
    w.Button2Click();
    EXPECT_EQ(fake.abertos(), 0);
}

TEST_F(Webcam, WithoutCamerasNothingBreaks)
{
    mostra();
    EXPECT_EQ(cbb1()->count(), 0);
    w.close(); // within the first second
    ocioso(80);
    mostra();
    w.btnligarClick();
    w.btn1Click();
    w.Button1Click();
    ocioso(80);
    EXPECT_TRUE(w.imagem().isNull());
    w.Button3Click();
    EXPECT_EQ(w.sim, 1);
    EXPECT_TRUE(w.imagem().isNull());
    EXPECT_EQ(fake.abertos(), 0);
}
