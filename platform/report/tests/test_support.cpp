/*
 * Gives the report tests reproducible input and independent readers of the output. Reports are
 * built from a form file or from inline XML, with the same locale and print date. PDF and
 * spreadsheet files are read back through external programs, all started by runTool, whose empty
 * optional tells a missing program from a failed one. Rendered pages are checked by counting
 * pixels.
 */
#include "report/tests/test_support.h"

#include "report/template_file.h"
#include "tests/support/oracle.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <cmath>

namespace qrv::report::test {

QString formsFile(const QString &name)
{
    return QStringLiteral(QRV_FORMS_DIR "/") + name;
}

// Locale and print date are fixed, so month names and dates do not depend on the machine or the
// day of the run.
Report mainWindowReport(const QString &name)
{
    Report report = Report::fromFile(formsFile(QStringLiteral("frmPrincipal.reports.xml")), name);
    report.setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    report.setPrintDate(QDate(2024, 3, 5));
    return report;
}

Report reportFromXml(const QString &xml, const QString &name)
{
    Report report(TemplateFile::parse(xml.toUtf8()).report(name));
    report.setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    report.setPrintDate(QDate(2024, 3, 5));
    return report;
}

// One that cannot finish in 60 seconds, crashes or exits with a code other than 0 gives an empty
// text after a recorded failure, so a caller that tests for nullopt can then read the value.
std::optional<QString> runTool(const QString &program, const QStringList &arguments)
{
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        // Every check that needs it is left out: fine on a developer's
        // machine, a failure in CI, where every oracle is installed.
        if (qrv::test::inCi())
            ADD_FAILURE() << program.toStdString() << " is missing: run scripts/install-deps.sh";
        return std::nullopt;
    }
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: "
                      << process.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::optional<QString> pdfText(const QString &pdfPath)
{
    return runTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                    pdfPath, QStringLiteral("-")});
}

namespace {

// Reads the letters in base 26 with digits 1 to 26, then takes off one: in AB7, A gives 1 and B
// gives 1 * 26 + 2 = 28, so the index is 27. Expects capitals; a reference without letters gives
// -1.
int columnIndex(QStringView cellRef)
{
    int column = 0;
    for (QChar c : cellRef) {
        if (!c.isLetter())
            break;
        column = column * 26 + (c.unicode() - 'A' + 1);
    }
    return column - 1;
}

} // namespace

std::vector<QStringList> xlsxRows(const QString &xlsxPath)
{
    const auto shared = runTool(QStringLiteral("unzip"),
                                {QStringLiteral("-p"), xlsxPath, QStringLiteral("xl/sharedStrings.xml")});
    const auto sheet = runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsxPath,
                                                         QStringLiteral("xl/worksheets/sheet1.xml")});
    if (!shared || !sheet)
        return {};

    // One si element may split its text into several t runs; joining them keeps one entry per si,
    // which is what the cells' indexes count.
    QStringList strings;
    for (QXmlStreamReader xml(*shared); !xml.atEnd();) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings.append(QString());
        else if (xml.isStartElement() && xml.name() == QLatin1String("t"))
            strings.last() += xml.readElementText();
    }

    std::vector<QStringList> rows;
    int column = 0;
    bool isShared = false;
    for (QXmlStreamReader xml(*sheet); !xml.atEnd();) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            rows.emplace_back();
        } else if (xml.name() == QLatin1String("c")) {
            // Column and kind are kept until the v element of the same cell arrives.
            column = columnIndex(xml.attributes().value(QLatin1String("r")));
            isShared = xml.attributes().value(QLatin1String("t")) == QLatin1String("s");
        } else if (xml.name() == QLatin1String("v") && !rows.empty()) {
            const QString value = xml.readElementText();
            QStringList &row = rows.back();
            // Blank cells can be absent from the sheet: a value in C right after one in A first
            // adds an empty text for B.
            while (row.size() <= column)
                row.append(QString());
            // A shared cell holds an index into strings; an index out of range gives an empty
            // text.
            row[column] = isShared ? strings.value(value.toInt()) : value;
        }
    }
    return rows;
}

QStringList pageTexts(const PreparedReport &report, int page)
{
    QStringList texts;
    for (const PageItem *item : report.pages.at(std::size_t(page)).textsInReadingOrder())
        texts.append(item->text);
    return texts;
}

int inkIn(const QImage &sheet, const QRectF &mm, double dpi)
{
    // Rounds inwards, so pixels partly outside the rectangle do not count, and takes off 1 because
    // QRect includes its second corner. At 300 dpi, 1 to 2 mm is 11.8 to 23.6 dots and gives
    // pixels 12 to 22. Cutting to the sheet keeps pixel() in range.
    const double dotsPerMm = dpi / 25.4;
    const QRect pixels = QRect(QPoint(int(std::ceil(mm.left() * dotsPerMm)),
                                      int(std::ceil(mm.top() * dotsPerMm))),
                               QPoint(int(std::floor(mm.right() * dotsPerMm)) - 1,
                                      int(std::floor(mm.bottom() * dotsPerMm)) - 1))
                             .intersected(sheet.rect());
    int ink = 0;
    // Antialiased grey counts as one pixel of ink, the same as black.
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            ink += sheet.pixel(x, y) == qRgb(255, 255, 255) ? 0 : 1;
    return ink;
}

} // namespace qrv::report::test
