/*
 * Shows a prepared report in a modal preview with a toolbar for printing, exporting, zooming and
 * paging. The dialog holds its own report and one printer, used both by the preview and for real
 * printing, so both go through the same print() call. Toolbar actions for export ask for a file
 * name and then call exportPdf() or exportXlsx(), which show no dialogs themselves; failures are
 * reported by the asking methods.
 */
#include "report/preview_dialog.h"

#include "report/painter_backend.h"
#include "report/xlsx_export.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace qrv::report {

namespace {

QString documentsPath(const QString &fileName)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(fileName);
}

} // namespace

ReportPreviewDialog::ReportPreviewDialog(PreparedReport report, PreviewOptions options,
                                         QWidget *parent)
    : QDialog(parent), report_(std::move(report)), options_(std::move(options)),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // Reads the members, because the parameters have been moved from.
    setWindowTitle(options_.title.isEmpty() ? report_.title : options_.title);
    // Item positions already include the margins, so the origin has to be the sheet's corner and
    // not the printable area. The layout is set before the preview widget is created on this
    // printer.
    printer_->setFullPage(true);
    printer_->setPageLayout(pageLayoutOf(report_));
    preview_ = new QPrintPreviewWidget(printer_.get(), this);
    connect(preview_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter *printer) { print(report_, *printer); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Needs both the layout and preview_ to exist, and comes before the preview is added so that
    // the bar sits on top.
    addToolBar();
    layout->addWidget(preview_);
    fitToScreen();
}

void ReportPreviewDialog::fitToScreen()
{
    // As tall as a page wants, but never beyond the screen's free area.
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // With the fallback area of 1366 x 768 the room is 1350 x 728 at (8, 32), so the dialog
    // becomes 900 x 728 and is centred at x = 8 + 450 / 2 = 233, y = 32.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
    const QMargins frame(8, 32, 8, 8);  // room for the window manager's decorations
    const QRect room = area.marginsRemoved(frame);
    const QSize size = QSize(900, 1000).boundedTo(room.size());
    resize(size);
    move(room.left() + (room.width() - size.width()) / 2, room.top() + (room.height() - size.height()) / 2);
}

// Defaulted here, where QPrinter is a complete type, as deleting it through a unique_ptr requires.
ReportPreviewDialog::~ReportPreviewDialog() = default;

void ReportPreviewDialog::addToolBar()
{
    auto *bar = new QToolBar(this);
    layout()->addWidget(bar);
    const auto icon = [this](QStyle::StandardPixmap pixmap) { return style()->standardIcon(pixmap); };
    bar->addAction(icon(QStyle::SP_DialogOkButton), QStringLiteral("Imprimir"), this,
                   &ReportPreviewDialog::printWithDialog);
    bar->addAction(icon(QStyle::SP_DialogSaveButton), QStringLiteral("Exportar PDF"), this,
                   &ReportPreviewDialog::choosePdfFile);
    bar->addAction(icon(QStyle::SP_FileDialogDetailedView), QStringLiteral("Exportar planilha"),
                   this, &ReportPreviewDialog::chooseXlsxFile);
    bar->addSeparator();
    // The lambdas keep the default zoom factor; connected directly, the action's checked flag
    // would be passed as the factor.
    bar->addAction(QStringLiteral("Reduzir"), preview_, [this] { preview_->zoomOut(); });
    bar->addAction(QStringLiteral("Ampliar"), preview_, [this] { preview_->zoomIn(); });
    bar->addAction(QStringLiteral("Largura da página"), preview_, &QPrintPreviewWidget::fitToWidth);
    bar->addAction(QStringLiteral("Página inteira"), preview_, &QPrintPreviewWidget::fitInView);
    bar->addSeparator();
    bar->addAction(icon(QStyle::SP_MediaSkipBackward), QStringLiteral("Primeira página"), preview_,
                   [this] { preview_->setCurrentPage(1); });
    // Pages count from 1. Stepping before the first or past the last page needs no check, as the
    // widget ignores numbers outside its range.
    bar->addAction(icon(QStyle::SP_MediaSeekBackward), QStringLiteral("Página anterior"), preview_,
                   [this] { preview_->setCurrentPage(preview_->currentPage() - 1); });
    bar->addAction(icon(QStyle::SP_MediaSeekForward), QStringLiteral("Próxima página"), preview_,
                   [this] { preview_->setCurrentPage(preview_->currentPage() + 1); });
    bar->addAction(icon(QStyle::SP_MediaSkipForward), QStringLiteral("Última página"), preview_,
                   [this] { preview_->setCurrentPage(preview_->pageCount()); });
    bar->addSeparator();
    bar->addAction(icon(QStyle::SP_DialogCloseButton), QStringLiteral("Fechar"), this,
                   &QDialog::accept);
}

QString ReportPreviewDialog::defaultPdfPath() const
{
    const QString name = options_.pdfFileName.isEmpty() ? report_.name + QStringLiteral(".pdf")
                                                        : options_.pdfFileName;
    return documentsPath(name);
}

// Without a name of its own the spreadsheet follows the PDF's. Only the last suffix is replaced:
// "vendas.loja.pdf" becomes "vendas.loja.xlsx".
QString ReportPreviewDialog::defaultXlsxPath() const
{
    if (!options_.xlsxFileName.isEmpty())
        return documentsPath(options_.xlsxFileName);
    const QFileInfo pdf(defaultPdfPath());
    return pdf.dir().filePath(pdf.completeBaseName() + QStringLiteral(".xlsx"));
}

bool ReportPreviewDialog::exportPdf(const QString &path) { return writePdf(report_, path); }

bool ReportPreviewDialog::exportXlsx(const QString &path, QString *error)
{
    // Qualified because the member of the same name hides the free function.
    return report::exportXlsx(report_, path, error);
}

// The print dialog writes the user's choices into the shared printer_, so they remain for the next
// print. Cancelling prints nothing and gives no warning.
void ReportPreviewDialog::printWithDialog()
{
    QPrintDialog dialog(printer_.get(), this);
    if (dialog.exec() == QDialog::Accepted && !print(report_, *printer_))
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Não foi possível imprimir o relatório."));
}

void ReportPreviewDialog::choosePdfFile()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar PDF"),
                                                      defaultPdfPath(),
                                                      QStringLiteral("PDF (*.pdf)"));
    // An empty path means the user cancelled, which ends quietly.
    if (!path.isEmpty() && !exportPdf(path))
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path));
}

void ReportPreviewDialog::chooseXlsxFile()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar planilha"),
                                                      defaultXlsxPath(),
                                                      QStringLiteral("Planilha (*.xlsx)"));
    QString error;
    // Path and error are filled in by a single arg() call, so a "%2" within the path is not taken
    // for the placeholder.
    if (!path.isEmpty() && !exportXlsx(path, &error))
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Não foi possível gravar o arquivo %1: %2.")
                                 .arg(path, error));
}

// Blocks until the dialog is closed. The dialog works on its own copy of the report, and its
// result code is not used.
void showPreview(const PreparedReport &report, const PreviewOptions &options, QWidget *parent)
{
    ReportPreviewDialog dialog(report, options, parent);
    dialog.exec();
}

} // namespace qrv::report
