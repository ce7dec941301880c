/*
 * Holds query rows in memory and gives a cursor, typed cell access, search and sorting over them.
 * Cells stay put in rows_, while order_ lists row indexes in display order, so sorting rewrites
 * order_ alone and every position given to valueAt(), fieldAt() or moveTo() is a place in order_.
 * A Field keeps its data set, column and position and reads the cell on each call through
 * valueAt(). setData() loads and sorts; the cursor methods then go through setCurrent() or step
 * cur_ themselves, and most report the move with notify().
 */
#include "db/dataset.h"
#include "db/collation.h"

#include "core/dates.h"

#include <algorithm>

namespace qrv::db {

// ---- Field ----

const Column &Field::column() const { return ds_->columns_.at(std::size_t(col_)); }

// Read afresh each time, so a Field follows its position and not its row: after a new sort the
// same Field can show another row's cell.
QVariant Field::value() const { return ds_->valueAt(row_, col_); }

bool Field::isNull() const
{
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

// Null gives an empty string. locate() compares against this text, so a changed format here must
// be matched in the conversions there.
QString Field::asString() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return QString();
    switch (column().type) {
    case ColumnType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ColumnType::Date:
        return dateText(v.toDate());
    case ColumnType::DateTime:
        return dateTimeText(v.toDateTime());
    case ColumnType::Time:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case ColumnType::Bytes:
        return QString::fromLatin1(v.toByteArray());
    default:
        return v.toString();
    }
}

int Field::asInt() const { return int(asInt64()); }

// Null and text that does not parse both give 0, so a caller that must tell them from a real zero
// has to check isNull() first. In a Text column " 12 " gives 12 and "12a" gives 0.
qint64 Field::asInt64() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return 0;
    switch (column().type) {
    case ColumnType::Decimal:
        return Money::fromDecimalText(v.toString()).value_or(Money()).reais();
    case ColumnType::Text: {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        return ok ? n : 0;
    }
    default:
        return v.toLongLong();
    }
}

bool Field::asBool() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return false;
    // Text counts as true only for "True" in any case or "1", so "2" is false here, while an
    // integer cell holding 2 is true by the test below.
    if (column().type == ColumnType::Text) {
        const QString s = v.toString().trimmed();
        return s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1");
    }
    return v.toLongLong() != 0;
}

Money Field::asMoney() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return Money();
    switch (column().type) {
    case ColumnType::Decimal:
    case ColumnType::Text:
        return Money::fromDecimalText(v.toString()).value_or(Money());
    case ColumnType::Double:
        return Money::fromDouble(v.toDouble());
    default:
        // The exact type is checked as well as convertibility, so only a variant that really holds
        // a Money is unpacked; an integer cell of 5 goes on to become 5 reais.
        if (v.canConvert<Money>() && v.typeId() == QMetaType::fromType<Money>().id())
            return v.value<Money>();
        return Money::fromReais(v.toLongLong());
    }
}

double Field::asDouble() const
{
    const QVariant v = value();
    return (!v.isValid() || v.isNull()) ? 0.0 : v.toDouble();
}

QDate Field::asDate() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return QDate();
    if (column().type == ColumnType::DateTime)
        return v.toDateTime().date();
    if (column().type == ColumnType::Text)
        return parseDateText(v.toString());
    return v.toDate();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return QDateTime();
    // A date without a time becomes midnight of that day.
    if (column().type == ColumnType::Date)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

QByteArray Field::asBytes() const
{
    const QVariant v = value();
    return (!v.isValid() || v.isNull()) ? QByteArray() : v.toByteArray();
}

// ---- DataSet ----

DataSet::DataSet(QString name, QObject *parent) : QObject(parent), name_(std::move(name)) {}

QStringList DataSet::fieldNames() const
{
    QStringList out;
    for (const auto &c : columns_)
        out << c.name;
    return out;
}

// Linear search that ignores case; with duplicate names the first column wins. Returns -1 when
// there is no match, which callers must test before indexing.
int DataSet::fieldIndex(const QString &name) const
{
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Clamps the position into range and clears both end flags, so standing on the last row is not yet
// eof. An empty set gets position -1 with both flags true. Sends no notification; callers do that.
void DataSet::setCurrent(int pos)
{
    if (order_.empty()) {
        cur_ = -1;
        eof_ = bof_ = true;
        return;
    }
    cur_ = std::clamp(pos, 0, int(order_.size()) - 1);
    eof_ = bof_ = false;
}

void DataSet::first()
{
    setCurrent(0);
    notify(Change::Scrolled);
}

void DataSet::last()
{
    setCurrent(int(order_.size()) - 1);
    notify(Change::Scrolled);
}

void DataSet::next()
{
    // A step past the last row only raises eof_: cur_ stays on that row and nobody is notified.
    // With three rows, positions run 0, 1, 2 and the third call sets eof_, so a loop until eof
    // sees the last row too.
    if (order_.empty() || cur_ >= int(order_.size()) - 1) {
        eof_ = true;
        return;
    }
    ++cur_;
    bof_ = false;
    notify(Change::Scrolled);
}

void DataSet::prior()
{
    if (order_.empty() || cur_ <= 0) {
        bof_ = true;
        return;
    }
    --cur_;
    eof_ = false;
    notify(Change::Scrolled);
}

bool DataSet::moveTo(int i)
{
    if (i < 0 || i >= int(order_.size()))
        return false;
    // Moving to the current row sends no Scrolled, yet setCurrent() still clears the end flags.
    const bool moved = i != cur_;
    setCurrent(i);
    if (moved)
        notify(Change::Scrolled);
    return true;
}

Field DataSet::field(const QString &name) const { return fieldAt(cur_, name); }

Field DataSet::field(int column) const
{
    if (column < 0 || column >= int(columns_.size()))
        throw Error(ErrorKind::Usage, 0, QStringLiteral("%1: no field %2").arg(name_).arg(column));
    return Field(this, column, cur_);
}

Field DataSet::fieldAt(int row, const QString &name) const
{
    const int c = fieldIndex(name);
    if (c < 0)
        throw Error(ErrorKind::Usage, 0, QStringLiteral("%1: no field '%2'").arg(name_, name));
    return Field(this, c, row);
}

QVariant DataSet::valueAt(int row, int column) const
{
    // An out-of-range position, such as the -1 of an empty set, yields an invalid QVariant, which
    // the Field getters treat as null. Each row must hold a cell for every column, as the row's
    // own length is not checked.
    if (row < 0 || row >= int(order_.size()) || column < 0 || column >= int(columns_.size()))
        return QVariant();
    return rows_[std::size_t(order_[std::size_t(row)])][std::size_t(column)];
}

// Scans from the top in display order, wherever the cursor is, and stops at the first match. Null
// cells never match, and a failed search leaves the cursor alone. With partialKey, "Mar" finds
// "Maria".
bool DataSet::locate(const QString &fieldName, const QVariant &value, LocateOptions opts)
{
    const int c = fieldIndex(fieldName);
    if (c < 0)
        throw Error(ErrorKind::Usage, 0, QStringLiteral("%1: no field '%2'").arg(name_, fieldName));
    const Qt::CaseSensitivity cs = opts.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // The value in the text form the field shows, so a date, a Boolean or
    // an amount finds its row.
    QString wanted;
    if (value.typeId() == QMetaType::QDate)
        wanted = dateText(value.toDate());
    else if (value.typeId() == QMetaType::QDateTime)
        wanted = dateTimeText(value.toDateTime());
    else if (value.typeId() == QMetaType::Bool)
        wanted = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    else if (value.typeId() == QMetaType::fromType<Money>().id())
        wanted = value.value<Money>().toDecimalText();
    else
        wanted = value.toString();
    for (int i = 0; i < int(order_.size()); ++i) {
        const Field f(this, c, i);
        if (f.isNull())
            continue;
        const QString have = f.asString();
        const bool hit = opts.partialKey ? have.startsWith(wanted, cs) : have.compare(wanted, cs) == 0;
        if (hit) {
            moveTo(i);
            return true;
        }
    }
    return false;
}

namespace {

int compareCells(const QVariant &a, const QVariant &b, ColumnType t)
{
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    // Nulls compare equal to each other and below any value, so they come first ascending and last
    // descending.
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    switch (t) {
    case ColumnType::Text:
        return compareAsServer(a.toString(), b.toString());
    // Compared as amounts because text order would put "10.00" before "9.00".
    case ColumnType::Decimal: {
        const Money x = Money::fromDecimalText(a.toString()).value_or(Money());
        const Money y = Money::fromDecimalText(b.toString()).value_or(Money());
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    default: {
        const auto r = QVariant::compare(a, b);
        return r == QPartialOrdering::Less ? -1 : (r == QPartialOrdering::Greater ? 1 : 0);
    }
    }
}

} // namespace

// Rebuilds order_ from index_, a list such as "nome;id:D" where parts are split by semicolons and
// a suffix starting with D means descending. The cursor stays on the same row, wherever that row
// lands.
void DataSet::applyIndex()
{
    // Remembers the index into rows_, not the position, since positions change meaning once order_
    // is rebuilt.
    const int keep = cur_ >= 0 && cur_ < int(order_.size()) ? order_[std::size_t(cur_)] : -1;
    order_.resize(rows_.size());
    for (std::size_t i = 0; i < order_.size(); ++i)
        order_[i] = int(i);
    struct Key { int col; bool desc; };
    std::vector<Key> keys;
    for (const QString &part : index_.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList p = part.trimmed().split(QLatin1Char(':'));
        const int c = fieldIndex(p.value(0).trimmed());
        if (c < 0)
            throw Error(ErrorKind::Usage, 0, QStringLiteral("%1: no field '%2' to sort by").arg(name_, p.value(0)));
        keys.push_back({c, p.value(1).trimmed().startsWith(QLatin1Char('D'), Qt::CaseInsensitive)});
    }
    // Rows the keys do not tell apart keep the order of their ids, as the
    // server's "ORDER BY nome, id" gives them.
    const int id = fieldIndex(QStringLiteral("id"));
    // The added id key is ascending even when the others descend, and is left out if id is already
    // a key. Without any keys nothing is sorted and rows keep their load order.
    if (!keys.empty() && id >= 0 && std::none_of(keys.begin(), keys.end(), [&](const Key &k) { return k.col == id; }))
        keys.push_back({id, false});
    if (!keys.empty())
        std::stable_sort(order_.begin(), order_.end(), [&](int x, int y) {
            for (const Key &k : keys) {
                const int r = compareCells(rows_[std::size_t(x)][std::size_t(k.col)],
                                           rows_[std::size_t(y)][std::size_t(k.col)],
                                           columns_[std::size_t(k.col)].type);
                if (r != 0)
                    return k.desc ? r > 0 : r < 0;
            }
            return false;
        });
    int pos = 0;
    if (keep >= 0)
        for (std::size_t i = 0; i < order_.size(); ++i)
            if (order_[i] == keep)
                pos = int(i);
    setCurrent(pos);
}

// Before data is loaded the definition is only stored, and setData() applies it later.
void DataSet::setIndexFieldNames(const QString &def)
{
    index_ = def;
    if (active_) {
        applyIndex();
        notify(Change::Sorted);
    }
}

void DataSet::setData(std::vector<Column> columns, std::vector<std::vector<QVariant>> rows)
{
    columns_ = std::move(columns);
    rows_ = std::move(rows);
    // Must come before applyIndex(), which would otherwise take the old cursor's row index and
    // look for it among the new rows. The stored index_ outlives the old data, so its fields must
    // exist in the new columns or applyIndex() throws.
    cur_ = -1;
    active_ = true;
    applyIndex();
    setCurrent(0);
}

// New rows go at the end of rows_, so the indexes already in order_ stay valid. Unsorted data just
// gets the new indexes appended, without moving the cursor; sorted data needs a full re-sort to
// place them.
void DataSet::appendData(std::vector<std::vector<QVariant>> rows)
{
    rows_.reserve(rows_.size() + rows.size());
    for (auto &r : rows)
        rows_.push_back(std::move(r));
    if (index_.isEmpty()) {
        for (int i = int(order_.size()); i < int(rows_.size()); ++i)
            order_.push_back(i);
    } else {
        applyIndex();
    }
}

// Columns, the sort definition and active_ are kept; only the rows go. order_ must be emptied
// before setCurrent(), which then gives position -1 with both end flags set.
void DataSet::clearData()
{
    rows_.clear();
    order_.clear();
    setCurrent(-1);
}

} // namespace qrv::db
