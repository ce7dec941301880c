#pragma once
// The print preview of a prepared report, from which the user prints or
// exports it to PDF or XLSX under the default file name the caller set.
#include "report/prepared_report.h"

#include <QDialog>
#include <QString>
#include <memory>

class QPrinter;
class QPrintPreviewWidget;

namespace qrv::report {

struct PreviewOptions {
    QString title;          // window title; the template's title when empty
    QString pdfFileName;    // offered by the PDF export, e.g. "Lista de Cartoes.pdf"
    QString xlsxFileName;   // offered by the XLSX export; the PDF name with .xlsx when empty
};

class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    ReportPreviewDialog(PreparedReport report, PreviewOptions options, QWidget *parent = nullptr);
    ~ReportPreviewDialog() override;

    const PreparedReport &report() const { return report_; }
    // Full paths in the user's documents folder.
    QString defaultPdfPath() const;
    QString defaultXlsxPath() const;

    // The toolbar's actions without their file and printer dialogs.
    bool exportPdf(const QString &path);
    bool exportXlsx(const QString &path, QString *error = nullptr);

    QPrintPreviewWidget *previewWidget() const { return preview_; }

private:
    void printWithDialog();
    void choosePdfFile();
    void chooseXlsxFile();
    void addToolBar();
    void fitToScreen();

    PreparedReport report_;
    PreviewOptions options_;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget *preview_ = nullptr;
};

// Shows the preview modally; returns when the user closes it.
void showPreview(const PreparedReport &report, const PreviewOptions &options,
                 QWidget *parent = nullptr);

} // namespace qrv::report
