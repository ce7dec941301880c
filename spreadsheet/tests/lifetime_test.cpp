// What release leaves behind, and a dead office.
#include "spreadsheet/tests/office_fixture.h"

#include "office/office_process.h"

using namespace qrv::spreadsheet;
using qrv::spreadsheet::test::newSheet;
using qrv::spreadsheet::test::sharedOffice;

// Counts the office's open components around a release, with the flag set and then without it.
// Holding doc outside the inner block lets the test look into the document after its sheet object
// is gone.
TEST(SheetLifetime, KeepAliveLeavesTheDocumentOpen)
{
    QRV_NEED_OFFICE();
    qrv::office::Office &office = sharedOffice().office();
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "KeepAlive" : "released");
        // Counted anew in each round, because the office is shared with the other tests.
        const int before = office.componentCount();
        std::shared_ptr<qrv::office::Document> doc;
        {
            auto s = newSheet(true); // a shown document: a hidden one always closes
            s->SetCellText(1, 1, QStringLiteral("fica"));
            s->SetKeepAlive(keep);
            doc = s->Document();
            EXPECT_EQ(office.componentCount(), before + 1);
        }
        EXPECT_EQ(office.componentCount(), keep ? before + 1 : before);
        if (keep) {
            // What was written is there, sent at the release.
            EXPECT_EQ(doc->sheetByIndex(0)->string(0, 0), "fica");
            // No sheet object owns the kept document any more, so the test closes it itself.
            doc->dispose();
        }
    }
}

// Uses an office of its own, since ending the shared one would break the other tests.
TEST(SheetLifetime, DeadOfficeRaisesAndNeverCrashes)
{
    QRV_NEED_OFFICE();
    qrv::office::PrivateOffice own;
    ASSERT_TRUE(own.started()) << own.error().toStdString();
    const qrv::office::OfficeSettings previous = qrv::office::officeSettings();
    qrv::office::setOfficeSettings(own.settings());
    auto s = std::make_unique<TSheetLink>(skExcel, false, false);
    // Put back as soon as the link is connected, so that later tests reach the shared office
    // again.
    qrv::office::setOfficeSettings(previous);
    s->SetCellText(1, 1, QStringLiteral("antes"));
    EXPECT_EQ(s->GetCellText(1, 1), QStringLiteral("antes"));
    EXPECT_TRUE(s->StillConnectedToApp());

    qrv::office::endProcess(own.pid());
    EXPECT_FALSE(s->StillConnectedToApp());
    // Writing only queues the text, so the error is expected from the read, which has to send it
    // first.
    s->SetCellText(2, 1, QStringLiteral("depois"));
    EXPECT_THROW(s->GetCellText(2, 1), std::exception);
    EXPECT_THROW(s->AutoFit(1), std::exception);
    s.reset(); // the release of a dead office's sheet is quiet
}
