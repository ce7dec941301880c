#pragma once
// Helpers shared by the report tests: the form's templates, the external
// readers used as oracles (pdftotext, pdfimages, unzip) and small builders.
#include "report/prepared_report.h"
#include "report/report.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace qrv::report::test {

QString formsFile(const QString &name);
Report mainWindowReport(const QString &name);
Report reportFromXml(const QString &xml, const QString &name);

// Output of a program that the test uses as an oracle; nullopt when the
// program is not installed.
std::optional<QString> runTool(const QString &program, const QStringList &arguments);
std::optional<QString> pdfText(const QString &pdfPath);   // pdftotext -layout

// The cells of the first sheet, row by row, as a reader sees them.
std::vector<QStringList> xlsxRows(const QString &xlsxPath);

// All texts of one page in reading order.
QStringList pageTexts(const PreparedReport &report, int page);

// Pixels other than white inside a rectangle given in mm, of a page drawn
// at `dpi` (renderPage).
int inkIn(const QImage &sheet, const QRectF &mm, double dpi);

} // namespace qrv::report::test
