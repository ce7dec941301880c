/*
 * Runs one statement on its connection and holds the rows in the base data set, whole or a page at
 * a time. open(), refresh(), leMais() and leAte() fetch through le(), which sets mais_ and adds to
 * lidas_; abreCom() and atualizaCom() take rows already fetched and do that bookkeeping
 * themselves. In each case notify() comes last, after the rows have been replaced or extended.
 */
#include "db/query.h"

#include <algorithm>

namespace qrv::db {

Query::Query(Connection &c, QString name, QString sql, QObject *parent)
    : DataSet(std::move(name), parent), conn_(&c), sql_(std::move(sql))
{
    for (const QString &n : paramNames())
        params_.set(n, Value());
}

QStringList Query::paramNames() const
{
    QStringList out;
    // A name used twice has two markers: ":a, :b, :a" comes out as a, b.
    for (const QString &n : toPositional(sql_).names)
        if (!out.contains(n))
            out << n;
    return out;
}

void Query::setSql(const QString &sql)
{
    close();
    // Must precede paramNames(), which parses sql_. A name the old statement lacked gets a null
    // value.
    sql_ = sql;
    Params kept;
    for (const QString &n : paramNames())
        kept.set(n, params_.value(n));
    params_ = kept;
}

ResultSet Query::le(int inicio, int quantas)
{
    if (pagina_ <= 0) {
        ResultSet r = conn_->select(sql_, params_);
        mais_ = false;
        lidas_ += r.rows.size();
        return r;
    }
    // One row more than asked tells whether more follow.
    Params p = params_;
    p.set(QStringLiteral("qrvLinhas"), qint64(quantas) + 1);
    p.set(QStringLiteral("qrvInicio"), qint64(inicio));
    ResultSet r = conn_->select(sql_ + QStringLiteral(" LIMIT :qrvLinhas OFFSET :qrvInicio"), p);
    // With quantas 50 and inicio 100 the query asks for 51 rows from offset 100. If 51 come back,
    // the last is dropped here and read again as the first of the next page.
    mais_ = int(r.rows.size()) > quantas;
    if (mais_)
        r.rows.resize(std::size_t(quantas));
    lidas_ += r.rows.size();
    return r;
}

void Query::leMais()
{
    if (!isActive() || !mais_)
        return;
    ResultSet r = le(recordCount(), pagina_);
    appendData(std::move(r.rows));
    notify(indexFieldNames().isEmpty() ? Change::Appended : Change::Sorted);
}

void Query::leAte(int linhas)
{
    if (!isActive() || !mais_ || recordCount() >= linhas)
        return;
    // Asks only for the missing rows: with 50 held and linhas 120, it reads 70 from offset 50.
    ResultSet r = le(recordCount(), linhas - recordCount());
    appendData(std::move(r.rows));
    notify(indexFieldNames().isEmpty() ? Change::Appended : Change::Sorted);
}

void Query::open()
{
    if (!hasStatement())
        throw Error(ErrorKind::Usage, 0, QStringLiteral("%1 has no statement").arg(name()));
    ResultSet r = le(0, pagina_);
    setData(std::move(r.columns), std::move(r.rows));
    notify(Change::Opened);
}

void Query::abreCom(ResultSet linhas)
{
    if (pagina_ > 0)
        throw Error(ErrorKind::Usage, 0, QStringLiteral("%1 reads a page at a time").arg(name()));
    mais_ = false;
    lidas_ += linhas.rows.size();
    setData(std::move(linhas.columns), std::move(linhas.rows));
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
    // Never less than one page, even when fewer rows are held. Without paging, le() ignores both
    // numbers.
    poeLinhas(le(0, std::max(pagina_, recordCount())));
}

void Query::atualizaCom(ResultSet linhas)
{
    if (pagina_ > 0)
        throw Error(ErrorKind::Usage, 0, QStringLiteral("%1 reads a page at a time").arg(name()));
    if (!isActive()) {
        abreCom(std::move(linhas));
        return;
    }
    mais_ = false;
    lidas_ += linhas.rows.size();
    poeLinhas(std::move(linhas));
}

void Query::poeLinhas(ResultSet r)
{
    // Position and key are taken before setData() replaces the rows. The first row with the same
    // key becomes current; if none has it, the old position is used.
    const int pos = recNo();
    QVariant key;
    if (hasField(key_) && pos >= 0)
        key = field(key_).value();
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
    if (!placed)
        setCurrent(pos < 0 ? 0 : pos);
    notify(Change::Refreshed);
}

ExecResult Query::exec()
{
    if (!hasStatement())
        throw Error(ErrorKind::Usage, 0, QStringLiteral("%1 has no statement").arg(name()));
    // If this throws, last_ still holds the previous result.
    last_ = conn_->exec(sql_, params_);
    return last_;
}

} // namespace qrv::db
