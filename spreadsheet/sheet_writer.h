#pragma once
// What the exports of the member and card lists ask of a spreadsheet, and
// the factory they get it from. Tests install a factory that records the
// calls instead of driving an office. An export runs:
//   auto sheet = Create(skExcel, true, false);   // raises when no office
//   sheet->SetCellText(1, c, field); sheet->Bold(1, c);   // header
//   sheet->SetCellText(record + 1, c, text);             // rows
//   sheet->AutoFit(c);
//   sheet->SetKeepAlive(true);                    // the sheet stays open
//   sheet.reset();
//   mostraSobreJanelaPrincipal(mensagemPlanilhaAberta(), this);
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace qrv::spreadsheet {

enum TSheetKind { skError = 0, skNone = 1, skExcel = 2, skOpenOffice = 3 };

class SheetWriter {
public:
    virtual ~SheetWriter() = default;
    // Rows and columns count from 1.
    virtual void SetCellText(int row, int col, const QString &strTxt) = 0;
    virtual void Bold(int row, int col) = 0;
    virtual void AutoFit(int col) = 0;
    // Released with it set, the sheet stays open for the user.
    virtual void SetKeepAlive(bool keep) = 0;
};

using SheetFactory =
    std::function<std::unique_ptr<SheetWriter>(TSheetKind eMyTipo, bool bMakeVisible, bool bReUseExisting)>;

// What the exports show once the sheet is filled, over the raised main
// window (gui/raise_main_window.h, mostraSobreJanelaPrincipal).
inline QString mensagemPlanilhaAberta()
{
    return QString::fromUtf8("Relatório gerado com sucesso! A planilha encontra-se aberta atras da janela deste Sistema");
}

// A sheet from the installed factory: by default a TSheetLink on the
// office. Raises the sheet's own errors.
std::unique_ptr<SheetWriter> Create(TSheetKind eMyTipo, bool bMakeVisible, bool bReUseExisting);

// Installs f; an empty one restores the default.
void setSheetFactory(SheetFactory f);

// Records what a caller did to the sheets it created.
struct SheetRecord {
    struct Call {
        QString op; // "SetCellText", "Bold", "AutoFit"
        int row = 0;
        int col = 0;
        QString text;
        bool operator==(const Call &) const = default;
    };
    std::vector<Call> calls;
    TSheetKind kind = skNone;
    bool visible = false;
    bool reuse = false;
    int created = 0;
    bool keptAlive = false;   // KeepAlive was set when the sheet was released
    bool released = false;
    QString failWith;         // when set, Create raises it (as the sheet does) and makes nothing

    // The text written into a cell, or a null text.
    QString cell(int row, int col) const;
    bool isBold(int row, int col) const;
};

// For the lifetime of the guard, Create hands out sheets that write into
// `record`.
class RecordingSheets {
public:
    explicit RecordingSheets(SheetRecord &record);
    ~RecordingSheets();
    RecordingSheets(const RecordingSheets &) = delete;
    RecordingSheets &operator=(const RecordingSheets &) = delete;
};

} // namespace qrv::spreadsheet
