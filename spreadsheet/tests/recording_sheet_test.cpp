/*
 * Checks that Create hands out recording sheets while a guard is installed, and that the record
 * then holds what the caller did, including the release and a refused creation.
 */
#include "spreadsheet/USheetLink.h"
#include "spreadsheet/sheet_writer.h"

#include <gtest/gtest.h>

using namespace qrv::spreadsheet;

TEST(RecordingSheets, StandInForTheOfficeWhileInstalled)
{
    SheetRecord record;
    {
        // Declared before the sheet, so the sheet is destroyed first and its release is recorded
        // while the guard still stands.
        RecordingSheets recording(record);
        auto sheet = Create(skExcel, true, false);
        sheet->SetCellText(1, 1, QStringLiteral("Nome"));
        sheet->Bold(1, 1);
        sheet->SetCellText(2, 1, QStringLiteral("=HYPERLINK(\"x\")"));
        sheet->AutoFit(1);
        sheet->SetKeepAlive(true);
        EXPECT_FALSE(record.released);
    }
    EXPECT_EQ(record.created, 1);
    EXPECT_EQ(record.kind, skExcel);
    EXPECT_TRUE(record.visible);
    EXPECT_FALSE(record.reuse);
    EXPECT_TRUE(record.released);
    EXPECT_TRUE(record.keptAlive);
    EXPECT_EQ(record.cell(2, 1), QStringLiteral("=HYPERLINK(\"x\")"));
    EXPECT_TRUE(record.isBold(1, 1));
    EXPECT_FALSE(record.isBold(2, 1));
    ASSERT_EQ(record.calls.size(), 4u);
    // AutoFit has no row and is recorded with 0. SetKeepAlive adds no call, which is why there are
    // four.
    EXPECT_EQ(record.calls[3], (SheetRecord::Call{QStringLiteral("AutoFit"), 0, 1, {}}));

    record.failWith = QStringLiteral("TSheetLink.create failed, may be no Office is installed?");
    RecordingSheets recording(record);
    EXPECT_THROW(Create(skExcel, true, false), ESheetLink);
    // Still 1 from the first sheet, as the refused Create raises before counting.
    EXPECT_EQ(record.created, 1);
}
