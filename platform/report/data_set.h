#pragma once
// The rows a report prints: field names and plain values, independent of the
// database layer. Field names are looked up without regard to letter case.
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace qrv::report {

class ReportDataSet {
public:
    ReportDataSet() = default;
    explicit ReportDataSet(QStringList fieldNames);

    // Copies any table-shaped source: `value(row, column)` for every row
    // below rowCount and every column of fieldNames.
    static ReportDataSet fromTable(const QStringList &fieldNames, int rowCount,
                                   const std::function<QVariant(int row, int column)> &value);

    // Values in field order; missing trailing values are null.
    void appendRow(QVariantList values);
    // Values by field name; names that are not fields are ignored.
    void appendRow(const QVariantMap &values);

    const QStringList &fieldNames() const { return fields_; }
    int rowCount() const { return int(rows_.size()); }
    int fieldIndex(const QString &field) const;   // -1 when absent
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &field) const;

private:
    QStringList fields_;
    std::vector<QVariantList> rows_;
};

} // namespace qrv::report
