#include "spreadsheet/tests/office_fixture.h"

using namespace qrv::spreadsheet;
using qrv::spreadsheet::test::newSheet;

TEST(SheetConnect, ExcelRequestIsServedByCalc)
{
    QRV_NEED_OFFICE();
    auto s = newSheet();
    EXPECT_EQ(s->eTipo(), skOpenOffice);
    EXPECT_FALSE(s->IsExcel());
    EXPECT_TRUE(s->IsOpenOffice());
    EXPECT_EQ(s->CountSheets(), 1);
    EXPECT_TRUE(s->FirstAddedSheet());
    s->SetCellText(1, 1, QStringLiteral("00042"));
    EXPECT_EQ(s->GetCellText(1, 1), QStringLiteral("'00042"));
}
