#pragma once
#include <QString>

namespace qrv::db {

enum class ColumnType { Text, Int, UInt, Bool, Decimal, Double, Date, DateTime, Time, Bytes };

// How a result column is held: Text as QString, Int as qlonglong, UInt as
// qulonglong, Bool as bool, Decimal as its exact decimal QString, Double as
// double, Date as QDate, DateTime as QDateTime, Time as QTime, Bytes as
// QByteArray. A NULL is an invalid QVariant.
struct Column {
    QString name;
    ColumnType type = ColumnType::Text;
    unsigned length = 0;   // characters for text; display width otherwise
    unsigned decimals = 0;
};

} // namespace qrv::db
