/*
 * Lets the program fill a data set by hand, row by row. Values are fitted to their column before
 * they are stored, so sorting, searching and field access meet the same forms in each row. Each
 * change updates the storage rows, the order list and the position before it notifies.
 */
#include "db/memtable.h"

namespace qrv::db {

MemTable::MemTable(QString name, std::vector<FieldDef> fields, QObject *parent)
    : DataSet(std::move(name), parent)
{
    std::vector<Column> cols;
    for (const FieldDef &f : fields)
        cols.push_back(Column{f.name, f.type, f.size, f.type == ColumnType::Decimal ? 2u : 0u});
    // Loading no rows makes the table active with its columns, so append works straight away.
    setData(std::move(cols), {});
}

QVariant MemTable::fitted(int column, const QVariant &v) const
{
    const Column &c = columns().at(std::size_t(column));
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (c.type) {
    case ColumnType::Text: {
        QString s = v.toString();
        // A length of 0 means no limit. With length 5, "abcdefg" is stored as "abcde".
        if (c.length > 0 && s.size() > qsizetype(c.length))
            s.truncate(qsizetype(c.length));
        return s;
    }
    case ColumnType::Decimal:
        if (v.typeId() == QMetaType::fromType<Money>().id())
            return v.value<Money>().toDecimalText();
        // Going through Money gives amounts one text form, which locate relies on when it compares
        // text.
        return Money::fromDecimalText(v.toString()).value_or(Money()).toDecimalText();
    case ColumnType::Int:
        return QVariant(v.toLongLong());
    case ColumnType::UInt:
        return QVariant(v.toULongLong());
    case ColumnType::Bool:
        return QVariant(v.toBool());
    default:
        return v;
    }
}

// The row is completed before it is stored, so an unknown field throws with the table unchanged.
void MemTable::append(const QVariantMap &values)
{
    std::vector<QVariant> row(columns().size());
    for (auto it = values.begin(); it != values.end(); ++it) {
        const int c = fieldIndex(it.key());
        if (c < 0)
            throw Error(ErrorKind::Usage, 0, QStringLiteral("%1: no field '%2'").arg(name(), it.key()));
        row[std::size_t(c)] = fitted(c, it.value());
    }
    rows().push_back(std::move(row));
    // The new row goes to the end of the current order even when a sort is set; it takes its
    // sorted place at the next applyIndex.
    order().push_back(int(rows().size()) - 1);
    setCurrent(recordCount() - 1);
    notify(Change::Appended);
}

void MemTable::setValues(const QVariantMap &values)
{
    if (recNo() < 0)
        throw Error(ErrorKind::Usage, 0, QStringLiteral("%1 is empty").arg(name()));
    // Under a sort the position differs from the storage index, so it is translated first. The row
    // keeps its position even if a sort field changes.
    auto &row = rows()[std::size_t(storageRow(recNo()))];
    for (auto it = values.begin(); it != values.end(); ++it) {
        const int c = fieldIndex(it.key());
        if (c < 0)
            throw Error(ErrorKind::Usage, 0, QStringLiteral("%1: no field '%2'").arg(name(), it.key()));
        row[std::size_t(c)] = fitted(c, it.value());
    }
    notify(Change::Edited);
}

void MemTable::deleteCurrent()
{
    const int pos = recNo();
    if (pos < 0)
        return;
    const int victim = storageRow(pos);
    rows().erase(rows().begin() + victim);
    auto &ord = order();
    ord.erase(ord.begin() + pos);
    // Erasing moves later storage rows down by one, so their indexes must follow. Deleting
    // position 1 of {2,0,1} removes storage row 0 and leaves {2,1}, which becomes {1,0}.
    for (int &o : ord)
        if (o > victim)
            --o;
    // The following row becomes current, or the new last row if the last one was deleted.
    setCurrent(pos);
    notify(Change::Deleted);
}

void MemTable::clear()
{
    clearData();
    notify(Change::Deleted);
}

} // namespace qrv::db
