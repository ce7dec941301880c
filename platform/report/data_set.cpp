/*
 * Stores report rows as lists held in step with fields_, which no method changes after
 * construction. Both appendRow forms and fromTable give a row one value per field, and value()
 * relies on that when it checks the column against fields_ alone.
 */
#include "report/data_set.h"

#include <algorithm>

namespace qrv::report {

ReportDataSet::ReportDataSet(QStringList fieldNames) : fields_(std::move(fieldNames)) {}

ReportDataSet ReportDataSet::fromTable(const QStringList &fieldNames, int rowCount,
                                       const std::function<QVariant(int, int)> &value)
{
    ReportDataSet set(fieldNames);
    // A negative rowCount would become a huge size here; clamped to 0, it yields an empty set.
    set.rows_.reserve(std::size_t(std::max(rowCount, 0)));
    for (int r = 0; r < rowCount; ++r) {
        QVariantList row;
        row.reserve(fieldNames.size());
        for (int c = 0; c < fieldNames.size(); ++c)
            row.append(value(r, c));
        set.rows_.push_back(std::move(row));
    }
    return set;
}

void ReportDataSet::appendRow(QVariantList values)
{
    // Pads a short row with nulls and cuts a long one.
    values.resize(fields_.size());
    rows_.push_back(std::move(values));
}

void ReportDataSet::appendRow(const QVariantMap &values)
{
    QVariantList row(fields_.size());
    for (auto it = values.begin(); it != values.end(); ++it) {
        const int c = fieldIndex(it.key());
        if (c >= 0)
            row[c] = it.value();
    }
    rows_.push_back(std::move(row));
}

int ReportDataSet::fieldIndex(const QString &field) const
{
    for (int c = 0; c < fields_.size(); ++c)
        if (fields_.at(c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QVariant ReportDataSet::value(int row, int column) const
{
    // Row -1, or the -1 of an unknown field, reads as null.
    if (row < 0 || row >= rowCount() || column < 0 || column >= fields_.size())
        return {};
    return rows_[std::size_t(row)].at(column);
}

QVariant ReportDataSet::value(int row, const QString &field) const
{
    return value(row, fieldIndex(field));
}

} // namespace qrv::report
