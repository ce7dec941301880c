/*
 * Checks where the lines of a receipt land on the page, when a new page starts and how the memo is
 * centred. Registro takes the place of the print destination and notes page, position and text of
 * each line. The first tests give it invented page measures and compare exact positions; the last
 * wraps it round a real PDF job, so the same record can be checked against the file produced.
 */
#include "app/funcoes/impressao_recibo.h"

#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Funcoes;

namespace {

// Fonts and painting need the application object.
class AplicacaoGui : public testing::Environment {
public:
    void SetUp() override
    {
        // Static because QGuiApplication goes on using argc and argv after SetUp returns.
        static int argc = 1;
        static char nome[] = "funcoes_tests";
        static char *argv[] = {nome, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QGuiApplication> app_;
};
// gtest owns and deletes the environment once it is registered.
[[maybe_unused]] testing::Environment *const aplicacao = testing::AddGlobalTestEnvironment(new AplicacaoGui);

// The defaulted comparison lets whole vectors of lines be compared in one check.
struct LinhaPosta {
    int pagina, x, topo;
    QString texto;
    bool operator==(const LinhaPosta &) const = default;
};

// Records where every line lands; forwards to a real job when given one.
class Registro final : public DestinoImpressao {
public:
    // Records only: real_ stays null and nothing is painted.
    Registro(int alturaUtil, int alturaTexto) : util_(alturaUtil), texto_(alturaTexto) {}
    // Reads the measures once and keeps a pointer, so the real job must outlive this object.
    explicit Registro(DestinoImpressao &real)
        : util_(real.alturaUtil()), texto_(real.alturaTexto()), real_(&real) {}

    int alturaUtil() const override { return util_; }
    int alturaTexto() const override { return texto_; }
    void novaPagina() override
    {
        // Counted before forwarding, so lines written next are noted on the new page.
        ++pagina_;
        if (real_)
            real_->novaPagina();
    }
    void escreve(int x, int topo, const QString &linha) override
    {
        linhas.push_back({pagina_, x, topo, linha});
        if (real_)
            real_->escreve(x, topo, linha);
    }
    int paginas() const { return pagina_; }

    std::vector<LinhaPosta> linhas;

private:
    int util_, texto_;
    DestinoImpressao *real_ = nullptr;
    // Starts at 1 because the first page is there without a call to novaPagina.
    int pagina_ = 1;
};

QStringList memoDe(int linhas)
{
    QStringList memo;
    for (int i = 0; i < linhas; ++i)
        memo << QStringLiteral("LINHA %1").arg(i);
    return memo;
}

// Every line printed once, in order, and whole on its page.
void confereLinhasInteiras(const Registro &registro, const QStringList &memo)
{
    // On a mismatch this leaves the helper at once, so the loop never indexes past the memo.
    ASSERT_EQ(registro.linhas.size(), std::size_t(memo.size()));
    for (std::size_t i = 0; i < registro.linhas.size(); ++i) {
        const LinhaPosta &l = registro.linhas[i];
        EXPECT_EQ(l.texto, memo[qsizetype(i)]);
        // The bottom edge may touch the usable height but not pass it.
        EXPECT_LE(l.topo + registro.alturaTexto(), registro.alturaUtil()) << "line " << i << " clipped";
        // A page change must put the line at the top margin. The first line has no predecessor to
        // compare with.
        if (i > 0 && l.pagina != registro.linhas[i - 1].pagina) {
            EXPECT_EQ(l.topo, topoPagina) << "line " << i;
        }
    }
}

} // namespace

TEST(ImpressaoRecibo, StartsANewPageBeforeALineThatWouldNotFit)
{
    // Text 15 dots high, a step of 20: tops 50, 70, ..., 170 fit in 200 dots;
    // a line at 190 would run to 205.
    Registro registro(200, 15);
    const QStringList memo = memoDe(12);
    imprimeLinhas(memo, registro);
    std::vector<LinhaPosta> esperado;
    for (int i = 0; i < 12; ++i)
        esperado.push_back({i < 7 ? 1 : 2, 30, 50 + 20 * (i < 7 ? i : i - 7), memo[i]});
    EXPECT_EQ(registro.linhas, esperado);
    EXPECT_EQ(registro.paginas(), 2);
}

TEST(ImpressaoRecibo, ALineExactlyFillingThePageStaysOnIt)
{
    // The eighth line has its top at 190 and ends at 190 + 15 = 205, exactly the page height, so
    // the limit is inclusive.
    Registro registro(205, 15);
    imprimeLinhas(memoDe(8), registro);
    EXPECT_EQ(registro.paginas(), 1);
    EXPECT_EQ(registro.linhas.back().topo, 190);
}

TEST(ImpressaoRecibo, ImprimirCentresTheMemoAndPrintsTheSameLayoutTwice)
{
    QStringList memo = {QStringLiteral("RECIBO"), QString(), QString(40, u'x')};
    Registro primeiro(1000, 15);
    // Imprimir centres the caller's memo in place. RECIBO gets (32 - 6) / 2 = 13 spaces on each
    // side, and the second printing finds lines already 32 wide or more and leaves them alone.
    Imprimir(memo, primeiro);
    const QStringList centrado = {QString(13, u' ') + QStringLiteral("RECIBO") + QString(13, u' '),
                                  QString(32, u' '), QString(40, u'x')};
    EXPECT_EQ(memo, centrado);
    Registro segundo(1000, 15);
    Imprimir(memo, segundo);
    EXPECT_EQ(memo, centrado);
    EXPECT_EQ(primeiro.linhas, segundo.linhas);
    EXPECT_EQ(segundo.linhas[2].texto, centrado[2]);
}

TEST(ImpressaoRecibo, ATwoPageMemoPrintsEveryLineWholeToAPdf)
{
    // Centring pads with spaces, which only lines up in a fixed-pitch font. QFontInfo describes
    // the font really found, not the one asked for.
    const QFontInfo info(fonteRecibo());
    EXPECT_TRUE(info.fixedPitch()) << info.family().toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString arquivo = dir.filePath(QStringLiteral("recibo.pdf"));
    int paginas = 0;
    {
        // The inner block ends the job and then the writer, so the file is complete before it is
        // read below.
        QPdfWriter pdf(arquivo);
        pdf.setResolution(300);
        pdf.setPageSize(QPageSize(QSizeF(80, 120), QPageSize::Millimeter));
        ImpressaoEmDispositivo job(pdf, fonteRecibo());
        Registro registro(job);
        // One page and a half.
        const int porPagina = 1 + (registro.alturaUtil() - topoPagina - registro.alturaTexto())
                                      / (registro.alturaTexto() + entrelinha);
        // One first line plus the further steps that fit. With the measures of the first test: 1 +
        // (200 - 50 - 15) / 20 = 7.
        ASSERT_GT(porPagina, 5);
        // Adding half a page gives more than one page but fewer than two full ones, hence exactly
        // two.
        QStringList memo = memoDe(porPagina + porPagina / 2);
        Imprimir(memo, registro);
        confereLinhasInteiras(registro, memo);
        // Copied out because the record ends with the block.
        paginas = registro.paginas();
    }
    EXPECT_EQ(paginas, 2);
    QFile pdf(arquivo);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray conteudo = pdf.readAll();
    EXPECT_TRUE(conteudo.startsWith("%PDF"));
    // The newline keeps the "/Type /Pages" node of the page tree out of the count.
    EXPECT_EQ(conteudo.count("/Type /Page\n"), 2);
}
