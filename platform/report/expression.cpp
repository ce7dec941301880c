#include "expression.h"

#include "value_format.h"

#include <QRegularExpression>

namespace qrv::report {

namespace {

const QRegularExpression &fieldPattern()
{
    static const QRegularExpression re(QString::fromUtf8(R"re(^<?(\w+)\."([^"]+)">?$)re"));
    return re;
}

const QRegularExpression &countPattern()
{
    static const QRegularExpression re(QString::fromUtf8(R"(^COUNT\(\s*(\w+)\s*\)$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &sumPattern()
{
    static const QRegularExpression re(
        QString::fromUtf8(R"re(^SUM\(\s*<?(\w+)\."([^"]+)">?\s*,\s*(\w+)\s*\)$)re"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// The text for one placeholder, or nullopt when it is not one.
std::optional<QString> evaluateToken(const QString &token, const ReportObject &memo,
                                     const ExpressionContext &context)
{
    if (token.compare(QLatin1String("Page#"), Qt::CaseInsensitive) == 0)
        return QString(kPageNumberMark);
    if (token.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0)
        return context.printDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (const auto m = fieldPattern().match(token); m.hasMatch())
        return formatValue(context.field(m.captured(1), m.captured(2)), memo.numberFormat,
                           memo.dateFormat, context.locale());
    if (const auto m = countPattern().match(token); m.hasMatch()) {
        if (const auto n = context.count(m.captured(1)))
            return QString::number(*n);
        return std::nullopt;
    }
    if (const auto m = sumPattern().match(token); m.hasMatch()) {
        const auto total = context.sum(m.captured(1), m.captured(2), m.captured(3));
        if (!total)
            return std::nullopt;
        const QChar separator = decimalSeparatorOf(context.locale());
        return memo.numberFormat.isEmpty() ? total->toPlain(separator)
                                           : formatNumber(*total, memo.numberFormat, separator);
    }
    return std::nullopt;
}

} // namespace

QString evaluateMemo(const ReportObject &memo, const ExpressionContext &context)
{
    if (memo.literal)
        return memo.text;
    const QString &text = memo.text;
    QString out;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), pos);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0) {
            out += text.mid(pos);
            break;
        }
        out += text.mid(pos, open - pos);
        const QString token = text.mid(open + 1, close - open - 1).trimmed();
        if (const auto value = evaluateToken(token, memo, context)) {
            out += *value;
            pos = close + 1;
        } else {
            out += QLatin1Char('[');
            pos = open + 1;
        }
    }
    return out;
}

QString resolvePageNumber(QString text, int page)
{
    return text.replace(kPageNumberMark, QString::number(page));
}

} // namespace qrv::report
