#pragma once
// TSheetLink: one spreadsheet document in LibreOffice Calc, driven from the
// program, with rows, columns and sheet numbers counted from 1. Errors are
// raised as ESheetLink (or the office's own error, as std::runtime_error)
// with English texts. Excel is not driven on this platform: a request for
// it is served by Calc.
#include "core/shown_error.h"
#include "office/office_api.h"
#include "spreadsheet/pending_texts.h"
#include "spreadsheet/sheet_writer.h"

#include <QDate>
#include <QString>
#include <memory>
#include <stdexcept>

namespace qrv::spreadsheet {

enum TOoUnderlineStyle {
    ulNone, ulSingle, ulDouble, ulDotted, ulUndef4, ulDash, ulLongDash, ulDashDot, ulDashDotDot,
    ulWave, ulSmallWave, ulDoubleWave, ulBold, ulBoldDotted, ulBoldDash, ulBoldLongDash,
    ulBoldDashDot, ulBoldDashDotDot, ulBold_wave
};

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

using TColor = quint32;

// The unit's own errors, shown to the user as they stand.
class ESheetLink : public ShownError {
public:
    explicit ESheetLink(const QString &text, TSheetKind eTipo = skNone)
        : ShownError(text.toStdString()), m_eTipo(eTipo)
    {
    }
    // The object's kind when it raised: skError for a failed construction.
    TSheetKind eTipo() const { return m_eTipo; }

private:
    TSheetKind m_eTipo;
};

class TSheetLink final : public SheetWriter {
public:
    // A new document in the office of the wanted kind (Calc serves them all).
    TSheetLink(TSheetKind eMyTipo, bool bMakeVisible, bool bReUseExisting);
    // The file opened in Calc.
    TSheetLink(const QString &strName, bool bMakeVisible, bool bReUseExisting);
    // Destroy: sends what is still to be written; unless KeepAlive, closes
    // the document. Never ends the office.
    ~TSheetLink() override;
    TSheetLink(const TSheetLink &) = delete;
    TSheetLink &operator=(const TSheetLink &) = delete;

    TSheetKind ConnectToApp(TSheetKind eWanted, TSheetKind eCandidate, bool bReUseExisting);
    void NewDocument(bool bAddSheetToReused);
    void OpenDocument();
    void CloseDocument();
    void CloseProgram();
    bool StillConnectedToApp();

    // Properties.
    office::Office *Programa() const { return m_vPrograma.get(); }
    bool ProgLoaded() const { return m_vPrograma != nullptr; }
    const std::shared_ptr<office::Document> &Document() const { return m_vDocument; }
    bool DocLoaded() const { return m_vDocument != nullptr; }
    bool IsExcel() const { return m_eTipo == skExcel; }
    bool IsOpenOffice() const { return m_eTipo == skOpenOffice; }
    bool Visible() const { return m_bVisible; }
    void SetVisible(bool value);
    bool KeepAlive() const { return m_bKeepAlive; }
    void SetKeepAlive(bool keep) override { m_bKeepAlive = keep; }
    TSheetKind eTipo() const { return m_eTipo; }
    QString FileName() const { return m_strFileName; }
    void SetFileName(const QString &name) { m_strFileName = name; }
    int CountSheets();
    office::Sheet *ActiveSheet();
    QString ActiveSheetName();
    void SetActiveSheetName(const QString &name);
    bool FirstAddedSheet() const { return m_bFirstAddedSheet; }
    int LastRow();
    int LastCol();

    // Documents, saving and printing.
    bool SaveDoc();
    bool SaveDocAs(const QString &strName, bool bAsExcel97);
    bool PrintDoc();
    void ShowPrintPreview();

    // Sheets.
    bool ActivateSheetByIndex(int nIndex);
    bool ActivateSheetByName(const QString &strSheetName, bool bCaseSensitive);
    bool IsActiveSheetProtected();
    bool PrintActiveSheet();
    bool PrintSheetsUntil(const QString &strLastSheetName);
    void AddNewSheet(const QString &strNewName, bool bRemoveDummySheets);
    void RemoveSheetByName(const QString &strOldName);
    void RemoveSheetByIndex(int nIndex);
    void RemoveAllSheetsExcept(const QString &strOldName, bool bCaseSensitive);
    QString MakeSheetName(const QString &strName);

    // Cells. SetCellText always stores its text as it is (never a formula
    // or a number); the texts are sent to the office together by the next
    // call of any other operation.
    QString GetCellText(int row, int col);
    void SetCellText(int row, int col, const QString &strTxt) override;
    QString GetCellFormula(int row, int col);
    void SetCellFormula(int row, int col, const QString &strTxt);
    QString GetCellTextByName(const QString &strRange);
    void SetCellTextByName(const QString &strRange, const QString &strTxt);
    void SendNumber(int row, int col, double v);
    void SendDate(int row, int col, const QDate &v);

    // Formats.
    void FontColor(int row, int col, TColor color);
    void BackgroundColor(int row, int col, TColor color);
    void FontSize(int row, int col, int size);
    void HorizontalAlignment(int row, int col, TAlignment ha);
    void Bold(int row, int col) override;
    void Italic(int row, int col);
    void Underline(int row, int col, TOoUnderlineStyle eOoUnderlineStyle);
    void ColumnWidth(int col, int width);
    void NumberFormat(int col, int width, const QString &strNumberFormat);
    void Orientation(int row, int Col, int Angle);
    void AutoFit(int col) override;

    // Utilities.
    static TColor SwapColor(TColor nColor);
    static QString FileNameToUrl(const QString &strName);
    // The office's FontUnderline constant for the style.
    static int UnderlineConstant(TOoUnderlineStyle style);
    office::Property MakePropertyValue(const QString &name, const office::Value &value);
    void ExecuteUnoCommand(const QString &command, const office::Properties &args = {});

    // Sends the collected texts now.
    void Flush();

private:
    void ConnectByFileName();
    bool calc();
    office::Sheet &sheet();
    void cellProperty(int row, int col, const char *name, const office::Value &v);
    void textProperty(int row, int col, const char *name, const office::Value &v);
    QString byName(const QString &strRange, const QString *write);
    void rereadActiveSheet();
    void showActive();

    bool m_bVisible = false;
    bool m_bKeepAlive = false;
    TSheetKind m_eTipo = skNone;
    QString m_strFileName;
    bool m_bReUseExisting = false;
    bool m_bFirstAddedSheet = false;
    std::shared_ptr<office::Sheet> m_vActiveSheet;
    std::shared_ptr<office::Office> m_vPrograma;
    std::shared_ptr<office::Document> m_vDocument;
    PendingTexts m_pending;
};

} // namespace qrv::spreadsheet
