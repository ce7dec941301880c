#pragma once
// A value bound to a statement parameter. Money binds as exact decimal text,
// text as single-byte (cp1252) bytes, blobs as bytes. The no-date value
// (30/12/1899, an empty date edit) binds as NULL, so a column that requires
// a date refuses it. A double binds only when asked for by name: money is
// never a double.
#include "core/dates.h"
#include "core/money.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <variant>

namespace qrv::db {

struct Blob {
    QByteArray bytes;
};

struct DecimalText {
    QString text; // "12.345": a decimal other than money (percentages, hectares)
};

// "12", "-0.5", "3.": what a DecimalText may hold (checked before binding).
bool isDecimalText(const QString &text);

class Value {
public:
    using Storage = std::variant<std::monostate, std::int64_t, std::uint64_t, bool, Money,
                                 DecimalText, QString, QDate, QDateTime, Blob, double>;
    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : v_(std::int64_t(v)) {}
    Value(long v) : v_(std::int64_t(v)) {}
    Value(long long v) : v_(std::int64_t(v)) {}
    Value(unsigned v) : v_(std::uint64_t(v)) {}
    Value(unsigned long v) : v_(std::uint64_t(v)) {}
    Value(unsigned long long v) : v_(std::uint64_t(v)) {}
    Value(bool v) : v_(v) {}
    Value(Money v) : v_(v) {}
    Value(DecimalText v) : v_(std::move(v)) {}
    Value(const QString &v) : v_(v) {}
    Value(const char *utf8) : v_(QString::fromUtf8(utf8)) {}
    Value(const QDate &v) { if (!isNullDate(v)) v_ = v; }
    Value(const QDateTime &v) { if (v.isValid() && !isNullDate(v.date())) v_ = v; }
    Value(Blob v) : v_(std::move(v)) {}
    explicit Value(double v) : v_(v) {}
    // From a grid cell or a data-set value.
    static Value fromVariant(const QVariant &v);

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    const Storage &storage() const { return v_; }
    // For messages and tests only; never spliced into statements.
    QString debugText() const;

private:
    Storage v_;
};

} // namespace qrv::db
