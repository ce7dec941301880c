/*
 * Drives one Calc document through the office interface. The constructors connect to an office
 * first, then load a new document or the named file and make its first sheet active. SetCellText
 * only queues its text in m_pending; other cell, sheet and saving operations pass through calc(),
 * which sends the queue before they act, so they see earlier writes. Rows, columns and sheet
 * numbers count from 1 in the public methods and are lowered by one where the office is called.
 */
#include "spreadsheet/USheetLink.h"

#include "office/office_link.h"

#include <QFileInfo>
#include <QThread>
#include <QUrl>

namespace qrv::spreadsheet {
namespace {

const char *const kCreateFailed = "TSheetLink.create failed, may be no Office is installed?";

// toStdString and fromStdString both work in UTF-8, so accented names and texts pass to the office
// and back unchanged.
std::string u8(const QString &s)
{
    return s.toStdString();
}

QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

void pause100()
{
    QThread::msleep(100);
}

// Restores a remembered active sheet when the scope ends, errors included.
class KeepActive {
public:
    // slot_ refers to the caller's own pointer, so the destructor writes straight into it. saved_
    // is a second owner that keeps the old sheet object alive while another one is active.
    explicit KeepActive(std::shared_ptr<office::Sheet> &slot) : slot_(slot), saved_(slot) {}
    ~KeepActive() { slot_ = saved_; }
    KeepActive(const KeepActive &) = delete;
    KeepActive &operator=(const KeepActive &) = delete;

private:
    std::shared_ptr<office::Sheet> &slot_;
    std::shared_ptr<office::Sheet> saved_;
};

} // namespace

// ---- connecting -----------------------------------------------------------

TSheetLink::TSheetLink(TSheetKind eMyTipo, bool bMakeVisible, bool bReUseExisting)
{
    m_bKeepAlive = false;
    CloseDocument();
    CloseProgram();
    m_eTipo = skNone;
    m_bReUseExisting = bReUseExisting;
    // The first pass tries the requested kind, the second accepts either. For skExcel the first
    // pass yields skNone twice; wanted then becomes skNone and the Calc candidate of the second
    // pass can connect.
    TSheetKind wanted = eMyTipo;
    for (int pass = 0; pass < 2; ++pass) {
        m_eTipo = ConnectToApp(wanted, skExcel, m_bReUseExisting);
        if (m_eTipo == skExcel)
            break;
        m_eTipo = ConnectToApp(wanted, skOpenOffice, m_bReUseExisting);
        if (m_eTipo == skOpenOffice)
            break;
        wanted = skNone;
    }
    if (m_eTipo == skNone) {
        // Set before the throw, so that the exception carries skError to the catcher.
        m_eTipo = skError;
        throw ESheetLink(QString::fromLatin1(kCreateFailed), m_eTipo);
    }
    // Must precede NewDocument, which derives the Hidden load property from it.
    m_bVisible = bMakeVisible;
    NewDocument(!m_bReUseExisting);
}

TSheetLink::TSheetLink(const QString &strName, bool bMakeVisible, bool /*bReUseExisting*/)
{
    m_eTipo = skNone;
    m_strFileName = strName;
    m_bVisible = bMakeVisible;
    // Connecting comes first because OpenDocument loads nothing unless a Calc link is in place. An
    // empty file name still connects, but leaves the object without a document.
    ConnectByFileName();
    OpenDocument();
}

// The flush comes first because CloseDocument discards queued texts. Each step has its own try: an
// exception leaving a destructor would end the program, and a failed flush must not stop the
// document from being closed.
TSheetLink::~TSheetLink()
{
    try {
        Flush();
    } catch (...) {
    }
    if (!m_bKeepAlive) {
        try {
            CloseDocument();
        } catch (...) {
        }
    }
    try {
        CloseProgram();
    } catch (...) {
    }
}

// Returns the candidate when it is connected, otherwise skNone. With reuse, connectOffice is tried
// first and reachOffice only if there is still no link. An existing m_vPrograma is kept, and then
// a Calc candidate succeeds whatever kind is wanted.
TSheetKind TSheetLink::ConnectToApp(TSheetKind eWanted, TSheetKind eCandidate, bool bReUseExisting)
{
    if (eCandidate != skExcel && eCandidate != skOpenOffice)
        throw ESheetLink(QStringLiteral("TSheetLink.ConnectToApp failed, invalid requested type"));
    // Excel ("Excel.Application") has no automation server on this
    // platform: asking for it never connects.
    if (eCandidate == skOpenOffice && (eWanted == skNone || eWanted == eCandidate)) {
        const office::OfficeSettings settings = office::officeSettings();
        if (bReUseExisting && !ProgLoaded())
            m_vPrograma = office::connectOffice(settings);
        if (!ProgLoaded())
            m_vPrograma = office::reachOffice(settings);
    }
    return ProgLoaded() && eCandidate == skOpenOffice ? eCandidate : skNone;
}

void TSheetLink::ConnectByFileName()
{
    if (ProgLoaded())
        CloseProgram();
    m_eTipo = skNone;
    // The suffix test ignores case. An XLS name asks for Excel first, gets skNone, and falls
    // through to Calc like any other name.
    if (QFileInfo(m_strFileName).suffix().toUpper() == QLatin1String("XLS"))
        m_eTipo = ConnectToApp(skNone, skExcel, m_bReUseExisting);
    if (m_eTipo == skNone)
        m_eTipo = ConnectToApp(skNone, skOpenOffice, m_bReUseExisting);
    if (m_eTipo == skNone) {
        m_eTipo = skError;
        throw ESheetLink(QString::fromLatin1(kCreateFailed), m_eTipo);
    }
}

// Gate for operations on the document. False means there is no Calc document, and callers return
// their empty result. Otherwise the queue is sent first, so even a plain read can raise the error
// of an earlier SetCellText.
bool TSheetLink::calc()
{
    if (!DocLoaded() || !IsOpenOffice())
        return false;
    Flush();
    return true;
}

// calc() checks the document but not the active sheet, so this throws instead of dereferencing a
// null pointer.
office::Sheet &TSheetLink::sheet()
{
    if (!m_vActiveSheet)
        throw ESheetLink(QStringLiteral("No active sheet in the document."));
    return *m_vActiveSheet;
}

void TSheetLink::Flush()
{
    if (m_pending.empty())
        return;
    // With no sheet to receive them the texts are dropped, so they cannot land later in an
    // unrelated document.
    if (!DocLoaded() || !IsOpenOffice() || !m_vActiveSheet) {
        m_pending.clear();
        return;
    }
    // take() empties the queue before the first send. If a send throws, the blocks not yet sent
    // are gone and the next Flush does not repeat them.
    const std::vector<TextBlock> blocks = m_pending.take();
    for (const TextBlock &b : blocks) {
        if (b.cols == 1 && b.rows == 1) {
            m_vActiveSheet->setString(b.col, b.row, u8(b.texts.front()));
            continue;
        }
        // The texts lie row by row: a block of 12 columns and 3 rows has 36 of them, and index 12
        // is the first cell of its second row.
        std::vector<std::string> texts;
        texts.reserve(b.texts.size());
        for (const QString &t : b.texts)
            texts.push_back(u8(t));
        m_vActiveSheet->setDataArray(b.col, b.row, b.cols, b.rows, texts);
    }
}

// ---- documents ------------------------------------------------------------

void TSheetLink::NewDocument(bool /*bAddSheetToReused: a reused Calc still gets a new document*/)
{
    if (!ProgLoaded())
        throw ESheetLink(QStringLiteral("No program loaded for the new document."));
    CloseDocument();
    if (IsOpenOffice()) {
        const office::Properties props{MakePropertyValue(QStringLiteral("Hidden"), !m_bVisible)};
        // This address makes Calc create an empty spreadsheet instead of reading a file.
        m_vDocument = m_vPrograma->load("private:factory/scalc", props);
        ActivateSheetByIndex(1);
        // Until the next AddNewSheet, the sheets present are those Calc made itself, so that call
        // may remove them as dummies.
        m_bFirstAddedSheet = true;
    }
}

void TSheetLink::OpenDocument()
{
    if (m_strFileName.isEmpty())
        return;
    // CloseProgram may have dropped the link since construction; it is made again from the file
    // name.
    if (!ProgLoaded())
        ConnectByFileName();
    CloseDocument();
    if (IsOpenOffice()) {
        // Unlike NewDocument, the file is loaded with its window shown, and the window is hidden
        // afterwards if m_bVisible is false.
        const office::Properties props{MakePropertyValue(QStringLiteral("Hidden"), false)};
        m_vDocument = m_vPrograma->load(u8(FileNameToUrl(m_strFileName)), props);
        ActivateSheetByIndex(1);
        if (!m_bVisible)
            m_vDocument->setWindowVisible(false);
    }
    if (m_eTipo == skNone)
        throw ESheetLink(QStringLiteral("Cannot read file \"%1\" because the needed program is not available.")
                             .arg(m_strFileName));
}

// Queued texts are discarded here, not sent; call Flush first to keep them. A failing dispose is
// swallowed and both references are dropped anyway, so DocLoaded() is false afterwards.
void TSheetLink::CloseDocument()
{
    m_pending.clear();
    if (DocLoaded()) {
        try {
            m_vDocument->dispose();
        } catch (...) {
        }
    }
    m_vDocument.reset();
    m_vActiveSheet.reset();
}

// A hidden document is disposed, since the user has no window to close it from. A visible one gets
// its queued texts and stays open in the office.
void TSheetLink::CloseProgram()
{
    if (!m_bVisible)
        CloseDocument();
    else
        Flush();
    // The office is the user's: only the link to it is let go.
    if (ProgLoaded())
        m_vPrograma.reset();
    // Cleared last: Flush above drops the texts once the kind is no longer Calc. From here calc()
    // refuses work even if m_vDocument is still set.
    m_eTipo = skNone;
}

bool TSheetLink::StillConnectedToApp()
{
    if (!IsOpenOffice() || !DocLoaded())
        return false;
    try {
        // The answer is ignored; only whether the call throws tells if the document can still be
        // reached.
        m_vDocument->windowVisible();
        return true;
    } catch (...) {
        return false;
    }
}

// Without a document nothing changes, not even m_bVisible. Queued texts are sent before the window
// changes, so a window that appears already shows them.
void TSheetLink::SetVisible(bool value)
{
    if (!DocLoaded() || value == m_bVisible)
        return;
    if (IsOpenOffice()) {
        Flush();
        m_vDocument->setWindowVisible(value);
    }
    m_bVisible = value;
}

bool TSheetLink::SaveDoc()
{
    if (!calc())
        return false;
    m_vDocument->store();
    return true;
}

bool TSheetLink::SaveDocAs(const QString &strName, bool bAsExcel97)
{
    if (!calc())
        return false;
    // Overwrite set to false asks the office not to replace an existing file.
    office::Properties props{MakePropertyValue(QStringLiteral("Overwrite"), false)};
    if (bAsExcel97)
        props.push_back(MakePropertyValue(QStringLiteral("FilterName"), std::string("MS Excel 97")));
    m_vDocument->storeAsUrl(u8(FileNameToUrl(strName)), props);
    // Reached only when storing did not throw, so a failed save keeps the old name.
    m_strFileName = strName;
    return true;
}

bool TSheetLink::PrintDoc()
{
    if (!calc())
        return false;
    // Wait asks the office to return only when the print job has been handed over, so closing the
    // document afterwards does not cut it short.
    m_vDocument->print({MakePropertyValue(QStringLiteral("Wait"), true)});
    return true;
}

void TSheetLink::ShowPrintPreview()
{
    if (!calc())
        return;
    SetVisible(true);
    ExecuteUnoCommand(QStringLiteral(".uno:PrintPreview"));
}

// ---- sheets ---------------------------------------------------------------

int TSheetLink::CountSheets()
{
    if (!calc())
        return 0;
    // A failing count reads as 0, the same as no document. An error from the flush inside calc()
    // lies outside this try and does reach the caller.
    try {
        return m_vDocument->sheetCount();
    } catch (...) {
        return 0;
    }
}

// The pointer is borrowed from m_vActiveSheet and may be null. Do not keep it across a sheet
// switch or CloseDocument.
office::Sheet *TSheetLink::ActiveSheet()
{
    if (!calc())
        return nullptr;
    return m_vActiveSheet.get();
}

// In a hidden document only m_vActiveSheet follows a switch; the office's own active sheet is left
// as it was.
void TSheetLink::showActive()
{
    if (m_bVisible)
        m_vDocument->setActiveSheet(sheet());
}

// After a removal m_vActiveSheet may stand for a sheet that is gone, so the document is asked
// which one is active now.
void TSheetLink::rereadActiveSheet()
{
    m_vActiveSheet = m_vDocument->activeSheet();
}

bool TSheetLink::ActivateSheetByIndex(int nIndex)
{
    // The flush inside calc() must happen before the switch, so that queued texts go to the sheet
    // they were written for.
    if (!calc())
        return false;
    if (nIndex < 1)
        throw ESheetLink(QStringLiteral("Can not activate sheet #%1").arg(nIndex));
    // Missing sheets are added until the index exists: with one sheet and nIndex 3, "New sheet 2"
    // and then "New sheet 3". The inner call asks for an existing sheet, so it does not recurse
    // further.
    while (CountSheets() < nIndex) {
        ActivateSheetByIndex(CountSheets());
        AddNewSheet(QStringLiteral("New sheet %1").arg(CountSheets() + 1), false);
        pause100();
    }
    m_vActiveSheet = m_vDocument->sheetByIndex(nIndex - 1);
    showActive();
    pause100();
    return true;
}

bool TSheetLink::ActivateSheetByName(const QString &strSheetName, bool bCaseSensitive)
{
    if (!calc())
        return false;
    if (bCaseSensitive) {
        m_vActiveSheet = m_vDocument->sheetByName(u8(strSheetName));
        showActive();
        return true;
    }
    // The search activates each sheet in turn, with the pause that brings. A match stays active;
    // if there is none, the remembered sheet is put back.
    const std::shared_ptr<office::Sheet> remembered = m_vActiveSheet;
    const int n = CountSheets();
    for (int i = 1; i <= n; ++i) {
        ActivateSheetByIndex(i);
        if (ActiveSheetName().toUpper() == strSheetName.toUpper())
            return true;
    }
    m_vActiveSheet = remembered;
    return false;
}

QString TSheetLink::ActiveSheetName()
{
    if (!calc())
        return {};
    return q(sheet().name());
}

void TSheetLink::SetActiveSheetName(const QString &name)
{
    if (!calc())
        return;
    sheet().setName(u8(MakeSheetName(name)));
}

// Characters barred from sheet names become underscores, so "05/03/2024" gives "05_03_2024". A
// blank name in a document of 3 sheets gives "Plan3". The cut to 31 characters, Excel's limit,
// means names that differ only after that come out equal.
QString TSheetLink::MakeSheetName(const QString &strName)
{
    QString name = strName;
    for (QChar &c : name)
        if (QStringLiteral(":/\\?*[]\"").contains(c))
            c = QLatin1Char('_');
    if (name.trimmed().isEmpty())
        name = QStringLiteral("Plan%1").arg(CountSheets());
    return name.left(31);
}

bool TSheetLink::IsActiveSheetProtected()
{
    if (!calc())
        return false;
    return sheet().isProtected();
}

bool TSheetLink::PrintActiveSheet()
{
    if (!calc())
        return false;
    throw ESheetLink(QStringLiteral("Function \"PrintActiveSheet\" still not working in OpenOffice!"));
}

bool TSheetLink::PrintSheetsUntil(const QString & /*strLastSheetName*/)
{
    if (!calc())
        return false;
    throw ESheetLink(QStringLiteral("Function \"PrintSheetsUntil\" not working in OpenOffice!"));
}

void TSheetLink::AddNewSheet(const QString &strNewName, bool bRemoveDummySheets)
{
    // The cleaned name is used from here on, because the insertion, the removal and the lookup
    // must agree on it.
    const QString name = MakeSheetName(strNewName);
    if (!DocLoaded())
        NewDocument(true);
    if (!calc())
        return;
    // Inserted before the dummies are removed, so that the removal finds a sheet to keep.
    m_vDocument->insertNewByName(u8(name), 1);
    if (bRemoveDummySheets && m_bFirstAddedSheet)
        RemoveAllSheetsExcept(name, true);
    // Looked up after the removal, which resets m_vActiveSheet to the document's own choice.
    m_vActiveSheet = m_vDocument->sheetByName(u8(name));
    showActive();
    m_bFirstAddedSheet = false;
}

void TSheetLink::RemoveSheetByName(const QString &strOldName)
{
    if (!calc())
        return;
    m_vDocument->removeByName(u8(strOldName));
    rereadActiveSheet();
}

void TSheetLink::RemoveSheetByIndex(int nIndex)
{
    if (!calc())
        return;
    if (nIndex < 1)
        throw ESheetLink(QStringLiteral("Can not remove sheet #%1").arg(nIndex));
    const std::string name = m_vDocument->sheetByIndex(nIndex - 1)->name();
    m_vDocument->removeByName(name);
    rereadActiveSheet();
}

void TSheetLink::RemoveAllSheetsExcept(const QString &strOldName, bool bCaseSensitive)
{
    if (!calc())
        return;
    const auto same = [&](const QString &name) {
        return bCaseSensitive ? name == strOldName : name.toUpper() == strOldName.toUpper();
    };
    // The index moves on only past a kept sheet, since a removal shifts the next one into its
    // place. Keeping "Lista" among Plan1, Lista, Plan2: Plan1 goes, Lista is now first and is
    // passed, then Plan2 goes.
    int i = 1;
    while (i <= CountSheets()) {
        const std::string name = m_vDocument->sheetByIndex(i - 1)->name();
        if (same(q(name)))
            ++i;
        else
            m_vDocument->removeByName(name);
    }
    rereadActiveSheet();
}

int TSheetLink::LastRow()
{
    if (!calc())
        return 0;
    // usedEnd gives column first, then row, both counted from 0.
    return sheet().usedEnd().second + 1;
}

int TSheetLink::LastCol()
{
    if (!calc())
        return 0;
    return sheet().usedEnd().first + 1;
}

// ---- cells ----------------------------------------------------------------

QString TSheetLink::GetCellText(int row, int col)
{
    if (!calc())
        return {};
    // Reads the formula, not the shown result. The office calls take the column before the row,
    // the reverse of the methods here.
    return q(sheet().formula(col - 1, row - 1));
}

void TSheetLink::SetCellText(int row, int col, const QString &strTxt)
{
    if (!DocLoaded() || !IsOpenOffice())
        return;
    m_pending.add(row - 1, col - 1, strTxt);
}

QString TSheetLink::GetCellFormula(int row, int col)
{
    return GetCellText(row, col);
}

void TSheetLink::SetCellFormula(int row, int col, const QString &strTxt)
{
    // Sending the queue first keeps an older text for the same cell from overwriting the formula
    // later.
    if (!calc())
        return;
    sheet().setFormula(col - 1, row - 1, u8(strTxt));
}

// Reads when write is null, otherwise writes. "Lista!B3" splits at the mark into sheet "Lista",
// found in either letter case, and range "B3"; without a mark the active sheet serves. KeepActive
// brings the former sheet back, also when something throws.
QString TSheetLink::byName(const QString &strRange, const QString *write)
{
    KeepActive keep(m_vActiveSheet);
    QString range = strRange;
    const int bang = strRange.indexOf(QLatin1Char('!'));
    if (bang >= 0) {
        const QString sheetName = strRange.left(bang);
        if (!ActivateSheetByName(sheetName, false))
            throw ESheetLink(QStringLiteral("Sheet \"%1\" not present in the document.").arg(sheetName));
        range = strRange.mid(bang + 1, 999);
    }
    // Only the origin cell of the range is read or written, even if it spans several cells.
    const auto [c, r] = sheet().rangeOrigin(u8(range));
    if (write) {
        sheet().setFormula(c, r, u8(*write));
        return {};
    }
    return q(sheet().formula(c, r));
}

QString TSheetLink::GetCellTextByName(const QString &strRange)
{
    if (!calc())
        return {};
    return byName(strRange, nullptr);
}

void TSheetLink::SetCellTextByName(const QString &strRange, const QString &strTxt)
{
    if (!calc())
        return;
    byName(strRange, &strTxt);
}

// The value is rounded to two decimals and sent as a formula: 1234.567 becomes "=1234.57".
void TSheetLink::SendNumber(int row, int col, double v)
{
    // Two decimals with a point, whatever the user's locale.
    SetCellFormula(row, col, QLatin1Char('=') + QString::number(v, 'f', 2));
}

void TSheetLink::SendDate(int row, int col, const QDate &v)
{
    if (!DocLoaded() || !IsOpenOffice())
        return;
    SetCellText(row, col, v.toString(QStringLiteral("MM/dd/yyyy")));
    cellProperty(row, col, "NumberFormat", 36LL);
}

// ---- formats --------------------------------------------------------------

void TSheetLink::cellProperty(int row, int col, const char *name, const office::Value &v)
{
    // The queue goes out first, so a cell has its text before it is formatted.
    if (!calc())
        return;
    sheet().setCellProperty(col - 1, row - 1, name, v);
}

void TSheetLink::textProperty(int row, int col, const char *name, const office::Value &v)
{
    if (!calc())
        return;
    sheet().setTextProperty(col - 1, row - 1, name, v);
}

void TSheetLink::FontColor(int row, int col, TColor color)
{
    cellProperty(row, col, "CharColor", static_cast<long long>(SwapColor(color)));
}

void TSheetLink::BackgroundColor(int row, int col, TColor color)
{
    cellProperty(row, col, "CellBackColor", static_cast<long long>(SwapColor(color)));
}

void TSheetLink::FontSize(int row, int col, int size)
{
    textProperty(row, col, "CharHeight", static_cast<long long>(size));
}

void TSheetLink::HorizontalAlignment(int row, int col, TAlignment ha)
{
    // CellHoriJustify LEFT, RIGHT, CENTER.
    static const long long kJustify[] = {1, 3, 2};
    cellProperty(row, col, "HoriJustify", kJustify[ha]);
}

void TSheetLink::Bold(int row, int col)
{
    textProperty(row, col, "CharWeight", 150LL); // FontWeight BOLD
}

void TSheetLink::Italic(int row, int col)
{
    textProperty(row, col, "CharPosture", 2LL); // FontSlant ITALIC
}

int TSheetLink::UnderlineConstant(TOoUnderlineStyle style)
{
    // The office's FontUnderline constants, by name.
    static const int kFontUnderline[] = {
        0,  // NONE
        1,  // SINGLE
        2,  // DOUBLE
        3,  // DOTTED
        4,  // DONTKNOW
        5,  // DASH
        6,  // LONGDASH
        7,  // DASHDOT
        8,  // DASHDOTDOT
        10, // WAVE
        9,  // SMALLWAVE
        11, // DOUBLEWAVE
        12, // BOLD
        13, // BOLDDOTTED
        14, // BOLDDASH
        15, // BOLDLONGDASH
        16, // BOLDDASHDOT
        17, // BOLDDASHDOTDOT
        18, // BOLDWAVE
    };
    // Stops the build if a style is added without its constant, but does not check the order. Note
    // the crossing: ulWave, index 9, gives 10 and ulSmallWave, index 10, gives 9.
    static_assert(std::size(kFontUnderline) == ulBold_wave + 1);
    return kFontUnderline[style];
}

void TSheetLink::Underline(int row, int col, TOoUnderlineStyle eOoUnderlineStyle)
{
    textProperty(row, col, "CharUnderline", static_cast<long long>(UnderlineConstant(eOoUnderlineStyle)));
}

void TSheetLink::ColumnWidth(int col, int width)
{
    if (!calc())
        return;
    sheet().setColumnProperty(col - 1, "Width", static_cast<long long>(width)); // 1/100 mm
}

void TSheetLink::NumberFormat(int /*col*/, int /*width*/, const QString & /*strNumberFormat*/)
{
    // Calc has no counterpart of the column number format.
}

void TSheetLink::Orientation(int row, int Col, int Angle)
{
    // The office counts in hundredths of a degree, so 90 becomes 9000. Widening before the product
    // avoids int overflow.
    cellProperty(row, Col, "RotateAngle", static_cast<long long>(Angle) * 100);
}

void TSheetLink::AutoFit(int col)
{
    if (!calc())
        return;
    sheet().setColumnProperty(col - 1, "OptimalWidth", true);
}

// ---- utilities ------------------------------------------------------------

TColor TSheetLink::SwapColor(TColor nColor)
{
    // Exchanges the lowest and third bytes and clears the top one: 0x112233 becomes 0x332211.
    // Applying it twice restores the color.
    return ((nColor & 0xFF) << 16) | (nColor & 0xFF00) | ((nColor >> 16) & 0xFF);
}

QString TSheetLink::FileNameToUrl(const QString &strName)
{
    QString name = strName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.left(8).toLower() == QLatin1String("file:///"))
        return name;
    return QUrl::fromLocalFile(QFileInfo(name).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

office::Property TSheetLink::MakePropertyValue(const QString &name, const office::Value &value)
{
    if (!IsOpenOffice())
        throw ESheetLink(QStringLiteral("ooValue imposible to create, load OpenOffice first!"));
    return office::Property{u8(name), value};
}

void TSheetLink::ExecuteUnoCommand(const QString &command, const office::Properties &args)
{
    // Throws where calc() would quietly return false, so a command without a document is not lost
    // unnoticed.
    if (!DocLoaded() || !IsOpenOffice())
        throw ESheetLink(QStringLiteral("Dispatch imposible, load a OpenOffice doc first!"));
    Flush();
    m_vDocument->dispatch(u8(command), args);
}

} // namespace qrv::spreadsheet
