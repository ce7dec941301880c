/*
 * Tests what becomes of a prepared report: rendered pages, PDF and XLSX files, printer output and
 * the preview dialog. All but the last test start from inline XML, change objects by name where
 * needed, prepare the report and check the output. Ink counted on rendered pages shows whether
 * text stays in its box, and outside tools read the written files back; several of those checks
 * are left out where the tool gives no result. With margins of 10 mm, an object in the title band
 * lands 10 mm further right and down on the page than its XML says.
 */
#include "tests/support/oracle.h"
#include "report/painter_backend.h"
#include "report/preview_dialog.h"
#include "report/report.h"
#include "report/template_file.h"
#include "report/tests/test_support.h"
#include "report/text_layout.h"
#include "report/xlsx_export.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRandomGenerator>
#include <QScreen>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace qrv::report;
using test::reportFromXml;

namespace {

// Three frames for three ways of drawing: Logo with the defaults, Qr with nearest-pixel scaling,
// and Esticada, which gives up its aspect but keeps smooth scaling.
const QString kPictures = QString::fromUtf8(R"(<reports form="T"><report name="r" margins="10">
  <band kind="reportTitle" name="Title" height="40">
    <picture name="Logo" x="0" y="0" w="19" h="19"/>
    <picture name="Qr" x="30" y="0" w="19" h="17" smooth="false"/>
    <picture name="Esticada" x="60" y="0" w="30" h="10" keepAspect="false"/>
  </band>
</report></reports>)");

// A 200 x 100 gradient, so its 2:1 shape shows whether the aspect is kept. The largest channel
// values, 199 and 198, stay within a byte.
QByteArray jpegLogo()
{
    QImage image(200, 100, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x, y * 2, 128));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return data;
}

// A 25 x 25 bitmap of random modules, one pixel each, as a QR symbol comes.
QImage qrBitmap()
{
    // A mono image stores indexes and not colours: setPixel() below writes 0 or 1, and the table
    // turns these into white and black.
    QImage image(25, 25, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // The fixed seed gives the same pattern in every run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x)
            image.setPixel(x, y, random.bounded(2));
    return image;
}

// Compares the alpha too: qRgb() makes opaque colours, so a translucent pixel would count as
// neither.
bool isPureBlackOrWhite(QRgb pixel)
{
    return pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255);
}

} // namespace

TEST(Output, PicturesKeepTheirAspectAndQrModulesStaySharp)
{
    Report report = reportFromXml(kPictures, QStringLiteral("r"));
    ASSERT_TRUE(report.loadPicture(QStringLiteral("Logo"), jpegLogo()));
    const QImage qr = qrBitmap();
    report.setPicture(QStringLiteral("Qr"), qr);
    // The same bitmap goes into the smooth frame, which makes the two drawings comparable further
    // down.
    report.setPicture(QStringLiteral("Esticada"), qr);
    const PreparedReport prepared = report.prepare();
    const PreparedPage &page = prepared.pages.at(0);

    // 2:1 logo in a 19 x 19 frame: 19 x 9.5, centred vertically.
    EXPECT_EQ(page.first(QStringLiteral("Logo"))->rect, QRectF(10, 14.75, 19, 9.5));
    // Square symbol in a 19 x 17 frame: 17 x 17, centred horizontally.
    const QRectF qrRect = page.first(QStringLiteral("Qr"))->rect;
    // The frame starts at 10 + 30 mm, and the 2 mm of width left over are split evenly: 40 + 1 =
    // 41.
    EXPECT_EQ(qrRect, QRectF(41, 10, 17, 17));
    EXPECT_EQ(page.first(QStringLiteral("Esticada"))->rect, QRectF(70, 10, 30, 10));

    // Drawn at 300 dpi every module is a solid block of the source's colour;
    // the stretched smooth copy of the same bitmap shows grey edges.
    const double dpi = 300, dotsPerMm = dpi / 25.4;
    const QImage sheet = renderPage(prepared, 0, dpi);
    // Dots per module on the sheet: 17 mm at about 11.81 dots per mm are some 200.8 dots, or about
    // 8.03 for each of the 25 modules.
    const double module = qrRect.width() * dotsPerMm / 25;
    for (int my = 0; my < 25; ++my) {
        for (int mx = 0; mx < 25; ++mx) {
            const QRgb source = qr.pixel(mx, my);
            // Samples the middle of the module, half a module in from its edge, so that rounding
            // at the borders cannot pick a neighbour.
            const int cx = int(qrRect.left() * dotsPerMm + (mx + 0.5) * module);
            const int cy = int(qrRect.top() * dotsPerMm + (my + 0.5) * module);
            ASSERT_EQ(sheet.pixel(cx, cy), source) << mx << "," << my;
        }
    }
    // toAlignedRect() rounds outwards to whole dots, so the outermost ones may be only partly
    // covered. Pulling each side in by one dot leaves those out of the count.
    const QRect inside = QRectF(qrRect.topLeft() * dotsPerMm, qrRect.size() * dotsPerMm)
                             .toAlignedRect().adjusted(1, 1, -1, -1);
    int grey = 0;
    // QRect::bottom() and right() are the last rows and columns inside the rectangle, hence the <=
    // in these loops.
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            grey += isPureBlackOrWhite(sheet.pixel(x, y)) ? 0 : 1;
    EXPECT_EQ(grey, 0);
    const QRect stretched = QRectF(QPointF(70, 10) * dotsPerMm, QSizeF(30, 10) * dotsPerMm)
                                .toAlignedRect().adjusted(1, 1, -1, -1);
    // The counterpart to the count above: smooth scaling of the same bitmap must give grey, which
    // shows that the zero for the symbol is not an accident of how pixels are counted.
    int smoothGrey = 0;
    for (int y = stretched.top(); y <= stretched.bottom(); ++y)
        for (int x = stretched.left(); x <= stretched.right(); ++x)
            smoothGrey += isPureBlackOrWhite(sheet.pixel(x, y)) ? 0 : 1;
    EXPECT_GT(smoothGrey, 0);

    // In the PDF the symbol is a whole multiple of its modules and is not
    // interpolated by the viewer.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("figuras.pdf"));
    ASSERT_TRUE(writePdf(prepared, pdf));
    // Each image in the PDF becomes a row whose columns begin with page, number, type, width and
    // height; the tenth tells whether the viewer interpolates.
    const auto images = test::runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    if (!images)
        QRV_ORACLE_MISSING("pdfimages");
    bool found = false;
    for (const QString &line : images->split(QLatin1Char('\n'))) {
        const QStringList columns = line.simplified().split(QLatin1Char(' '));
        // Drops the heading and the ruler line, which do not begin with page number 1, and rows
        // too short to hold column 9.
        if (columns.size() < 10 || columns[0] != QLatin1String("1"))
            continue;
        const int width = columns[3].toInt(), height = columns[4].toInt();
        // Recognises the symbol by its shape, as the list has no names: square, a multiple of 25
        // and above 250, so at least 275 pixels or 11 per module. The 2:1 logo does not match.
        if (width == height && width % 25 == 0 && width > 25 * 10) {
            found = true;
            EXPECT_EQ(columns[9], QStringLiteral("no")) << line.toStdString();
        }
    }
    // Without this the test would pass when no row matched and the interpolation was never looked
    // at.
    EXPECT_TRUE(found) << images->toStdString();
}

// Checks the same overlong text twice: as the lines that fittingLines() returns, and as ink on the
// rendered sheet. The boxes lie at least 25 mm apart, so the 10 mm searched around each one holds
// no ink of another; keep that distance when adding a memo.
TEST(Output, OverlongMemosPrintOnlyInsideTheirBoxes)
{
    Report report = reportFromXml(QString::fromUtf8(R"(<reports form="T"><report name="r" margins="10">
  <band kind="reportTitle" name="Title" height="120">
    <memo name="Wrapped" x="0" y="0" w="60" h="5"/>
    <memo name="Single" x="0" y="30" w="40" h="5" wrap="false"/>
    <memo name="Right" x="130" y="30" w="40" h="5" wrap="false" align="right"/>
    <memo name="Centred" x="0" y="60" w="60" h="9" valign="center"/>
    <memo name="Grown" x="100" y="60" w="60" h="5" grow="true"/>
  </band>
</report></reports>)"), QStringLiteral("r"));
    const QString text = QStringLiteral("MARIA APARECIDA DA CONCEIÇÃO DOS SANTOS - CPF:123.456.789-09 ").repeated(3);
    const QStringList names{QStringLiteral("Wrapped"), QStringLiteral("Single"), QStringLiteral("Right"),
                            QStringLiteral("Centred"), QStringLiteral("Grown")};
    for (const QString &name : names)
        report.setText(name, text);
    const PreparedReport prepared = report.prepare();
    const PreparedPage &page = prepared.pages.at(0);

    // The items keep their boxes and whole texts; the lines that print are
    // those the box holds, the first ones.
    struct Case { const char *name; QRectF box; int lines; };
    const PageItem *grown = page.first(QStringLiteral("Grown"));
    // A box 1000 mm high cuts nothing off, so this is the full number of wrapped lines, to compare
    // with the memo that grows.
    const QStringList allLines = fittingLines(text, grown->style, QSizeF(60, 1000));
    // Makes sure that the text really is too long for the small boxes; otherwise the cases below
    // would prove nothing.
    ASSERT_GT(allLines.size(), 3);
    // A line of 10 pt text is about 4 mm high, so 5 mm hold one line and 9 mm hold two. The grown
    // height depends on the font, so it is taken from the item itself, and what is tested for that
    // memo is its place, its width and its line count.
    const Case cases[] = {
        {"Wrapped", {10, 10, 60, 5}, 1},
        {"Single", {10, 40, 40, 5}, 1},
        {"Right", {140, 40, 40, 5}, 1},
        {"Centred", {10, 70, 60, 9}, 2},
        {"Grown", {110, 70, 60, grown->rect.height()}, int(allLines.size())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PageItem *item = page.first(QString::fromLatin1(c.name));
        EXPECT_EQ(item->rect, c.box);
        EXPECT_EQ(item->text, text);
        const QStringList lines = fittingLines(item->text, item->style, item->rect.size());
        EXPECT_EQ(lines.size(), c.lines);
        // Holds for the vertically centred memo too: what is cut off is the end of the text, not
        // its beginning.
        EXPECT_TRUE(text.startsWith(lines.first()));
    }
    // On screen and on paper: ink inside each box, none in the 10 mm around
    // it; the memo that grew prints its last line too.
    for (const double dpi : {96.0, 300.0}) {
        SCOPED_TRACE(dpi);
        const QImage sheet = renderPage(prepared, 0, dpi);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            // Allows 0.15 mm for softened edges and rounding to whole dots, which is less than one
            // dot at 96 dpi and about 1.8 dots at 300.
            const QRectF near = c.box.adjusted(-0.15, -0.15, 0.15, 0.15);
            EXPECT_GT(test::inkIn(sheet, c.box, dpi), 0);
            // The small rectangle lies inside the large one, so the difference of the two counts
            // is the ink in the ring between them.
            EXPECT_EQ(test::inkIn(sheet, c.box.adjusted(-10, -10, 10, 10), dpi) - test::inkIn(sheet, near, dpi), 0);
        }
        EXPECT_GT(test::inkIn(sheet, grown->rect.adjusted(0, grown->rect.height() - 3, 0, 0), dpi), 0);
    }
}

// N2 is declared before N1 although it stands to its right, so a row in the expected order shows
// that cells follow the position on the page and not the order in the template.
TEST(Output, XlsxHoldsTheTextsInReadingOrder)
{
    Report report = reportFromXml(QString::fromUtf8(R"(<reports form="T"><report name="rpFicha" margins="10">
  <band kind="reportTitle" name="Title" height="20">
    <memo name="N2" x="20" y="0" w="60" h="5" bold="true">JOÃO DA CONCEIÇÃO</memo>
    <memo name="N1" x="0" y="0" w="20" h="5">Nome:</memo>
    <memo name="M1" x="0" y="6" w="20" h="5">Matrícula:</memo>
    <memo name="M2" x="20" y="6" w="60" h="5">00042</memo>
    <memo name="Vazio" x="100" y="6" w="60" h="5"> </memo>
  </band>
  <band kind="pageFooter" name="PF" height="6"><memo name="Pg" x="150" y="0" w="40" h="5">Página: [Page#]</memo></band>
</report></reports>)"), QStringLiteral("rpFicha"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ficha.xlsx"));
    QString error;
    ASSERT_TRUE(exportXlsx(report.prepare(), path, &error)) << error.toStdString();

    const auto rows = test::xlsxRows(path);
    // No rows may only mean that unzip is not there to read the file. If unzip does run, the
    // assertion below fails as it should.
    if (rows.empty() && !test::runTool(QStringLiteral("unzip"), {QStringLiteral("-v")}))
        QRV_ORACLE_MISSING("unzip");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("Nome:"), QStringLiteral("JOÃO DA CONCEIÇÃO")}));
    // The leading zeros must survive, so the value has to stay text. The row ends after two cells
    // because the blank memo at x = 100 leaves none.
    EXPECT_EQ(rows[1], (QStringList{QStringLiteral("Matrícula:"), QStringLiteral("00042")}));
    // The cell lands in the third column: the texts begin at x = 0, 20 and 150, and the blank memo
    // adds no column of its own.
    EXPECT_EQ(rows[2], (QStringList{{}, {}, QStringLiteral("Página: 1")}));

    // A real spreadsheet application reads it too, where one is installed.
    const auto converted = test::runTool(
        QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("perfil")),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"),
         QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), QStringLiteral("--outdir"), dir.path(), path});
    // A machine without the application skips this part. The conversion runs with a profile inside
    // the temporary folder and so leaves the user's own alone.
    if (converted) {
        QFile csv(dir.filePath(QStringLiteral("ficha.csv")));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains(QStringLiteral("JOÃO DA CONCEIÇÃO")));
    }

    // A target that cannot be written, or a text no sheet cell holds, fails
    // quietly and leaves no file behind.
    const PreparedReport prepared = report.prepare();
    // An XLSX cell holds at most 32,767 characters, so 40,000 cannot be stored. The good report
    // was prepared just before this change and keeps the short text.
    report.setText(QStringLiteral("M2"), QStringLiteral("0").repeated(40000));
    const PreparedReport tooLong = report.prepare();
    // A folder that already has the target's name, so no file can be created there.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("pasta.xlsx")));
    struct Case { QString path; const PreparedReport *report; };
    // In turn: the parent folder does not exist, the target is a folder, and the text is too long
    // for a cell.
    const Case failures[] = {
        {dir.filePath(QStringLiteral("nada/x.xlsx")), &prepared},
        {dir.filePath(QStringLiteral("pasta.xlsx")), &prepared},
        {dir.filePath(QStringLiteral("longo.xlsx")), &tooLong},
    };
    for (const auto &c : failures) {
        SCOPED_TRACE(c.path.toStdString());
        // Empties the message of the case before, so that the check for a message below speaks for
        // this case alone.
        error.clear();
        // Catches what the export would print, since a failure has to come back through the result
        // and the error text only.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(exportXlsx(*c.report, c.path, &error));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string());
        EXPECT_FALSE(error.isEmpty());
        // Asks for a file and not for mere existence, because the folder pasta.xlsx is there on
        // purpose.
        EXPECT_FALSE(QFileInfo(c.path).isFile());
    }
}

TEST(Output, PrinterAndPreviewDrawTheSamePages)
{
    Report report = reportFromXml(QString::fromUtf8(R"(<reports form="T"><report name="rpGrafico" orientation="landscape" margins="10">
  <band kind="reportTitle" name="Title" height="20"><memo name="T" x="0" y="0" w="270" h="8" align="center">Gráficos dos Sócios</memo></band>
</report></reports>)"), QStringLiteral("rpGrafico"));
    const PreparedReport prepared = report.prepare();
    // A4 is stored upright as 210 x 297 and turned by the landscape flag.
    EXPECT_EQ(prepared.pageSize(), QSizeF(297, 210));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("impresso.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    // Printing into a PDF file takes the same path as paper without needing a printer on the
    // machine.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(print(prepared, printer));
    // The text and size checks run only where the tools are installed; that print() reports
    // success is checked everywhere.
    if (const auto text = test::pdfText(pdf)) {
        EXPECT_TRUE(text->contains(QStringLiteral("Gráficos dos Sócios"))) << text->toStdString();
    }
    if (const auto info = test::runTool(QStringLiteral("pdfinfo"), {pdf})) {
        // A4 on its side: 842 x 595 points.
        const QRegularExpression size(QStringLiteral(R"re(Page size:\s+([\d.]+) x ([\d.]+))re"));
        const auto match = size.match(*info);
        ASSERT_TRUE(match.hasMatch()) << info->toStdString();
        // 297 mm / 25.4 x 72 = 841.9 points, and 210 mm gives 595.3. One point of tolerance allows
        // for rounding to whole points.
        EXPECT_NEAR(match.captured(1).toDouble(), 841.9, 1);
        EXPECT_NEAR(match.captured(2).toDouble(), 595.3, 1);
    }

    // The options hold no title and the template has none either, so the caption comes down to the
    // report's name. The XLSX name is left empty as well and is derived from the PDF name.
    ReportPreviewDialog preview(prepared, {QString(), QStringLiteral("Lista de Cartoes.pdf"), QString()});
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("rpGrafico"));
    EXPECT_TRUE(preview.defaultPdfPath().endsWith(QStringLiteral("/Lista de Cartoes.pdf")));
    EXPECT_TRUE(preview.defaultXlsxPath().endsWith(QStringLiteral("/Lista de Cartoes.xlsx")));
    // The dialog is never shown here, so the pages are asked for explicitly before they are
    // counted.
    preview.previewWidget()->updatePreview();
    EXPECT_EQ(preview.previewWidget()->pageCount(), 1);
    const QString exported = dir.filePath(QStringLiteral("Lista de Cartoes.pdf"));
    ASSERT_TRUE(preview.exportPdf(exported));
    if (const auto text = test::pdfText(exported)) {
        EXPECT_TRUE(text->contains(QStringLiteral("Gráficos dos Sócios")));
    }
}

// Covers both ways of switching shrinking on, the XML attribute and setShrinkToFit(), and both
// results: a single smaller line, and text wrapped at the least size or below.
TEST(Output, ShrinkingMemosPrintTheirWholeTextInsideTheBox)
{
    Report report = reportFromXml(QString::fromUtf8(R"(<reports form="T"><report name="r" margins="10">
  <band kind="reportTitle" name="Title" height="60">
    <memo name="Sindicato" x="23" y="0" w="144" h="6" size="12" bold="true" align="center" shrink="true"/>
    <memo name="Socio" x="29" y="20" w="111" h="5" size="10" shrink="true"/>
    <memo name="PorCodigo" x="29" y="40" w="111" h="5" size="10"/>
  </band>
</report></reports>)"), QStringLiteral("r"));
    QString sindicato = QString::fromUtf8("SINDICATO DOS TRABALHADORES E TRABALHADORAS RURAIS, AGRICULTORES E "
                                          "AGRICULTORAS FAMILIARES DO MUNICÍPIO DE SÃO JOSÉ DOS CAMPOS ALTOS E REGIÃO");
    // Fills the name up to 150 characters: it has 141 before this, so all nine of the suffix are
    // added. The assertion below guards the sum if the text is edited.
    sindicato += QStringLiteral(" DO NORTE").left(150 - int(sindicato.size()));
    ASSERT_EQ(sindicato.size(), 150);
    const QString nome = QString::fromUtf8("MARIA APARECIDA DA CONCEIÇÃO DOS SANTOS SILVA");
    ASSERT_EQ(nome.size(), 45);
    const QString socio = nome + QStringLiteral(" - CPF: 123.456.789-09");
    report.setText(QStringLiteral("Sindicato"), sindicato);
    report.setText(QStringLiteral("Socio"), socio);
    report.setText(QStringLiteral("PorCodigo"), socio);
    // A copy taken before shrinking is switched on in the next line but one. Index 2 is PorCodigo,
    // which has the size and box of Socio, so the copy shows how Socio would print unshrunk.
    const TextStyle semEncolher = report.design().bands[0].objects[2].style;
    report.setShrinkToFit(QStringLiteral("PorCodigo"), true);
    const PreparedReport prepared = report.prepare();
    const PreparedPage &page = prepared.pages.at(0);

    // Without shrinking the one-line box cuts the name; shrunk, the line
    // holds it whole at no less than 7 pt, and the union's name wraps at
    // 7 pt (or less) with every line inside its box.
    const PageItem *pessoa = page.first(QStringLiteral("Socio"));
    // Proves that there is something to shrink: at 10 pt the box does not hold the text as one
    // whole line.
    EXPECT_NE(fittingLines(socio, semEncolher, pessoa->rect.size()), QStringList{socio});
    struct Caso { const char *name; QString text; bool oneLine; };
    const Caso casos[] = {{"Sindicato", sindicato, false}, {"Socio", socio, true}, {"PorCodigo", socio, true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.name);
        const PageItem *item = page.first(QString::fromLatin1(c.name));
        const TextStyle fitted = fittedStyle(item->text, item->style, item->rect.size());
        const QStringList lines = fittingLines(item->text, item->style, item->rect.size());
        // Joining the lines with spaces gives back the full text, so no word was lost where a line
        // wrapped.
        EXPECT_EQ(lines.join(QLatin1Char(' ')).simplified(), c.text);
        if (c.oneLine) {
            EXPECT_EQ(lines.size(), 1);
            // Strictly smaller than the 10 pt of the template, yet not below the limit under which
            // one line is given up for wrapping.
            EXPECT_LT(fitted.pointSize, 10);
            EXPECT_GE(fitted.pointSize, kShrinkMinPoints);
        } else {
            EXPECT_GT(lines.size(), 1);
            // One line would need less than 7 pt here, so the text wraps at 7 pt and goes lower
            // only if the wrapped lines do not fit the 6 mm of height.
            EXPECT_LE(fitted.pointSize, kShrinkMinPoints);
        }
    }
    // Read back from the PDF: the whole texts, and no ink outside the boxes.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("encolhe.pdf"));
    ASSERT_TRUE(writePdf(prepared, pdf));
    const std::optional<QString> text = test::pdfText(pdf);
    // Unlike in the tests above, the tool is required here, because reading the whole text back is
    // the point of the test.
    ASSERT_TRUE(text.has_value()) << "pdftotext is needed";
    // Turns the line breaks of the wrapped name into single spaces, so that it can be found as one
    // string.
    const QString lido = text->simplified();
    EXPECT_TRUE(lido.contains(sindicato)) << lido.toStdString();
    // Socio and PorCodigo carry the same text, hence two.
    EXPECT_EQ(lido.count(socio), 2) << lido.toStdString();
    const QImage sheet = renderPage(prepared, 0, 300);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.name);
        const QRectF box = page.first(QString::fromLatin1(c.name))->rect;
        const QRectF near = box.adjusted(-0.15, -0.15, 0.15, 0.15);
        EXPECT_EQ(test::inkIn(sheet, box.adjusted(-5, -5, 5, 5), 300) - test::inkIn(sheet, near, 300), 0);
    }
}

// A word of 35 characters cannot be wrapped at a space, so a narrow box forces the choice between
// a smaller font and a break inside the word. Three boxes try it: the word alone, the word within
// a sentence, and the word twice in a higher box.
TEST(Output, ShrinkFitsEveryLineAndBreaksAWordTooLongBelowTheLeastSize)
{
    Report report = reportFromXml(QString::fromUtf8(R"(<reports form="T"><report name="r" margins="10">
  <band kind="reportTitle" name="Title" height="60">
    <memo name="Estreito" x="0" y="0" w="40" h="5" size="10" shrink="true"/>
    <memo name="Vizinho" x="42" y="0" w="40" h="5" size="10">VIZINHO</memo>
    <memo name="Centrado" x="0" y="10" w="150" h="5" size="10" align="center" shrink="true"/>
    <memo name="Alto" x="0" y="20" w="40" h="12" size="10" shrink="true"/>
  </band>
</report></reports>)"), QStringLiteral("r"));
    const QString email = QStringLiteral("maria.aparecida.conceicao@sindicato");
    ASSERT_EQ(email.size(), 35);
    const QString frase = QStringLiteral("Contato da secretaria do sindicato dos trabalhadores rurais: ") + email +
                          QStringLiteral(" ou pelo telefone da sede");
    struct Caso { const char *memo; QString texto; };
    const Caso casos[] = {{"Estreito", email}, {"Centrado", frase}, {"Alto", email + QStringLiteral(" ") + email}};
    for (const auto &c : casos)
        report.setText(QString::fromLatin1(c.memo), c.texto);
    const PreparedReport prepared = report.prepare();
    const PreparedPage &page = prepared.pages.at(0);
    const QImage sheet = renderPage(prepared, 0, 300);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("palavra.pdf"));
    ASSERT_TRUE(writePdf(prepared, pdf));
    const std::optional<QString> lido = test::pdfText(pdf);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.memo);
        const PageItem *item = page.first(QString::fromLatin1(c.memo));
        const QStringList lines = fittingLines(item->text, item->style, item->rect.size());
        // A break may fall at a space or inside the word, so spaces are removed on both sides;
        // what remains must match character for character, with nothing lost or doubled.
        EXPECT_EQ(lines.join(QString()).remove(QLatin1Char(' ')), QString(c.texto).remove(QLatin1Char(' ')));
        // Every line inside the box: no ink around it, none over the neighbour.
        const QRectF box = item->rect;
        // The ring of 2 mm ends exactly where the neighbour's box begins, at 10 + 42 = 52 mm
        // against 50 mm for the right edge of Estreito. A wider ring would count the neighbour's
        // own text.
        EXPECT_EQ(test::inkIn(sheet, box.adjusted(-2, -2, 2, 2), 300) -
                      test::inkIn(sheet, box.adjusted(-0.15, -0.15, 0.15, 0.15), 300),
                  0);
        EXPECT_GT(test::inkIn(sheet, box, 300), 0);
        // Broken inside the word only below the least size.
        const TextStyle fitted = fittedStyle(item->text, item->style, box.size());
        EXPECT_TRUE(fitsBox(item->text, fitted, box.size())) << fitted.pointSize;
        // Whether a break is needed depends on the font of the machine, so only the rule is
        // checked: if words break, the size is below 7 pt.
        if (fitted.breakWords) {
            EXPECT_LT(fitted.pointSize, kShrinkMinPoints);
        }
        if (lido) {
            // The tool puts white space where lines end, so all of it is removed before the text
            // is searched for.
            EXPECT_TRUE(QString(*lido).remove(QRegularExpression(QStringLiteral("\\s"))).contains(
                QString(c.texto).remove(QLatin1Char(' '))))
                << lido->toStdString();
        }
    }
    // The neighbour itself must have printed, or clean space beside the narrow memo would say
    // little.
    EXPECT_GT(test::inkIn(sheet, page.first(QStringLiteral("Vizinho"))->rect, 300), 0);
}

TEST(Output, PreviewOpensInsideTheScreenTitledWithWhatItShows)
{
    struct Caso { const char *arquivo; const char *relatorio; const char *titulo; };
    const Caso casos[] = {{"frmPrincipal.reports.xml", "rpRecibo", "Recibo"},
                          {"frmPrincipal.reports.xml", "rpFicha", "Ficha do Sócio"},
                          {"frmPrincipal.reports.xml", "rpLista", "Lista Geral"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.relatorio);
        const TemplateFile file = TemplateFile::load(test::formsFile(QString::fromLatin1(c.arquivo)));
        // Filled by hand with a name and a title and without pages, which is enough for the
        // caption and the window size.
        PreparedReport prepared;
        prepared.name = QString::fromLatin1(c.relatorio);
        prepared.title = file.report(prepared.name).title;
        // Empty options, so the caption has to come from the report's own title.
        ReportPreviewDialog preview(prepared, {});
        EXPECT_EQ(preview.windowTitle(), QString::fromUtf8(c.titulo));
        // The window must be shown before its frame is measured, as the window system adds the
        // frame.
        preview.show();
        const QRect area = preview.screen()->availableGeometry();
        // The available area leaves out task bars and docks, and the frame geometry includes the
        // title bar, so the entire window has to be within reach.
        EXPECT_TRUE(area.contains(preview.frameGeometry())) << area.height() << " " << preview.frameGeometry().bottom();
    }
    // The prepared report carries the template's title.
    EXPECT_EQ(test::mainWindowReport(QStringLiteral("rpRecibo")).prepare().title, QStringLiteral("Recibo"));
}
