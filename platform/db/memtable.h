#pragma once
// A memory table: rows that live only in the workstation's memory, with the
// same current-row interface as a query. Text fields keep at most their
// size in characters.
#include "db/dataset.h"

#include <QVariantMap>

namespace qrv::db {

class MemTable : public DataSet {
    Q_OBJECT
public:
    struct FieldDef {
        QString name;
        ColumnType type;
        unsigned size = 0; // text length; 0 for other types
    };
    MemTable(QString name, std::vector<FieldDef> fields, QObject *parent = nullptr);

    // Appends a row (fields not given stay NULL) and makes it current.
    void append(const QVariantMap &values);
    // Changes fields of the current row.
    void setValues(const QVariantMap &values);
    // Deletes the current row.
    void deleteCurrent();
    void clear();

private:
    QVariant fitted(int column, const QVariant &v) const;
};

} // namespace qrv::db
