/*
 * Keeps the rows of one statement in the DataSet base and tells listeners of each open, refresh
 * and close. The SQL text decides which parameters exist, so the constructor and setSql() both
 * rebuild the set from it; values are read only when the statement runs.
 */
#include "db/query.h"

namespace qrv::db {

Query::Query(Connection &c, QString name, QString sql, QObject *parent)
    : DataSet(std::move(name), parent), conn_(&c), sql_(std::move(sql))
{
    // Registers each name with a null, so a parameter nobody sets still has an entry.
    for (const QString &n : paramNames())
        params_.set(n, Value());
}

QStringList Query::paramNames() const
{
    QStringList out;
    for (const QString &n : toPositional(sql_).names)
        if (!out.contains(n))
            out << n;
    return out;
}

void Query::setSql(const QString &sql)
{
    close();
    sql_ = sql;
    Params kept;
    for (const QString &n : paramNames())
        kept.set(n, params_.value(n));
    params_ = kept;
}

void Query::open()
{
    if (!hasStatement())
        throw Error(ErrorKind::Usage, 0, QStringLiteral("%1 has no statement").arg(name()));
    // The rows are fetched before setData(), so a select that throws leaves the old rows in place.
    ResultSet r = conn_->select(sql_, params_);
    setData(std::move(r.columns), std::move(r.rows));
    notify(Change::Opened);
}

void Query::close()
{
    if (!isActive())
        return;
    clearData();
    setActive(false);
    notify(Change::Closed);
}

void Query::refresh()
{
    if (!isActive()) {
        open();
        return;
    }
    // Position and key must be read before setData() replaces the rows.
    const int pos = recNo();
    QVariant key;
    if (hasField(key_) && pos >= 0)
        key = field(key_).value();
    ResultSet r = conn_->select(sql_, params_);
    setData(std::move(r.columns), std::move(r.rows));
    bool placed = false;
    if (key.isValid()) {
        const int c = fieldIndex(key_);
        for (int i = 0; i < recordCount() && !placed; ++i)
            if (valueAt(i, c) == key) {
                setCurrent(i);
                placed = true;
            }
    }
    // Without a key match the old index is used, and -1 becomes row 0.
    if (!placed)
        setCurrent(pos < 0 ? 0 : pos);
    notify(Change::Refreshed);
}

ExecResult Query::exec()
{
    if (!hasStatement())
        throw Error(ErrorKind::Usage, 0, QStringLiteral("%1 has no statement").arg(name()));
    last_ = conn_->exec(sql_, params_);
    return last_;
}

} // namespace qrv::db
