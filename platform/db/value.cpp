/*
 * Turns Qt variants into typed statement values, and typed values into readable text.
 * fromVariant() chooses by the variant's type id, keeping signed and unsigned integers apart, and
 * what has no case of its own ends as Money or text. debugText() works from the alternative
 * actually held.
 */
#include "db/value.h"

#include <QRegularExpression>

namespace qrv::db {

Value Value::fromVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return Value();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return Value(v.toBool());
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return Value(static_cast<long long>(v.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return Value(static_cast<unsigned long long>(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return Value(v.toDouble());
    case QMetaType::QDate:
        // The date constructors drop the no-date value, so such a cell becomes null here too.
        return Value(v.toDate());
    case QMetaType::QDateTime:
        return Value(v.toDateTime());
    case QMetaType::QByteArray:
        return Value(Blob{v.toByteArray()});
    default:
        break;
    }
    // Money is no built-in type, so the switch cannot name it. This test must stay ahead of the
    // text fallback, or an amount would lose its type.
    if (v.canConvert<Money>())
        return Value(v.value<Money>());
    return Value(v.toString());
}

bool isDecimalText(const QString &text)
{
    // At least one digit is needed: "3." and ".5" match, "." and "1,5" do not. Spaces around the
    // number are accepted.
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)\\s*$"));
    return re.match(text).hasMatch();
}

QString Value::debugText() const
{
    // The last branch serves double, the one alternative not named above it. Blob content is left
    // out: three bytes read "<3 bytes>".
    return std::visit(
        [](const auto &x) -> QString {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) return QStringLiteral("NULL");
            else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t>) return QString::number(x);
            else if constexpr (std::is_same_v<T, bool>) return x ? QStringLiteral("True") : QStringLiteral("False");
            else if constexpr (std::is_same_v<T, Money>) return x.toDecimalText();
            else if constexpr (std::is_same_v<T, DecimalText>) return x.text;
            else if constexpr (std::is_same_v<T, QString>) return x;
            else if constexpr (std::is_same_v<T, QDate>) return x.toString(Qt::ISODate);
            else if constexpr (std::is_same_v<T, QDateTime>) return x.toString(Qt::ISODate);
            else if constexpr (std::is_same_v<T, Blob>) return QStringLiteral("<%1 bytes>").arg(x.bytes.size());
            else return QString::number(x);
        },
        v_);
}

} // namespace qrv::db
