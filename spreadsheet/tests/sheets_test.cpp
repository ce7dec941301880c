// Sheets of a document: adding, activating, removing, naming, ranges.
#include "spreadsheet/tests/office_fixture.h"
#include "spreadsheet/tests/test_values.h"

using namespace qrv::spreadsheet;
using qrv::spreadsheet::test::errorOf;
using qrv::spreadsheet::test::newSheet;

namespace {

// Lists the names in document order straight from the office, without changing the active sheet.
QStringList names(TSheetLink &s)
{
    QStringList out;
    for (int i = 0; i < s.Document()->sheetCount(); ++i)
        out << QString::fromStdString(s.Document()->sheetByIndex(i)->name());
    return out;
}

} // namespace

// Indexes count from 1, and asking for sheet 3 of a new document adds sheets until there are
// three. Index 0 raises for activating and for removing alike.
TEST(SheetSheets, ActivateByIndexAddsMissingSheets)
{
    QRV_NEED_OFFICE();
    auto s = newSheet();
    ASSERT_TRUE(s->ActivateSheetByIndex(3));
    EXPECT_EQ(s->CountSheets(), 3);
    const QStringList n = names(*s);
    // Looks the added names up anywhere in the list, so their order isn't fixed by the test.
    EXPECT_TRUE(n.contains(QStringLiteral("New sheet 2")));
    EXPECT_TRUE(n.contains(QStringLiteral("New sheet 3")));
    // Sheet 3 is position 2 in the list, which counts from 0.
    EXPECT_EQ(s->ActiveSheetName(), n.at(2));
    EXPECT_EQ(errorOf([&] { s->ActivateSheetByIndex(0); }), "Can not activate sheet #0");
    EXPECT_EQ(errorOf([&] { s->RemoveSheetByIndex(0); }), "Can not remove sheet #0");
    s->RemoveSheetByIndex(2);
    EXPECT_EQ(s->CountSheets(), 2);
}

// Asks to keep "Data" while the sheet is called "DATA" or "data". A comparison that minded case
// would treat that sheet as one to remove.
TEST(SheetSheets, RemoveAllExceptComparesWithoutCase)
{
    QRV_NEED_OFFICE();
    auto s = newSheet();
    s->AddNewSheet(QStringLiteral("DATA"), false);
    s->AddNewSheet(QStringLiteral("Outra"), false);
    s->RemoveAllSheetsExcept(QStringLiteral("Data"), false);
    EXPECT_EQ(names(*s), QStringList{QStringLiteral("DATA")});
    EXPECT_EQ(s->ActiveSheetName(), QStringLiteral("DATA"));

    auto t = newSheet();
    t->AddNewSheet(QStringLiteral("data"), true); // the first added sheet drops the initial ones
    EXPECT_EQ(names(*t), QStringList{QStringLiteral("data")});
    EXPECT_FALSE(t->FirstAddedSheet());
    // The kept sheet is the only one left, so this call must find nothing to remove.
    t->RemoveAllSheetsExcept(QStringLiteral("Data"), false);
    EXPECT_EQ(names(*t), QStringList{QStringLiteral("data")});
}

// Expects each forbidden character to become one underscore, so six of them give six. Forty
// letters are cut to 31, the longest sheet name Excel takes. An empty or blank name becomes Plan2
// in this document of two sheets, while spaces around other text are kept.
TEST(SheetSheets, MakeSheetName)
{
    QRV_NEED_OFFICE();
    auto s = newSheet();
    s->AddNewSheet(QStringLiteral("Segunda"), false);
    ASSERT_EQ(s->CountSheets(), 2);
    const struct {
        QString in, out;
    } cases[] = {
        {QStringLiteral("a:b/c"), QStringLiteral("a_b_c")},
        {QStringLiteral("\\?*[]\""), QStringLiteral("______")},
        {QString(), QStringLiteral("Plan2")},
        {QStringLiteral("   "), QStringLiteral("Plan2")},
        {QString(40, QLatin1Char('x')), QString(31, QLatin1Char('x'))},
        {QStringLiteral(" a "), QStringLiteral(" a ")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(s->MakeSheetName(c.in), c.out) << c.in.toStdString();
    // Renaming goes through the same replacement, so a slash can't reach the document.
    s->SetActiveSheetName(QStringLiteral("x/y"));
    EXPECT_EQ(s->ActiveSheetName(), QStringLiteral("x_y"));
}

// Reads and writes cells by name, with and without a sheet before the !, and checks that a look at
// another sheet leaves the active one as it was.
TEST(SheetSheets, CellsByNameOnAnotherSheet)
{
    QRV_NEED_OFFICE();
    auto s = newSheet();
    s->AddNewSheet(QStringLiteral("Sheet2"), false);
    // Row 3, column 2 is B3. The sheet just added is the active one, so the text belongs to
    // Sheet2.
    s->SetCellText(3, 2, QStringLiteral("em B3"));
    // Activating another sheet before the text is read shows that a text still waiting goes to the
    // sheet it was written for.
    s->ActivateSheetByIndex(1);
    const QString before = s->ActiveSheetName();
    EXPECT_EQ(s->GetCellTextByName(QStringLiteral("Sheet2!B3")), QStringLiteral("em B3"));
    EXPECT_EQ(s->ActiveSheetName(), before);
    EXPECT_EQ(errorOf([&] { s->GetCellTextByName(QStringLiteral("Nada!B3")); }),
              "Sheet \"Nada\" not present in the document.");
    // The failed lookup must not have moved the active sheet either.
    EXPECT_EQ(s->ActiveSheetName(), before);
    // Without a sheet name the active sheet is meant, and C1 is row 1, column 3.
    s->SetCellTextByName(QStringLiteral("C1"), QStringLiteral("aqui"));
    EXPECT_EQ(s->GetCellText(1, 3), QStringLiteral("aqui"));
    EXPECT_TRUE(s->ActivateSheetByName(QStringLiteral("SHEET2"), false));
    EXPECT_EQ(s->ActiveSheetName(), QStringLiteral("Sheet2"));
    // An unknown name gives false here, whereas GetCellTextByName raises for it; the active sheet
    // stays Sheet2.
    EXPECT_FALSE(s->ActivateSheetByName(QStringLiteral("Nada"), false));
    EXPECT_EQ(s->ActiveSheetName(), QStringLiteral("Sheet2"));
    EXPECT_FALSE(s->IsActiveSheetProtected());
}
