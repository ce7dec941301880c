#pragma once
// Rows held in memory with a current row, as the forms use them: first,
// last, next, eof, locate, typed field access, local sort indexes, and a
// change notification whenever the data set opens, refreshes, scrolls or
// gets a row appended.
#include "db/column.h"
#include "db/error.h"
#include "core/money.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace qrv::db {

class DataSet;

// One field of the current row (or of a given row).
class Field {
public:
    Field(const DataSet *ds, int column, int row) : ds_(ds), col_(column), row_(row) {}

    const Column &column() const;
    QVariant value() const;
    bool isNull() const;
    // Text as the program shows it: Booleans "True"/"False", dates
    // "dd/mm/yyyy", date-times "dd/mm/yyyy hh:mm:ss", decimals as stored
    // ("12.50"), NULL as "".
    QString asString() const;
    int asInt() const;
    qint64 asInt64() const;
    bool asBool() const;
    Money asMoney() const;         // NULL is 0.00
    double asDouble() const;       // not for money
    QDate asDate() const;          // NULL is an invalid date
    QDateTime asDateTime() const;
    QByteArray asBytes() const;

private:
    const DataSet *ds_;
    int col_;
    int row_;
};

class DataSet : public QObject {
    Q_OBJECT
public:
    enum class Change { Opened, Refreshed, Scrolled, Appended, Edited, Deleted, Closed, Sorted };
    Q_ENUM(Change)

    explicit DataSet(QString name, QObject *parent = nullptr);

    const QString &name() const { return name_; }
    bool isActive() const { return active_; }
    const std::vector<Column> &columns() const { return columns_; }
    QStringList fieldNames() const;
    // -1 when there is no such field. Not case-sensitive.
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }

    int recordCount() const { return int(order_.size()); }
    bool isEmpty() const { return order_.empty(); }
    // Position of the current row in the current order; -1 when empty.
    int recNo() const { return cur_; }
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    void first();
    void last();
    void next();
    void prior();
    // Makes row i (in the current order) current; false when out of range.
    bool moveTo(int i);

    // The current row's field; throws Error(Usage) for an unknown name or an
    // empty data set.
    Field field(const QString &name) const;
    Field field(int column) const;
    // A field of row i in the current order.
    Field fieldAt(int row, const QString &name) const;
    QVariant valueAt(int row, int column) const;

    struct LocateOptions {
        bool caseInsensitive = false;
        bool partialKey = false; // the field begins with the value
    };
    // Moves to the first row (in the current order) whose field matches;
    // the current row stays where it was when nothing matches.
    bool locate(const QString &fieldName, const QVariant &value, LocateOptions opts);
    bool locate(const QString &fieldName, const QVariant &value) { return locate(fieldName, value, LocateOptions()); }

    // A data set read a page at a time (db::Query::setPagina) holds only
    // the rows read so far; leMais() reads the next page. A grid reads on as
    // the user scrolls (DataSetModel's fetchMore).
    virtual bool temMais() const { return false; }
    virtual void leMais() {}

    // Local sort index: "nome", "nome;cpf", "valor:D" (descending). Empty
    // restores the order the rows came in. The current row stays current.
    void setIndexFieldNames(const QString &def);
    QString indexFieldNames() const { return index_; }

signals:
    void changed(qrv::db::DataSet::Change what);

protected:
    void setData(std::vector<Column> columns, std::vector<std::vector<QVariant>> rows);
    // Rows of the same columns after the ones held, in the order they came;
    // the current row stays.
    void appendData(std::vector<std::vector<QVariant>> rows);
    void clearData();
    void applyIndex();
    void notify(Change c) { emit changed(c); }
    // Raw access for subclasses: the storage row behind a position.
    int storageRow(int pos) const { return order_.at(std::size_t(pos)); }
    std::vector<std::vector<QVariant>> &rows() { return rows_; }
    std::vector<int> &order() { return order_; }
    void setCurrent(int pos);
    void setActive(bool a) { active_ = a; }
    std::vector<Column> &mutableColumns() { return columns_; }

private:
    friend class Field;
    QString name_;
    bool active_ = false;
    std::vector<Column> columns_;
    std::vector<std::vector<QVariant>> rows_;
    std::vector<int> order_;
    int cur_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    QString index_;
};

} // namespace qrv::db
