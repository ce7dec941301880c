/*
 * Hands out spreadsheet writers through one replaceable function held for the whole process:
 * Create calls the installed function, or builds a TSheetLink when none is set. RecordingSheets
 * installs a function whose sheets append text, bold and fit calls to a caller's SheetRecord,
 * which cell and isBold then search. The record has to outlive the guard and the sheets made under
 * it, since both work on it by reference.
 */
#include "spreadsheet/sheet_writer.h"

#include "spreadsheet/USheetLink.h"

#include <stdexcept>

namespace qrv::spreadsheet {
namespace {

// Being local to the function, the static is built on first use, so a caller running during static
// initialisation still finds it ready.
SheetFactory &factory()
{
    static SheetFactory f;
    return f;
}

class RecordingSheet final : public SheetWriter {
public:
    explicit RecordingSheet(SheetRecord &r) : r_(r) {}
    ~RecordingSheet() override
    {
        // The keep flag reaches the record at release, so keptAlive says nothing about a sheet
        // that is still held.
        r_.released = true;
        r_.keptAlive = keep_;
    }
    void SetCellText(int row, int col, const QString &strTxt) override
    {
        r_.calls.push_back({QStringLiteral("SetCellText"), row, col, strTxt});
    }
    void Bold(int row, int col) override { r_.calls.push_back({QStringLiteral("Bold"), row, col, {}}); }
    void AutoFit(int col) override { r_.calls.push_back({QStringLiteral("AutoFit"), 0, col, {}}); }
    void SetKeepAlive(bool keep) override { keep_ = keep; }

private:
    SheetRecord &r_;
    bool keep_ = false;
};

} // namespace

std::unique_ptr<SheetWriter> Create(TSheetKind eMyTipo, bool bMakeVisible, bool bReUseExisting)
{
    if (factory())
        return factory()(eMyTipo, bMakeVisible, bReUseExisting);
    return std::make_unique<TSheetLink>(eMyTipo, bMakeVisible, bReUseExisting);
}

void setSheetFactory(SheetFactory f)
{
    factory() = std::move(f);
}

QString SheetRecord::cell(int row, int col) const
{
    // The search runs to the end of the calls, so the last of several writes to a cell wins.
    QString text;
    for (const Call &c : calls)
        if (c.op == QLatin1String("SetCellText") && c.row == row && c.col == col)
            text = c.text;
    return text;
}

bool SheetRecord::isBold(int row, int col) const
{
    for (const Call &c : calls)
        if (c.op == QLatin1String("Bold") && c.row == row && c.col == col)
            return true;
    return false;
}

RecordingSheets::RecordingSheets(SheetRecord &record)
{
    // failWith is read at each Create, so a test may set it after installing the guard. It raises
    // before the record is touched, which leaves created unchanged.
    setSheetFactory([&record](TSheetKind k, bool visible, bool reuse) -> std::unique_ptr<SheetWriter> {
        if (!record.failWith.isEmpty())
            throw ESheetLink(record.failWith, skError);
        record.kind = k;
        record.visible = visible;
        record.reuse = reuse;
        ++record.created;
        record.released = false;
        return std::make_unique<RecordingSheet>(record);
    });
}

RecordingSheets::~RecordingSheets()
{
    setSheetFactory({});
}

} // namespace qrv::spreadsheet
