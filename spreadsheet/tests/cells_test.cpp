// Cell texts, headers, widths and formats as Calc holds them.
#include "spreadsheet/tests/office_fixture.h"
#include "spreadsheet/tests/test_values.h"

#include <cmath>

using namespace qrv::spreadsheet;
using qrv::office::CellKind;
using qrv::office::Value;
using qrv::spreadsheet::test::asInt;
using qrv::spreadsheet::test::newSheet;

namespace {

// Texts that a spreadsheet tends to convert on entry: leading zeros, a formula, a sign, a
// percentage, a time, a date, an amount of money. The others try a leading apostrophe, accents,
// spaces at the edges and a line break, and a null text closes the list.
const QString kTexts[] = {
    QStringLiteral("00042"), QStringLiteral("=1+1"), QStringLiteral("-5"), QStringLiteral("TRUE"),
    QStringLiteral("'007"), QStringLiteral("50%"), QStringLiteral("12:30"), QStringLiteral("15/03/2024"),
    QStringLiteral("R$ 10,00"), QStringLiteral("José da Conceição"), QStringLiteral(" x "),
    QStringLiteral("linha 1\nlinha 2"), QString(),
};

} // namespace

// Writes the same texts by two routes and expects the same cells from both. The writer takes row
// then column from 1, while the office's Sheet takes column then row from 0: SetCellText(2, 3,
// ...) is read back as string(2, 1).
TEST(SheetCells, TextsStayLiteralAloneAndInBlocks)
{
    QRV_NEED_OFFICE();
    auto s = newSheet();
    const int n = int(std::size(kTexts));
    // Column 1: each cell written alone (the read sends it).
    for (int i = 0; i < n; ++i) {
        s->SetCellText(i + 1, 1, kTexts[i]);
        s->GetCellText(i + 1, 1);
    }
    // Columns 2 and 3: the same texts, sent as one block.
    for (int i = 0; i < n; ++i) {
        s->SetCellText(i + 1, 2, kTexts[i]);
        s->SetCellText(i + 1, 3, kTexts[i]);
    }
    s->Flush();
    qrv::office::Sheet &sh = *s->ActiveSheet();
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(kTexts[i].toStdString());
        const std::string want = kTexts[i].toStdString();
        EXPECT_EQ(sh.string(0, i), want);
        // The null text must leave its cell empty, not holding a text of no characters.
        EXPECT_EQ(sh.kind(0, i), kTexts[i].isEmpty() ? CellKind::Empty : CellKind::Text);
        for (int col : {1, 2}) {
            EXPECT_EQ(sh.string(col, i), sh.string(0, i));
            EXPECT_EQ(sh.kind(col, i), sh.kind(0, i));
            EXPECT_EQ(sh.formula(col, i), sh.formula(0, i));
        }
    }
    // The stored string of the first cell has no apostrophe, as the comparison with want shows;
    // GetCellText puts one before 00042 but none before =1+1. The kind check shows that =1+1
    // stayed a text and was not taken as a formula.
    EXPECT_EQ(s->GetCellText(1, 1), QStringLiteral("'00042"));
    EXPECT_EQ(s->GetCellText(2, 2), QStringLiteral("=1+1"));
    EXPECT_EQ(sh.kind(1, 1), CellKind::Text);
}

TEST(SheetCells, BoldHeaderAndFittedColumns)
{
    QRV_NEED_OFFICE();
    auto s = newSheet();
    s->SetCellText(1, 1, QStringLiteral("Nome"));
    s->Bold(1, 1);
    // Forty-five wide letters against an empty second column make the fitted widths differ by more
    // than the factor of two checked at the end.
    s->SetCellText(2, 1, QString(45, QLatin1Char('M')));
    s->AutoFit(1);
    s->AutoFit(2);
    qrv::office::Sheet &sh = *s->ActiveSheet();
    // Weight 150 is bold and 100 is normal in the office's font weights. It is read from the cell
    // and from its text, and the row below must have stayed normal.
    EXPECT_EQ(asInt(sh.cellProperty(0, 0, "CharWeight")), 150);
    EXPECT_EQ(asInt(sh.textProperty(0, 0, "CharWeight")), 150);
    EXPECT_EQ(asInt(sh.cellProperty(0, 1, "CharWeight")), 100);
    EXPECT_EQ(asInt(sh.columnProperty(0, "OptimalWidth")), 1);
    EXPECT_EQ(asInt(sh.columnProperty(1, "OptimalWidth")), 1);
    EXPECT_GT(asInt(sh.columnProperty(0, "Width")), 2 * asInt(sh.columnProperty(1, "Width")));
}

// Sets formats through the writer and reads them back as the office's own property values, then
// does the same for numbers and dates. The steps share one sheet, and the last two checks depend
// on which cells the earlier ones filled.
TEST(SheetCells, FormatsAndValues)
{
    QRV_NEED_OFFICE();
    // Red and blue change places: the bytes 12 34 56 become 56 34 12. The second value shows that
    // a byte above the three colour bytes is dropped.
    EXPECT_EQ(TSheetLink::SwapColor(0x123456), 0x563412u);
    EXPECT_EQ(TSheetLink::SwapColor(0xFF123456), 0x563412u);

    auto s = newSheet();
    qrv::office::Sheet &sh = *s->ActiveSheet();
    s->SetCellText(1, 1, QStringLiteral("texto"));
    s->FontColor(1, 1, 0x123456);
    EXPECT_EQ(asInt(sh.cellProperty(0, 0, "CharColor")), 0x563412);
    s->BackgroundColor(1, 1, 0x0000FF);
    EXPECT_EQ(asInt(sh.cellProperty(0, 0, "CellBackColor")), 0xFF0000);

    // Pairs a style of the writer with the office constant it must arrive as.
    const struct {
        TOoUnderlineStyle style;
        int constant;
    } underlines[] = {{ulWave, 10}, {ulSmallWave, 9}, {ulDouble, 2}, {ulUndef4, 4}, {ulBold_wave, 18}};
    for (const auto &u : underlines) {
        s->Underline(1, 1, u.style);
        EXPECT_EQ(asInt(sh.textProperty(0, 0, "CharUnderline")), u.constant) << u.style;
    }
    s->Orientation(1, 1, 45);
    // The office counts rotation in hundredths of a degree, so 45 becomes 4500.
    EXPECT_EQ(asInt(sh.cellProperty(0, 0, "RotateAngle")), 4500);
    s->Italic(1, 1);
    EXPECT_EQ(asInt(sh.textProperty(0, 0, "CharPosture")), 2);
    s->FontSize(1, 1, 14);
    EXPECT_EQ(asInt(sh.textProperty(0, 0, "CharHeight")), 14);
    s->HorizontalAlignment(1, 1, taRightJustify);
    EXPECT_EQ(asInt(sh.cellProperty(0, 0, "HoriJustify")), 3);
    s->ColumnWidth(3, 2550);
    // Calc keeps widths in twips: 2550 comes back within a hundredth of a millimetre.
    EXPECT_NEAR(asInt(sh.columnProperty(2, "Width")), 2550, 1);
    // Nothing is read back for this cell. It lies outside the used area of 2 rows and 3 columns
    // expected at the end, so a format alone must not count as use.
    s->NumberFormat(3, 10, QStringLiteral("0.00"));

    // A point and two decimals under the Brazilian locale too; Calc shows
    // the formula it parsed in its own shortest form.
    s->SendNumber(1, 2, 1234.5);
    EXPECT_EQ(sh.kind(1, 0), CellKind::Formula);
    EXPECT_EQ(s->GetCellFormula(1, 2), QStringLiteral("=1234.5"));
    EXPECT_DOUBLE_EQ(sh.value(1, 0), 1234.5);
    // The third decimal is lost on the way: 1234567.891 arrives as 1234567.89.
    s->SendNumber(2, 2, 1234567.891);
    EXPECT_DOUBLE_EQ(sh.value(1, 1), 1234567.89);
    // The date is stored as a text with the month first, so 15 March 2024 reads 03/15/2024 even
    // under the Brazilian locale.
    s->SendDate(1, 3, QDate(2024, 3, 15));
    EXPECT_EQ(sh.string(2, 0), "03/15/2024");
    EXPECT_EQ(sh.kind(2, 0), CellKind::Text);
    EXPECT_EQ(asInt(sh.cellProperty(2, 0, "NumberFormat")), 36);
    // Row 2 comes from the second number and column 3 from the date.
    EXPECT_EQ(s->LastRow(), 2);
    EXPECT_EQ(s->LastCol(), 3);
}

// Once the document is closed, calls must give an empty text, zero or false and not raise. The
// write is accepted too, but its text cannot be read back. A null QString compares equal to an
// empty one, so these checks don't tell the two apart.
TEST(SheetCells, NoDocumentGivesNothing)
{
    QRV_NEED_OFFICE();
    auto s = newSheet();
    s->CloseDocument();
    EXPECT_FALSE(s->DocLoaded());
    s->SetCellText(1, 1, QStringLiteral("x"));
    EXPECT_EQ(s->GetCellText(1, 1), QString());
    EXPECT_EQ(s->CountSheets(), 0);
    EXPECT_EQ(s->LastRow(), 0);
    EXPECT_FALSE(s->SaveDoc());
    EXPECT_FALSE(s->ActivateSheetByIndex(0));
    EXPECT_EQ(s->ActiveSheetName(), QString());
}
