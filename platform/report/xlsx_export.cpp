/*
 * Lays the texts of all report pages on one worksheet, with rows running on from page to page.
 * exportXlsx first checks that the target can be written, then writeXlsx maps left edges to
 * columns and fills the cells line by line. Nothing reaches the disk before workbook_close(), and
 * `written` carries that moment back, so that exportXlsx knows whether a failed file has to be
 * removed.
 */
#include "report/xlsx_export.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace qrv::report {

namespace {

// A workbook given up before workbook_close() is freed without writing.
struct WorkbookFree {
    void operator()(lxw_workbook *workbook) const { lxw_workbook_free(workbook); }
};
using Workbook = std::unique_ptr<lxw_workbook, WorkbookFree>;

// Left edges in whole millimetres, each mapped to its column.
std::map<long, lxw_col_t> columnsOf(const PreparedReport &report)
{
    std::map<long, lxw_col_t> columns;
    for (const auto &page : report.pages)
        for (const auto &item : page.items)
            if (item.kind == ObjectKind::Memo && !item.text.trimmed().isEmpty())
                columns.emplace(std::lround(item.rect.left()), 0);
    // The map is sorted by edge, so numbering in a second pass runs from left to right: edges
    // 10.2, 55.0 and 10.4 leave the keys 10 and 55, columns 0 and 1.
    lxw_col_t next = 0;
    for (auto &entry : columns)
        entry.second = next++;
    return columns;
}

QString sheetNameOf(const PreparedReport &report)
{
    static const QRegularExpression forbidden(QStringLiteral(R"([\[\]:*?/\\])"));
    QString name = report.name;
    name.remove(forbidden);
    // Excel allows 31 characters in a sheet name; cutting after the removal keeps dropped
    // characters from counting.
    name = name.left(31);
    return name.isEmpty() ? QStringLiteral("Relatorio") : name;
}

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// The library writes the file only in workbook_close() and reports a file it
// cannot create on stderr; the target is checked first.
std::optional<QString> unwritable(const QString &path)
{
    const QFileInfo target(path);
    if (target.isDir())
        return QStringLiteral("%1 is a folder").arg(path);
    if (target.exists() && !target.isWritable())
        return QStringLiteral("%1 cannot be written").arg(path);
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("the folder %1 does not exist").arg(folder.filePath());
    if (!folder.isWritable())
        return QStringLiteral("the folder %1 cannot be written").arg(folder.filePath());
    return std::nullopt;
}

// `written` tells whether the library began to write the file.
bool writeXlsx(const PreparedReport &report, const QString &path, QString *error, bool &written)
{
    // Every return before release() leaves the workbook to WorkbookFree, so no file is written.
    Workbook workbook(workbook_new(QFile::encodeName(path).constData()));
    if (!workbook)
        return fail(error, QStringLiteral("cannot create %1").arg(path));
    lxw_worksheet *sheet =
        workbook_add_worksheet(workbook.get(), sheetNameOf(report).toUtf8().constData());
    lxw_format *plain = workbook_add_format(workbook.get());
    format_set_text_wrap(plain);
    format_set_align(plain, LXW_ALIGN_VERTICAL_TOP);
    lxw_format *bold = workbook_add_format(workbook.get());
    format_set_text_wrap(bold);
    format_set_align(bold, LXW_ALIGN_VERTICAL_TOP);
    format_set_bold(bold);
    if (!sheet || !plain || !bold)
        return fail(error, QStringLiteral("cannot create the sheet of %1").arg(path));

    const auto columns = columnsOf(report);
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        // A column reaches to the next edge: keys 10 and 55 give 45 mm, 22.5 units. The last one
        // has no neighbour and takes 40 mm, 20 units; a 5 mm gap is raised to 4 units.
        const auto next = std::next(it);
        const double widthMm = next == columns.end() ? 40.0 : double(next->first - it->first);
        // A column unit is about two millimetres of the default font.
        worksheet_set_column(sheet, it->second, it->second, std::max(4.0, widthMm / 2), nullptr);
    }

    lxw_row_t row = 0;
    for (const auto &page : report.pages) {
        for (const auto &line : page.textLines()) {
            bool wrote = false;
            lxw_col_t nextFree = 0;   // two texts of a line never share a cell
            for (const PageItem *item : line) {
                if (item->text.trimmed().isEmpty())
                    continue;
                // at() throws for an edge columnsOf did not collect, so both must skip blank texts
                // and round alike. When edges 10.2 and 10.4 share a line, the second text moves to
                // column 1, and a text at 55 then moves on to column 2.
                const lxw_col_t column =
                    std::max(columns.at(std::lround(item->rect.left())), nextFree);
                nextFree = column + 1;
                const QByteArray text = item->text.toUtf8();
                const lxw_error result = worksheet_write_string(
                    sheet, row, column, text.constData(), item->style.bold ? bold : plain);
                if (result != LXW_NO_ERROR)
                    return fail(error, QString::fromUtf8(lxw_strerror(result)));
                wrote = true;
            }
            if (wrote)
                ++row;
        }
    }

    // Set before the call, since a failing close may already have created the file.
    written = true;
    // workbook_close() frees the workbook even when it fails, so ownership is given up first to
    // avoid a second free.
    const lxw_error result = workbook_close(workbook.release());
    if (result != LXW_NO_ERROR)
        return fail(error, QStringLiteral("%1: %2").arg(path, QString::fromUtf8(lxw_strerror(result))));
    return true;
}

} // namespace

bool exportXlsx(const PreparedReport &report, const QString &path, QString *error)
{
    if (const auto reason = unwritable(path))
        return fail(error, *reason);
    bool written = false;
    if (writeXlsx(report, path, error, written))
        return true;
    // An earlier failure has not touched the target, so a file already there is kept.
    if (written)
        QFile::remove(path);   // no partial file is left behind
    return false;
}

} // namespace qrv::report
