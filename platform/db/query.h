#pragma once
// A named query: a statement with named parameters on a connection. open()
// runs it and fetches every row; refresh() runs it again and keeps the
// current row (by its key field, "id" unless set otherwise); exec() runs a
// statement without rows.
//
// A query given a page (setPagina) reads its rows a page at a time: open()
// the first page, leMais() the next, refresh() as many rows as were read;
// the statement must then give its rows in a fixed order (ORDER BY ending
// in a unique key).
#include "db/connection.h"
#include "db/dataset.h"
#include "db/params.h"

namespace qrv::db {

class Query : public DataSet {
    Q_OBJECT
public:
    Query(Connection &c, QString name, QString sql = QString(), QObject *parent = nullptr);

    Connection &connection() const { return *conn_; }
    // Scratch queries are pointed at another connection by their owner.
    void setConnection(Connection &c) { conn_ = &c; }
    const QString &sql() const { return sql_; }
    // Replaces the statement; closes the data set. Parameter values that the
    // new statement still names are kept.
    void setSql(const QString &sql);
    bool hasStatement() const { return !sql_.trimmed().isEmpty(); }

    Params &params() { return params_; }
    const Params &params() const { return params_; }
    Query &setParam(const QString &name, const Value &v) { params_.set(name, v); return *this; }
    Value param(const QString &name) const { return params_.value(name); }
    // Parameter names the statement uses, in order of first use.
    QStringList paramNames() const;

    void open();
    // Opens with the rows its statement gave for the parameters as set now,
    // read in one trip with other statements (db::Lote): as open(), without
    // a trip of its own. Not for a query read a page at a time.
    void abreCom(ResultSet linhas);
    void close();
    void refresh();
    // As refresh(), with the rows its statement gave for the parameters as
    // set now, read in one trip with other statements: the current row
    // stays. Not for a query read a page at a time.
    void atualizaCom(ResultSet linhas);
    ExecResult exec();
    std::uint64_t rowsAffected() const { return last_.affectedRows; }
    // The id the last exec()'s INSERT generated, from its own statement
    // handle: the one way to learn a new row's id.
    std::uint64_t lastInsertId() const { return last_.insertId; }

    void setKeyField(const QString &f) { key_ = f; }

    // Rows read per page; 0 (the default) reads every row at once.
    void setPagina(int linhas) { pagina_ = linhas; }
    int pagina() const { return pagina_; }
    bool temMais() const override { return mais_; }
    void leMais() override;
    // Reads on until at least `linhas` rows are held (or every row), in one
    // statement.
    void leAte(int linhas);
    // Rows fetched from the server over the object's life: for measuring.
    std::uint64_t linhasLidas() const { return lidas_; }

private:
    // Up to `quantas` rows from row `inicio` on; `mais_` says whether more follow.
    ResultSet le(int inicio, int quantas);
    // The rows read again in place of those held, the current row kept.
    void poeLinhas(ResultSet r);
    Connection *conn_;
    QString sql_;
    Params params_;
    ExecResult last_;
    QString key_ = QStringLiteral("id");
    int pagina_ = 0;
    bool mais_ = false;
    std::uint64_t lidas_ = 0;
};

} // namespace qrv::db
