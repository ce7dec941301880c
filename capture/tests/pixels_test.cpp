// Frame conversions: the colour tables, the vector path against them, the
// planar orders, upright BGR24, Motion JPEG and frames that do not fit.
#include "capture/engine/cam_graph.h"
#include "capture/engine/jpeg.h"
#include "capture/engine/pixels.h"
#include "tests/support/test_app.h"

#include <QBuffer>
#include <QPainter>
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

using namespace qrv::capture;

namespace {

// Black is the starting colour because the odd-width test reads it back to prove that a column was
// left untouched.
QImage bitmap(int w, int h)
{
    QImage b(w, h, QImage::Format_BGR888);
    b.fill(Qt::black);
    return b;
}

// The previous picture with the two lines written over it, each on its
// white text box.
QImage textoDesconhecido(const QImage &anterior, const QString &linha2)
{
    QImage b = anterior.copy();
    QPainter p(&b);
    p.setPen(Qt::black);
    // Opaque mode fills the box behind the glyphs with the white background. Without it only the
    // black strokes would change and the expected picture would lack its white boxes.
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(Qt::white);
    const QFontMetrics fm = p.fontMetrics();
    // drawText takes a baseline, so the ascent puts the top of the first box on row 0 and the
    // second line starts one font height lower.
    p.drawText(0, fm.ascent(), QStringLiteral("Unknown compression"));
    p.drawText(0, fm.height() + fm.ascent(), linha2);
    return b;
}

// The JPEG's segments without its Huffman tables, as many cameras send them.
QByteArray semHuffman(const QByteArray &j)
{
    // The two start-of-image bytes carry no length field, so they are copied before the segment
    // walk begins.
    QByteArray o = j.left(2);
    int p = 2;
    while (p + 4 <= j.size()) {
        const auto marca = static_cast<unsigned char>(j[p + 1]);
        // The length is big-endian and counts its own two bytes but not the two marker bytes,
        // hence the len + 2 used to copy or step over a segment.
        const int len = (static_cast<unsigned char>(j[p + 2]) << 8) | static_cast<unsigned char>(j[p + 3]);
        // 0xDA starts the scan. Compressed data without segment lengths follows it, so the walk
        // stops here and takes the rest as it stands.
        if (marca == 0xDA) {
            o += j.mid(p);
            break;
        }
        // 0xC4 marks a Huffman table segment, the only kind dropped.
        if (marca != 0xC4)
            o += j.mid(p, len + 2);
        p += len + 2;
    }
    return o;
}

// A frame whose last byte is the last one before a page the process may not
// read: one byte more and the conversion dies.
class QuadroNaBorda {
public:
    explicit QuadroNaBorda(std::size_t tamanho) : tamanho_(tamanho)
    {
        const std::size_t pagina = std::size_t(sysconf(_SC_PAGESIZE));
        // Rounds the frame up to whole pages and adds one guard page. With 4096-byte pages a
        // 27-byte frame maps 8192 bytes, and its data starts at offset 8192 - 4096 - 27 = 4069.
        paginas_ = (tamanho + pagina - 1) / pagina * pagina + pagina;
        base_ = static_cast<std::uint8_t *>(mmap(nullptr, paginas_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (base_ == MAP_FAILED) {
            // mmap reports failure with MAP_FAILED, not null. Storing null keeps the destructor
            // from unmapping it, and dados() stays null for the caller to assert on.
            base_ = nullptr;
            return;
        }
        mprotect(base_ + paginas_ - pagina, pagina, PROT_NONE);
        dados_ = base_ + paginas_ - pagina - tamanho;
    }
    ~QuadroNaBorda()
    {
        if (base_)
            munmap(base_, paginas_);
    }
    // The object owns its mapping; a copy would unmap the same pages a second time.
    QuadroNaBorda(const QuadroNaBorda &) = delete;
    QuadroNaBorda &operator=(const QuadroNaBorda &) = delete;
    std::uint8_t *dados() const { return dados_; }
    std::size_t tamanho() const { return tamanho_; }

private:
    std::size_t tamanho_;
    std::size_t paginas_ = 0;
    std::uint8_t *base_ = nullptr;
    std::uint8_t *dados_ = nullptr;
};

} // namespace

TEST(Pixels, ExactPlanarFramesOfOddSizeAreReadInsideTheFrameOnly)
{
    qrv::test::guiApp();
    const std::uint32_t formatos[] = {fourcc('I', '4', '2', '0'), fourcc('I', 'Y', 'U', 'V'), fourcc('Y', 'U', '1', '2'),
                                      fourcc('Y', 'V', '1', '2')};
    const struct {
        int w, h;
    } tamanhos[] = {{6, 3}, {6, 5}, {640, 479}, {639, 480}, {641, 481}, {5, 4}, {5, 5}, {7, 1}, {2, 1}, {1, 1}, {3, 2}};
    std::vector<Caminho> caminhos{Caminho::Tabelas};
    if (vetorDisponivel())
        caminhos.push_back(Caminho::Vetor);
    for (const std::uint32_t f : formatos)
        for (const auto &t : tamanhos) {
            const std::size_t area = std::size_t(t.w) * std::size_t(t.h);
            // The integer division drops the half byte of an odd area: 5 × 5 gives 37 bytes, 25 of
            // luma and 6 for each chroma plane.
            QuadroNaBorda quadro(area * 3 / 2);
            ASSERT_NE(quadro.dados(), nullptr);
            // Luma 81 and chroma 90 / 240 in whichever order: red or its swap.
            std::memset(quadro.dados(), 81, area);
            std::memset(quadro.dados() + area, 90, area / 4);
            // The last plane's fill runs to the end of the frame, which can be more than area / 4:
            // 3 × 2 has 9 bytes, 6 luma, 1 and then 2.
            std::memset(quadro.dados() + area + area / 4, 240, quadro.tamanho() - area - area / 4);
            const bool vPrimeiro = f == fourcc('Y', 'V', '1', '2');
            // A frame of one row has no whole chroma row: neutral chroma.
            const bool semCroma = t.w >= 2 && area / 4 < std::size_t(t.w / 2);
            std::uint8_t esperado[3];
            if (semCroma)
                pixelYUV(81, 128, 128, esperado);
            else
                pixelYUV(81, vPrimeiro ? 240 : 90, vPrimeiro ? 90 : 240, esperado);
            const QRgb cor = qRgb(esperado[2], esperado[1], esperado[0]);
            const std::string nome = textoFourCC(f).toStdString() + " " + std::to_string(t.w) + "x" + std::to_string(t.h);

            QImage b = bitmap(t.w, t.h);
            converteQuadro(f, quadro.dados(), quadro.tamanho(), b);
            // Pixels are converted in pairs that share chroma, so 641 gives 640 and a width of 1
            // gives none.
            const int convertidas = t.w / 2 * 2;
            if (convertidas > 0) {
                EXPECT_EQ(b.pixel(0, 0), cor) << nome;
                EXPECT_EQ(b.pixel(convertidas - 1, t.h - 1), cor) << nome;
            }
            // An odd width leaves the last column as it was.
            if (t.w % 2 == 1) {
                EXPECT_EQ(b.pixel(t.w - 1, t.h - 1), qRgb(0, 0, 0)) << nome;
            }
            for (const Caminho c : caminhos) {
                QImage d = bitmap(t.w, t.h);
                // The stride comes from the image because QImage pads rows to four bytes: 5 pixels
                // take 15 bytes in a 16-byte row.
                i420ParaBgr(quadro.dados(), t.w, t.h, vPrimeiro, d.bits(), d.bytesPerLine(), c);
                EXPECT_EQ(d, b) << nome;
            }
        }
}

TEST(Pixels, TablesAndSinglePixels)
{
    const TabelasYUV &t = tabelasYUV();
    // These entries lie at the edge of a rounding step. By the vector path's formula the first is
    // 19077375 >> 8, and 19077376 would already give 74521, so a slightly wrong coefficient or
    // rounding shows here.
    EXPECT_EQ(t.ValueY_298[250], 74520);
    EXPECT_EQ(t.ValueU_516[193], 28798);
    EXPECT_EQ(t.ValueV_409[172], 13208);
    // The last case shows the chroma offsets alone. ValueY_298[0] and ValueU_100[0] are 0 and
    // ValueV_208[0] is 34707, so green is 34707 / 256 = 135, while blue and red are negative and
    // clip to 0.
    const struct {
        int y, u, v;
        std::uint8_t b, g, r;
    } casos[] = {
        {16, 128, 128, 0, 0, 0}, {235, 128, 128, 255, 255, 255}, {81, 90, 240, 0, 0, 254}, {0, 0, 0, 0, 135, 0}};
    for (const auto &c : casos) {
        std::uint8_t o[3];
        pixelYUV(c.y, c.u, c.v, o);
        EXPECT_EQ(o[0], c.b) << c.y << "," << c.u << "," << c.v;
        EXPECT_EQ(o[1], c.g) << c.y << "," << c.u << "," << c.v;
        EXPECT_EQ(o[2], c.r) << c.y << "," << c.u << "," << c.v;
    }
}

TEST(Pixels, VectorPathEqualsTablesOverEveryTriple)
{
    if (!vetorDisponivel())
        GTEST_SKIP() << "no vector unit on this processor";
    // Rows of 256 pixels: each (U, V) pair over every Y.
    const int w = 256, h = 65536;
    std::vector<std::uint8_t> src(std::size_t(w) * h * 2);
    for (int r = 0; r < h; ++r)
        for (int k = 0; k < w / 2; ++k) {
            // Row r holds U in its high byte and V in its low byte, and group k holds lumas 2k and
            // 2k + 1. Row 23280 is U 90, V 240, and its group 40 has lumas 80 and 81.
            std::uint8_t *g = &src[(std::size_t(r) * w / 2 + k) * 4];
            g[0] = static_cast<std::uint8_t>(2 * k);
            g[1] = static_cast<std::uint8_t>(r >> 8);
            g[2] = static_cast<std::uint8_t>(2 * k + 1);
            g[3] = static_cast<std::uint8_t>(r & 0xFF);
        }
    std::vector<std::uint8_t> a(std::size_t(w) * h * 3), b(a.size());
    yuy2ParaBgr(src.data(), w, h, a.data(), w * 3, Caminho::Tabelas);
    yuy2ParaBgr(src.data(), w, h, b.data(), w * 3, Caminho::Vetor);
    EXPECT_TRUE(a == b);

    // Both loops on frames that are not a multiple of the vector width.
    const int pw = 22, ph = 6;
    std::vector<std::uint8_t> p(pw * ph * 3 / 2);
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<std::uint8_t>(i * 37 + 11);
    std::vector<std::uint8_t> pa(pw * ph * 3), pb(pa.size());
    i420ParaBgr(p.data(), pw, ph, false, pa.data(), pw * 3, Caminho::Tabelas);
    i420ParaBgr(p.data(), pw, ph, false, pb.data(), pw * 3, Caminho::Vetor);
    EXPECT_TRUE(pa == pb);
    // The same buffer now serves as packed rows: 22 × 3 × 2 = 132 of its 198 bytes. Only the top
    // three output rows are rewritten; the lower ones keep the planar results already found equal.
    yuy2ParaBgr(p.data(), pw, ph / 2, pa.data(), pw * 3, Caminho::Tabelas);
    yuy2ParaBgr(p.data(), pw, ph / 2, pb.data(), pw * 3, Caminho::Vetor);
    EXPECT_TRUE(pa == pb);
}

TEST(Pixels, FramesOfEachFormat)
{
    // The text drawn for frames that do not fit needs fonts, which Qt provides only with an
    // application object.
    qrv::test::guiApp();
    // 4 × 2 planar: Y 81, then a chroma plane of 90s and one of 240s.
    std::vector<std::uint8_t> planar(12, 81);
    planar[8] = planar[9] = 90;
    planar[10] = planar[11] = 240;
    QImage i420 = bitmap(4, 2), yv12 = bitmap(4, 2);
    converteQuadro(fourcc('Y', 'U', '1', '2'), planar.data(), planar.size(), i420);
    // The same bytes read with V first, so U is 240 and V is 90.
    converteQuadro(fourcc('Y', 'V', '1', '2'), planar.data(), planar.size(), yv12);
    EXPECT_EQ(i420.pixel(3, 1), qRgb(254, 0, 0));
    EXPECT_NE(yv12.pixel(3, 1), i420.pixel(3, 1));
    std::uint8_t troca[3];
    pixelYUV(81, 240, 90, troca);
    EXPECT_EQ(yv12.pixel(0, 0), qRgb(troca[2], troca[1], troca[0]));

    // 2 × 2 BGR24 stays upright: the first row is the top.
    const std::uint8_t bgr[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
    QImage rgb = bitmap(2, 2);
    converteQuadro(0, bgr, sizeof bgr, rgb);
    EXPECT_EQ(rgb.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(rgb.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(rgb.pixel(0, 1), qRgb(255, 0, 0));

    // Byte counts that do not fit give the two lines.
    const struct {
        std::uint32_t fourcc;
        std::size_t tamanho;
        const char *linha;
    } errados[] = {{fourcc('Y', 'U', 'Y', 'V'), 614401, "DataSize: 614401  FourCC: YUYV"},
                   {fourcc('I', '4', '2', '0'), 460801, "DataSize: 460801  FourCC: I420"},
                   {0, 100, "DataSize: 100  FourCC: RGB"},
                   {fourcc('H', '2', '6', '4'), 5000, "DataSize: 5000  FourCC: H264"}};
    std::vector<std::uint8_t> lixo(614401, 7);
    for (const auto &e : errados) {
        QImage b = bitmap(640, 480);
        b.fill(QColor(10, 200, 30));
        // Taken before the conversion, which writes over b.
        const QImage anterior = b.copy();
        converteQuadro(e.fourcc, lixo.data(), e.tamanho, b);
        EXPECT_EQ(b, textoDesconhecido(anterior, QString::fromLatin1(e.linha))) << e.linha;
        // The previous picture stays around and below the two lines.
        EXPECT_EQ(b.pixel(639, 479), qRgb(10, 200, 30)) << e.linha;
        EXPECT_EQ(b.pixel(0, 100), qRgb(10, 200, 30)) << e.linha;
        EXPECT_EQ(b.pixel(1, 1), qRgb(255, 255, 255)) << e.linha;
    }
}

TEST(Pixels, MotionJpegWithAndWithoutHuffmanTables)
{
    qrv::test::guiApp();
    QImage fonte(64, 48, QImage::Format_RGB888);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            fonte.setPixel(x, y, qRgb(x * 4, y * 5, 128));
    const QByteArray j = codificaJpeg(fonte);
    const QByteArray s = semHuffman(j);
    // Proves that tables were removed; otherwise the comparison below would decode the same bytes
    // twice.
    ASSERT_LT(s.size(), j.size());
    QImage a = bitmap(64, 48), b = bitmap(64, 48);
    converteQuadro(fourcc('M', 'J', 'P', 'G'), reinterpret_cast<const std::uint8_t *>(j.constData()), j.size(), a);
    converteQuadro(fourcc('M', 'J', 'P', 'G'), reinterpret_cast<const std::uint8_t *>(s.constData()), s.size(), b);
    EXPECT_EQ(a, b);
    // The source pixel at (40, 10) is red 40 × 4 = 160 and green 10 × 5 = 50. JPEG is lossy, hence
    // the margin, and the check also rules out two equal but undecoded pictures.
    EXPECT_LT(std::abs(qRed(a.pixel(40, 10)) - 160), 12);
    EXPECT_LT(std::abs(qGreen(a.pixel(40, 10)) - 50), 12);
}
