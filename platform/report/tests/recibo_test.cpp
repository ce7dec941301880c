// The dues receipt rpRecibo of the main window, filled as the payment fills it.
#include "tests/support/oracle.h"
#include "report/painter_backend.h"
#include "report/report.h"
#include "report/tests/test_support.h"
#include "report/text_layout.h"

#include <QBuffer>
#include <array>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qrv::report;

namespace {

// The objects of one receipt copy, in the order of ReceiptData's texts.
struct Copy {
    const char *band, *logo, *shape;
    std::array<const char *, 13> memos;
};
// Rows run from the top copy of the page to the bottom one. A memo's place in its row is the link
// to its text: entry i takes entry i of receiptTexts, so Memo2, Memo20 and Memo38 all get the
// address. Moving a name in one list alone puts a text into the wrong memo.
const Copy kCopies[] = {
    {"ReportTitle1", "Picture1", "Shape1",
     {"Memo1", "Memo2", "Memo3", "Memo4", "Memo5", "Memo14", "Memo18", "Memo15", "Memo16", "Memo17",
      "Memo11", "Memo55", "Memo13"}},
    {"PageHeader1", "Picture2", "Shape2",
     {"Memo19", "Memo20", "Memo21", "Memo22", "Memo23", "Memo32", "Memo36", "Memo33", "Memo34",
      "Memo35", "Memo29", "Memo56", "Memo31"}},
    {"ReportSummary1", "Picture3", "Shape3",
     {"Memo37", "Memo38", "Memo39", "Memo40", "Memo41", "Memo50", "Memo54", "Memo51", "Memo52",
      "Memo53", "Memo47", "Memo57", "Memo49"}},
};

// Receipt 42 of member 1234, dues row 567, R$ 150,00.
QStringList receiptTexts(int copy)
{
    // copy counts from 0, so 1 is the second copy. Its last number is padded to ten digits instead
    // of nine: 0000000567 against 000000567.
    const QString authentication = QStringLiteral("Autencicação: 0001234000042")
                                   + (copy == 1 ? QStringLiteral("0000000567") : QStringLiteral("000000567"));
    // Thirteen texts, as many as each row of kCopies has memos. Index 3 is the receipt number and
    // index 12 the authentication, and the tests pick both by position.
    return {
        QStringLiteral("SINDICATO DOS TRABALHADORES RURAIS DE SÃO JOÃO"),
        QStringLiteral("RUA DAS FLORES, 120 - CEP 89000-000 - SÃO JOÃO"),
        QStringLiteral("CNPJ 12.345.678/0001-90"),
        QStringLiteral("RECIBO Nº 00042"),
        QStringLiteral("Valor R$ 150,00"),
        QStringLiteral("MARIA APARECIDA DA SILVA - CPF:123.456.789-09"),
        QStringLiteral("0815"),
        QStringLiteral("LINHA SÃO PEDRO - INTERIOR"),
        QStringLiteral("CENTO E CINQUENTA REAIS"),
        QStringLiteral("Janeiro/2024, Fevereiro/2024, Março/2024"),
        QStringLiteral("SÃO JOÃO, 05 de março de 2024"),
        QStringLiteral("Usuário: ADMIN"),
        authentication,
    };
}

QByteArray jpegLogo()
{
    // Twice as wide as high, which the logo size check relies on to tell a scaled picture from a
    // stretched one.
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(QColor(20, 90, 30));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return data;
}

Report filledReceipt(int copies)
{
    Report report = test::mainWindowReport(QStringLiteral("rpRecibo"));
    const QByteArray logo = jpegLogo();
    for (int c = 0; c < 3; ++c) {
        // EXPECT, not ASSERT: a fatal googletest assertion can only stand in a function that
        // returns void, and this one returns the report.
        EXPECT_TRUE(report.loadPicture(QString::fromLatin1(kCopies[c].logo), logo));
        const QStringList texts = receiptTexts(c);
        for (std::size_t i = 0; i < kCopies[c].memos.size(); ++i)
            report.setText(QString::fromLatin1(kCopies[c].memos[i]), texts.at(qsizetype(i)));
    }
    // All three copies are filled whatever the choice, and only the visibility of the second and
    // third bands decides what prints. With copies = 2 the summary band is filled but hidden.
    report.setVisible(QStringLiteral("PageHeader1"), copies >= 2);
    report.setVisible(QStringLiteral("ReportSummary1"), copies >= 3);
    return report;
}

} // namespace

TEST(Recibo, CopiesFollowTheChoiceAndCarryTheirTexts)
{
    for (const int copies : {1, 2, 3}) {
        SCOPED_TRACE(copies);
        const PreparedReport prepared = filledReceipt(copies).prepare();
        ASSERT_EQ(prepared.pages.size(), 1u);
        const PreparedPage &page = prepared.pages[0];
        // Holds the bottom edge of the frame above, not its top. Starting at 0, it makes the first
        // frame begin strictly below the page edge.
        double previousTop = 0;
        for (int c = 0; c < 3; ++c) {
            const PageItem *frame = page.first(QString::fromLatin1(kCopies[c].shape));
            // A copy that was not chosen must leave neither its frame nor its receipt number on
            // the page, although its memos were filled.
            if (c >= copies) {
                EXPECT_EQ(frame, nullptr);
                EXPECT_EQ(page.first(QString::fromLatin1(kCopies[c].memos[3])), nullptr);
                continue;
            }
            // Bordered blocks about 190 x 90 mm, copy 1 on top.
            ASSERT_NE(frame, nullptr);
            EXPECT_NEAR(frame->rect.width(), 190, 0.5);
            EXPECT_GE(frame->rect.height(), 88);
            EXPECT_LE(frame->rect.height(), 92);
            EXPECT_GT(frame->rect.top(), previousTop);
            EXPECT_LE(frame->rect.bottom(), 287);
            // The 0.01 mm taken off lets two frames touch: after a bottom edge at 95.00 the next
            // top may be 95.00, as it is compared with 94.99. A real overlap still fails.
            previousTop = frame->rect.bottom() - 0.01;
            const QStringList texts = receiptTexts(c);
            for (std::size_t i = 0; i < kCopies[c].memos.size(); ++i) {
                const PageItem *memo = page.first(QString::fromLatin1(kCopies[c].memos[i]));
                ASSERT_NE(memo, nullptr) << kCopies[c].memos[i];
                EXPECT_EQ(memo->text, texts.at(qsizetype(i)));
                EXPECT_TRUE(frame->rect.contains(memo->rect)) << kCopies[c].memos[i];
            }
            // 7 + 6 + 9 digits after the label, 10 for the second copy.
            const QString auth = page.first(QString::fromLatin1(kCopies[c].memos[12]))->text;
            EXPECT_EQ(auth.size() - QStringLiteral("Autencicação: ").size(), c == 1 ? 23 : 22);
            const PageItem *logo = page.first(QString::fromLatin1(kCopies[c].logo));
            ASSERT_NE(logo, nullptr);
            // The 120 x 60 pixel logo comes out at 19 x 9.5 mm, so its 2:1 proportion is kept.
            EXPECT_NEAR(logo->rect.width(), 19, 0.001);
            EXPECT_NEAR(logo->rect.height(), 9.5, 0.001);
        }
        // These three memos are not in kCopies and the test never fills them. Each printed copy
        // must show its own exactly once, so the three counts add up to the number of copies.
        EXPECT_EQ(page.find(QStringLiteral("Memo6")).size() + page.find(QStringLiteral("Memo24")).size()
                      + page.find(QStringLiteral("Memo42")).size(),
                  std::size_t(copies));
    }
}

TEST(Recibo, LongFieldsKeepToTheirRows)
{
    Report report = filledReceipt(1);
    report.setText(QStringLiteral("Memo14"), QStringLiteral("MARIA APARECIDA DA CONCEIÇÃO DOS SANTOS SILVA - CPF:123.456.789-09"));
    report.setText(QStringLiteral("Memo15"), QStringLiteral("LINHA SÃO PEDRO DO ALTO URUGUAI, KM 12, FUNDOS - SÃO JOÃO DO OESTE DA SERRA CATARINENSE"));
    QStringList months;
    // Eighteen months run past the end of a year: i = 0 gives month 1 of 2023, i = 12 month 1 of
    // 2024, and i = 17 month 6 of 2024. The locale is named so that the machine's own does not
    // matter.
    for (int i = 0; i < 18; ++i)
        months << QLocale(QLocale::Portuguese, QLocale::Brazil).standaloneMonthName(i % 12 + 1)
                  + QStringLiteral("/%1").arg(2023 + i / 12);
    report.setText(QStringLiteral("Memo17"), months.join(QStringLiteral(", ")));
    const PreparedReport prepared = report.prepare();
    const PreparedPage &page = prepared.pages.at(0);

    // Each memo prints its whole text in the lines its box holds; the space
    // between its rule line and the next row stays blank.
    struct Case { const char *memo; int lines; QRectF gap; };   // gap in the block, mm
    const Case cases[] = {
        {"Memo14", 1, {29, 39.3, 111, 1.6}},
        {"Memo15", 1, {29, 46.3, 158, 1.6}},
        {"Memo17", 3, {3, 71.8, 104, 0.5}},
    };
    // At 300 dpi the 1.6 mm gaps are about 19 pixels high and the 0.5 mm gap about 6, enough for
    // stray ink to show.
    const double dpi = 300;
    const QImage sheet = renderPage(prepared, 0, dpi);
    // The gaps are measured from a point 0.5 mm above the frame's top left corner. With a frame
    // top at 5 mm, the gap under Memo14 would start at 4.5 + 39.3 = 43.8 mm.
    const QPointF block = page.first(QStringLiteral("Shape1"))->rect.topLeft() - QPointF(0, 0.5);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.memo);
        const PageItem *memo = page.first(QString::fromLatin1(c.memo));
        const QStringList lines = fittingLines(memo->text, memo->style, memo->rect.size());
        EXPECT_EQ(lines.size(), c.lines);
        // Joining the fitted lines must give back the full text, so a word dropped for lack of
        // room shows here. Simplifying both sides evens out the spaces at the line breaks.
        EXPECT_EQ(lines.join(QLatin1Char(' ')).simplified(), memo->text.simplified());
        // Without this check a blank sheet would pass the next one, which wants no ink in the gap.
        EXPECT_GT(test::inkIn(sheet, memo->rect, dpi), 0);
        EXPECT_EQ(test::inkIn(sheet, c.gap.translated(block), dpi), 0);
    }
}

TEST(Recibo, PdfReadsBackInOrderWithAccents)
{
    const PreparedReport prepared = filledReceipt(3).prepare();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recibo.pdf"));
    ASSERT_TRUE(writePdf(prepared, path));
    // Everything below dereferences this optional, which is empty when the PDF could not be read
    // as text.
    const auto text = test::pdfText(path);
    if (!text)
        QRV_ORACLE_MISSING("pdftotext");

    // Labels and filled texts in reading order. The authentication stops after its first 13
    // digits, because the rest differs in length between copies and one list has to serve all
    // three.
    const QStringList order{
        QStringLiteral("SINDICATO DOS TRABALHADORES RURAIS DE SÃO JOÃO"),
        QStringLiteral("CNPJ 12.345.678/0001-90"),
        QStringLiteral("RECIBO Nº 00042"),
        QStringLiteral("Valor R$ 150,00"),
        QStringLiteral("Recebemos de"),
        QStringLiteral("MARIA APARECIDA DA SILVA - CPF:123.456.789-09"),
        QStringLiteral("Matrícula:"),
        QStringLiteral("endereço"),
        QStringLiteral("LINHA SÃO PEDRO - INTERIOR"),
        QStringLiteral("a importância de"),
        QStringLiteral("CENTO E CINQUENTA REAIS"),
        QStringLiteral("Referente ao pagamento"),
        QStringLiteral("Janeiro/2024, Fevereiro/2024, Março/2024"),
        QStringLiteral("SÃO JOÃO, 05 de março de 2024"),
        QStringLiteral("Usuário: ADMIN"),
        QStringLiteral("Assinatura e/ou carimbo do Sindicato"),
        QStringLiteral("Autencicação: 0001234000042"),
    };
    // The search position is not reset between copies, so the texts of copy 2 must all come after
    // the last text of copy 1. A text that is present but out of order is reported like a missing
    // one.
    qsizetype at = 0;
    for (int copy = 1; copy <= 3; ++copy) {
        for (const QString &expected : order) {
            const qsizetype found = text->indexOf(expected, at);
            ASSERT_GE(found, 0) << "copy " << copy << ": " << expected.toStdString() << "\n"
                                << text->toStdString();
            at = found + expected.size();
        }
    }
    // The ordered search would still pass with a fourth receipt in the file, so the exact count is
    // checked as well.
    EXPECT_EQ(text->count(QStringLiteral("RECIBO Nº 00042")), 3);
}
