// The photo and logo dialogs: fitting, the drag and its cut-out, the one
// answer per opening, the webcam snapshot and the logo preview.
#include "capture/engine/imagem.h"
#include "capture/engine/jpeg.h"
#include "capture/frmFoto.h"
#include "capture/frmLogo.h"
#include "capture/frmWebcam.h"
#include "capture/tests/janelas.h"
#include "core/prompt.h"

#include <QImageWriter>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

using namespace qrv::capture;
using namespace qrv::capture::teste;
using Tipo = RespostaImagem::Tipo;

namespace {

// A picture whose every pixel tells its position.
QImage gradiente(int w, int h)
{
    // Red and green hold the position modulo 256 and blue counts the whole 256s: (300, 520) gives
    // 44, 8 and 64 + 2 = 66. Positions stay unique up to a width of 1,024.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 64 + (y / 256)));
    return img;
}

// Writes bytes to a file of the test's folder and gives its path.
QString escreve(const QTemporaryDir &dir, const char *nome, const QByteArray &bytes)
{
    const QString caminho = dir.filePath(QString::fromLatin1(nome));
    QFile arq(caminho);
    // A failed write marks the test as failed but lets it go on. The file closes on return, so its
    // bytes are on disk before a dialog reads them.
    if (!arq.open(QIODevice::WriteOnly) || arq.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << nome;
    return caminho;
}

QImage vermelho1400()
{
    QImage img(1400, 700, QImage::Format_RGB32);
    img.fill(Qt::red);
    return img;
}

// JPEG changes colours slightly, so red that went through a file is compared with some slack.
bool quaseVermelho(QRgb c) { return qRed(c) > 230 && qGreen(c) < 25 && qBlue(c) < 25; }

// The application object comes before the dialog because Qt widgets cannot be built without one.
// Answers are collected in a list, so a second answer to one opening would show in its length.
struct Cropping : ::testing::Test {
    Aplicacao app;
    TfFoto f;
    std::vector<RespostaImagem> respostas;
    Resposta anota()
    {
        return [this](const RespostaImagem &r) { respostas.push_back(r); };
    }
    // The move takes no X: the width of the rectangle follows from its height.
    void arrasta(QPoint de, int y)
    {
        f.Image1MouseDown(de.x(), de.y());
        f.Image1MouseMove(y);
        f.Image1MouseUp();
    }
};

} // namespace

// Pictures shrink to fit and are centred, but never grow: 300 × 200 stays as it is at (200, 250).
// For 500 × 900 the height becomes 700 and the width 500 · 700 / 900, rounded to 389; the left
// edge, 155.5, is cut to 155.
TEST(Fitting, Dimenciona)
{
    const struct {
        int caixa;
        QSize foto;
        QRect esperado;
    } casos[] = {
        {700, {700, 700}, {0, 0, 700, 700}},   {700, {1400, 700}, {0, 175, 700, 350}},
        {700, {500, 900}, {155, 0, 389, 700}}, {700, {300, 200}, {200, 250, 300, 200}},
        {300, {1400, 700}, {0, 75, 300, 150}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(encaixe(c.caixa, c.caixa, c.foto), c.esperado) << c.foto.width() << "x" << c.foto.height();
    const QImage b = encaixa(300, 300, vermelho1400());
    // 1400 × 700 becomes 300 × 150 with 75 white rows above, so red fills rows 75 to 224.
    EXPECT_EQ(b.pixel(150, 74), qRgb(255, 255, 255));
    EXPECT_EQ(b.pixel(150, 75), qRgb(255, 0, 0));
    EXPECT_EQ(b.pixel(150, 224), qRgb(255, 0, 0));
    EXPECT_EQ(b.pixel(150, 225), qRgb(255, 255, 255));
}

TEST_F(Cropping, DragAndCutOut)
{
    QLabel *area = f.findChild<QLabel *>("Image1");
    f.escolhe(QImage(), 0, anota());
    f.Dimenciona(700, 700, gradiente(700, 700), area);
    const QImage limpo = f.bmpG;

    // Through the mouse: from (100, 100) down to Y 300.
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(100, 100));
    // The pointer's X is 180, yet the corner lands at 250: a height of 200 gives a width of 200 ·
    // 3 / 4 = 150, added to the starting 100.
    QMouseEvent move(QEvent::MouseMove, QPointF(180, 300), area->mapToGlobal(QPointF(180, 300)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(area, &move);
    EXPECT_NE(f.areaMostrada(), limpo); // the outline shows over the picture
    EXPECT_EQ(f.bmpG, limpo);           // and is never drawn into it
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(180, 300));
    EXPECT_EQ(f.MovePt, QPoint(250, 300));
    const QImage corte = f.previa();
    // The cut-out starts one pixel inside the outline, at (101, 101). Its column 149 shows source
    // column 248, so 148 columns are spread over 150, and the last two columns stay white.
    ASSERT_EQ(corte.size(), QSize(152, 198));
    EXPECT_EQ(corte.pixel(0, 0), limpo.pixel(101, 101));
    EXPECT_EQ(corte.pixel(149, 100), limpo.pixel(248, 200));
    for (int y : {0, 100, 197})
        for (int x : {150, 151})
            EXPECT_EQ(corte.pixel(x, y), qRgb(255, 255, 255));

    // A height of 100 gives a width of 75, so X goes from 10 to 85.
    arrasta({10, 33}, 133);
    EXPECT_EQ(f.MovePt, QPoint(85, 133));

    // Dragging up makes the height -200 and the width -150, which ends at (250, 200). The next
    // drag goes from that corner down to (400, 400), the same rectangle, so both cut-outs must
    // agree.
    arrasta({400, 400}, 200);
    const QImage paraCima = f.previa();
    arrasta({250, 200}, 400);
    EXPECT_EQ(f.previa(), paraCima);

    // A click, and a cut-out one or two pixels high, keep the preview.
    for (int y : {200, 201, 202}) {
        arrasta({250, 200}, y);
        EXPECT_EQ(f.previa(), paraCima) << y;
    }
    // Reopened, a press on the empty work area brings the picture back.
    f.close();
    // Closing empties the work area but leaves bmpG, which the press after reopening shows again.
    EXPECT_TRUE(f.areaMostrada().isNull());
    f.escolhe(QImage(), 0, anota());
    f.Image1MouseDown(5, 5);
    EXPECT_EQ(f.areaMostrada(), limpo);
    f.Image1MouseUp();
}

TEST_F(Cropping, OneAnswerPerOpening)
{
    QImage antiga(79, 105, QImage::Format_RGB32);
    antiga.fill(Qt::green);
    QLabel *area = f.findChild<QLabel *>("Image1");
    // One dialog serves the cases in turn, and their order counts: the first loads the picture
    // that the later drags cut from. Destination 7 is none of the known ones, so even a confirmed
    // cut-out is answered with nothing. In "second opening" the new opening has its own callback,
    // so the single answer counted belongs to the first.
    const struct {
        const char *caso;
        std::function<void()> acao;
        Tipo esperado;
    } casos[] = {
        {"new cut-out", [&] { f.Dimenciona(700, 700, gradiente(700, 700), area); arrasta({100, 100}, 300); f.BitBtn1Click(); }, Tipo::Jpeg},
        {"cleared", [&] { f.BitBtn4Click(); f.BitBtn1Click(); }, Tipo::SemImagem},
        {"untouched", [&] { f.BitBtn1Click(); }, Tipo::Nada},
        {"Cancelar", [&] { arrasta({100, 100}, 300); f.BitBtn2Click(); }, Tipo::Nada},
        {"close box", [&] { arrasta({100, 100}, 300); f.close(); }, Tipo::Nada},
        {"second opening", [&] { arrasta({100, 100}, 300); f.escolhe(antiga, 1, [](const RespostaImagem &) {}); f.close(); }, Tipo::Nada},
        {"unknown destination", [&] { f.SD = 7; arrasta({100, 100}, 300); f.BitBtn1Click(); }, Tipo::Nada},
    };
    for (const auto &c : casos) {
        respostas.clear();
        f.escolhe(antiga, std::string(c.caso) == "unknown destination" ? 7 : 0, anota());
        EXPECT_TRUE(f.isVisible());
        c.acao();
        EXPECT_FALSE(f.isVisible()) << c.caso;
        ASSERT_EQ(respostas.size(), 1u) << c.caso;
        EXPECT_EQ(respostas[0].tipo, c.esperado) << c.caso;
        // Decoding the bytes shows that a whole JPEG of the cut-out's size was handed over, not
        // just the right type.
        if (c.esperado == Tipo::Jpeg) {
            EXPECT_EQ(decodificaJpeg(respostas[0].jpeg).size(), QSize(152, 198));
        }
    }
}

TEST_F(Cropping, FilesAndTheMemo)
{
    QTemporaryDir dir;
    // The name ends in .jpg but the content is plain text, so the file is refused for what it
    // holds.
    const QString lixo = escreve(dir, "foto.jpg", "isto nao e um jpeg");
    const QString bom = escreve(dir, "bom.jpg", codificaJpeg(vermelho1400()));
    qrv::ScriptedPrompt prompt;
    qrv::PromptGuard g(prompt);
    QString escolhido = bom;
    // The lambda reads escolhido by reference, so changing the variable chooses the next file
    // without a file dialog.
    f.setEscolheArquivo([&] { return escolhido; });
    f.escolhe(QImage(), 0, anota());
    f.BitBtn3Click();
    const QImage antes = f.bmpG;
    // Row 175 is the first of the fitted picture, as (700 - 350) / 2 = 175. The white above it
    // never went through JPEG and is compared exactly.
    EXPECT_TRUE(quaseVermelho(antes.pixel(350, 175)));
    EXPECT_EQ(antes.pixel(350, 174), qRgb(255, 255, 255));
    escolhido = lixo;
    f.BitBtn3Click();
    EXPECT_EQ(prompt.messages, QStringList{"Não foi possível abrir a imagem! Escolha um arquivo JPEG."});
    // A refused file leaves the picture loaded before it in place.
    EXPECT_EQ(f.bmpG, antes);

    const QStringList linhas = f.findChild<QPlainTextEdit *>("Memo1")->toPlainText().split(u'\n');
    ASSERT_EQ(linhas.size(), 17);
    EXPECT_EQ(linhas[1], "\"Abrir uma Imagem\" e ");
    EXPECT_EQ(linhas[9], "par selecionar a área ");
    EXPECT_EQ(f.windowTitle(), "Selecionar Imagem");
    EXPECT_FALSE(f.isModal());
}

// The pixels are stored lying down, 100 × 50, with the rotation noted beside them. Reading must
// apply that note, which swaps the sides.
TEST(Files, PhonePhotosComeUpright)
{
    Aplicacao app;
    QTemporaryDir dir;
    const QString caminho = dir.filePath("celular.jpg");
    QImage deitada(100, 50, QImage::Format_RGB32);
    deitada.fill(Qt::blue);
    QImageWriter w(caminho, "jpeg");
    w.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(w.write(deitada));
    EXPECT_EQ(leImagem(caminho).size(), QSize(50, 100));
}

TEST_F(Cropping, WebcamSnapshotGoesToTheWorkArea)
{
    // The fake is declared before the webcam dialog, so the dialog is destroyed while its camera
    // system still exists.
    qrv::v4l2::SistemaFalso fake;
    qrv::v4l2::SistemaGuard guard(fake);
    Cor cor(81, 90, 240);
    fake.adiciona(0, cameraSimples("USB Camera", 640, 480, 10, cor.gerador()));
    TfWebcam w;
    w.setIntervaloInicial(30);
    f.setWebcam(&w);
    f.escolhe(QImage(), 0, anota());
    // BitBtn5Click returns only once the webcam dialog has closed, so the snapshot is queued
    // beforehand and runs inside that dialog's event loop. It waits for the camera's colour, YUV
    // (81, 90, 240), to appear as RGB (254, 0, 0) before selecting it.
    QTimer::singleShot(0, [&] {
        ate([&] { return pixel(w.imagem(), 320, 240) == qRgb(254, 0, 0); });
        w.Button3Click();
    });
    f.BitBtn5Click();
    EXPECT_EQ(w.sim, 1);
    const QImage &b = f.bmpG;
    // The 640 × 480 frame is not enlarged. Centred in 700 × 700 it starts at (30, 110) and ends at
    // (669, 589), with white just outside.
    EXPECT_EQ(b.pixel(30, 110), qRgb(254, 0, 0));
    EXPECT_EQ(b.pixel(669, 589), qRgb(254, 0, 0));
    EXPECT_EQ(b.pixel(29, 110), qRgb(255, 255, 255));
    EXPECT_EQ(b.pixel(670, 589), qRgb(255, 255, 255));
    EXPECT_EQ(b.pixel(669, 590), qRgb(255, 255, 255));
    EXPECT_TRUE(f.previa().isNull()); // the preview waits for the drag
    EXPECT_EQ(fake.abertos(), 0);
}

// The logo needs no drag: loading a file fills the preview directly, with the same bands of 75
// white rows as in the fitting test.
TEST(Logo, PreviewAndAnswers)
{
    Aplicacao app;
    QTemporaryDir dir;
    const QString arquivo = escreve(dir, "logo.jpeg", codificaJpeg(vermelho1400()));
    TfLogo l;
    l.setEscolheArquivo([&] { return arquivo; });
    std::vector<RespostaImagem> r;
    l.escolhe(QImage(), [&](const RespostaImagem &x) { r.push_back(x); });
    l.BitBtn3Click();
    const QImage p = l.previa();
    ASSERT_EQ(p.size(), QSize(300, 300));
    EXPECT_EQ(p.pixel(150, 74), qRgb(255, 255, 255));
    EXPECT_TRUE(quaseVermelho(p.pixel(150, 75)));
    EXPECT_TRUE(quaseVermelho(p.pixel(150, 224)));
    EXPECT_EQ(p.pixel(150, 225), qRgb(255, 255, 255));
    // The work area is fitted first and the preview second, so bmpG holds the smaller one.
    EXPECT_EQ(l.bmpG.size(), QSize(300, 300));
    l.BitBtn1Click();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].tipo, Tipo::Jpeg);
    EXPECT_EQ(decodificaJpeg(r[0].jpeg).size(), QSize(300, 300));

    // Reopened with a picture and then cleared, the dialog must answer "no picture" rather than
    // nothing, so the opener can tell removal from no change.
    l.escolhe(p, [&](const RespostaImagem &x) { r.push_back(x); });
    l.BitBtn4Click();
    l.BitBtn1Click();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].tipo, Tipo::SemImagem);
    const QStringList linhas = l.findChild<QPlainTextEdit *>("Memo1")->toPlainText().split(u'\n');
    EXPECT_EQ(linhas.size(), 11);
    EXPECT_EQ(linhas[5], "o Logo do Sindicato.");
}
