#pragma once
// The one drawing path of prepared pages: on a printer, into the print
// preview, into a PDF file or into an image.
#include "report/prepared_report.h"

#include <QImage>
#include <QPageLayout>
#include <QString>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace qrv::report {

// The report's sheet, without printer margins (items carry the margins).
QPageLayout pageLayoutOf(const PreparedReport &report);

// Draws one page; the painter's device must span the whole sheet.
void paintPage(QPainter &painter, const PreparedReport &report, int pageIndex);

// Every page onto a paged device whose page layout is already the report's.
// Returns false when the device cannot be painted on.
bool paintReport(QPagedPaintDevice &device, const PreparedReport &report);

// Returns false when the file cannot be written.
bool writePdf(const PreparedReport &report, const QString &path);

// Prints on the given printer, in the page range it carries (all when none).
bool print(const PreparedReport &report, QPrinter &printer);

// Prints on the system's default printer; false when there is none.
bool printToDefaultPrinter(const PreparedReport &report);

QImage renderPage(const PreparedReport &report, int pageIndex, double dotsPerInch);

} // namespace qrv::report
