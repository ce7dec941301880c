// Saving, opening, the Calc-only refusals and the office's URLs.
#include "spreadsheet/tests/office_fixture.h"
#include "spreadsheet/tests/test_values.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

using namespace qrv::spreadsheet;
using qrv::spreadsheet::test::errorOf;
using qrv::spreadsheet::test::newSheet;

// A # becomes %23, since it would otherwise begin a fragment, and a % becomes %25. Accented
// letters are escaped as UTF-8 bytes, so ç turns into %C3%A7. A name that already is a file URL,
// in either letter case, comes back unchanged, which keeps %20 from being escaped twice.
// Backslashes turn into slashes, and a relative name is resolved against the current folder.
TEST(SheetFiles, FileNameToUrl)
{
    const QString cwd = QDir::currentPath();
    const struct {
        QString in, out;
    } cases[] = {
        {QStringLiteral("/home/ana/Relação #1.xls"), QStringLiteral("file:///home/ana/Rela%C3%A7%C3%A3o%20%231.xls")},
        {QStringLiteral("file:///tmp/a%20b.xls"), QStringLiteral("file:///tmp/a%20b.xls")},
        {QStringLiteral("FILE:///tmp/x.ods"), QStringLiteral("FILE:///tmp/x.ods")},
        {QStringLiteral("/tmp/pasta\\lista.xls"), QStringLiteral("file:///tmp/pasta/lista.xls")},
        {QStringLiteral("/tmp/100%.xls"), QStringLiteral("file:///tmp/100%25.xls")},
        {QStringLiteral("lista.xls"), QUrl::fromLocalFile(cwd + QStringLiteral("/lista.xls")).toString(QUrl::FullyEncoded)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TSheetLink::FileNameToUrl(c.in), c.out) << c.in.toStdString();
}

// Writes a document, checks the bytes on disk, then opens it through the file name constructor.
// The inner block releases the first sheet before the file is read. The name has an accent, a
// space and a #, so the save also goes through the URL escaping.
TEST(SheetFiles, SavedAsExcel97AndOpenedAgain)
{
    QRV_NEED_OFFICE();
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/Relação #1.xls");
    {
        auto s = newSheet();
        s->SetCellText(1, 1, QStringLiteral("Nome"));
        s->SetCellText(1, 2, QStringLiteral("Matricula"));
        s->SetCellText(2, 1, QStringLiteral("José"));
        s->SetCellText(2, 2, QStringLiteral("00042"));
        ASSERT_TRUE(s->SaveDocAs(file, true));
        EXPECT_EQ(s->FileName(), file);
        // The file is never overwritten without asking.
        EXPECT_NE(errorOf([&] { s->SaveDocAs(file, true); }), "(no error)");
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // These four bytes begin the compound file format that Excel 97 workbooks are kept in; an
    // OpenDocument file is a zip and would start with PK.
    EXPECT_EQ(f.read(4), QByteArray::fromHex("D0CF11E0"));

    TSheetLink opened(file, false, false);
    EXPECT_EQ(opened.eTipo(), skOpenOffice);
    EXPECT_EQ(opened.GetCellText(1, 1), QStringLiteral("Nome"));
    EXPECT_EQ(opened.GetCellText(1, 2), QStringLiteral("Matricula"));
    EXPECT_EQ(opened.GetCellText(2, 1), QStringLiteral("José"));
    // The leading zeros survive the round trip because the cell is still a text, as its kind
    // confirms below.
    EXPECT_EQ(opened.GetCellText(2, 2), QStringLiteral("'00042"));
    EXPECT_EQ(opened.ActiveSheet()->kind(1, 1), qrv::office::CellKind::Text);
}

// Messages are compared letter by letter, so their spelling is part of what is checked.
// MakePropertyValue is tried on both sides of CloseProgram: it works while the office is connected
// and refuses once the type has dropped to skNone.
TEST(SheetFiles, CalcOnlyRefusals)
{
    QRV_NEED_OFFICE();
    auto s = newSheet();
    EXPECT_EQ(errorOf([&] { s->PrintActiveSheet(); }), "Function \"PrintActiveSheet\" still not working in OpenOffice!");
    EXPECT_EQ(errorOf([&] { s->PrintSheetsUntil(QStringLiteral("Sheet1")); }),
              "Function \"PrintSheetsUntil\" not working in OpenOffice!");
    EXPECT_EQ(s->MakePropertyValue(QStringLiteral("Hidden"), true).name, "Hidden");
    s->CloseProgram();
    EXPECT_EQ(s->eTipo(), skNone);
    EXPECT_EQ(errorOf([&] { s->MakePropertyValue(QStringLiteral("Hidden"), true); }),
              "ooValue imposible to create, load OpenOffice first!");
    EXPECT_EQ(errorOf([&] { s->ExecuteUnoCommand(QStringLiteral(".uno:PrintPreview")); }),
              "Dispatch imposible, load a OpenOffice doc first!");
}
