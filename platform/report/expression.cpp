/*
 * Fills memo placeholders in two steps. evaluateMemo scans the text once, taking values from the
 * ExpressionContext and noting where page numbers belong; withPageNumber writes the number in
 * later, when the page is known. Filled-in values are not scanned again, so a data value that
 * reads [Date] prints as it is.
 */
#include "report/expression.h"

#include "report/value_format.h"

#include <QRegularExpression>

namespace qrv::report {

namespace {

const QRegularExpression &fieldPattern()
{
    // The re delimiter is needed because the pattern itself contains a parenthesis followed by a
    // quote. Without the Unicode option \w matches ASCII only, so an accented data set name is not
    // taken as a field.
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

// The text for one placeholder other than the page number, or nullopt when
// it is not one.
std::optional<QString> evaluateToken(const QString &token, const ReportObject &memo,
                                     const ExpressionContext &context)
{
    if (token.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0)
        return context.printDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (const auto m = fieldPattern().match(token); m.hasMatch())
        return formatValue(context.field(m.captured(1), m.captured(2)), memo.numberFormat,
                           memo.dateFormat, context.locale());
    if (const auto m = countPattern().match(token); m.hasMatch()) {
        if (const auto n = context.count(m.captured(1)))
            return QString::number(*n);
        // Tells evaluateMemo to print the token as written, brackets included.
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

bool isPageNumber(const QString &token)
{
    return token.compare(QLatin1String("Page#"), Qt::CaseInsensitive) == 0;
}

} // namespace

MemoText evaluateMemo(const ReportObject &memo, const ExpressionContext &context)
{
    if (memo.literal)
        return {memo.text, {}};
    const QString &text = memo.text;
    MemoText out;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), pos);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0) {
            out.text += text.mid(pos);
            break;
        }
        out.text += text.mid(pos, open - pos);
        const QString token = text.mid(open + 1, close - open - 1).trimmed();
        if (isPageNumber(token)) {
            // Only the place is kept: "Page [Page#]" gives the text "Page " and the place 5.
            out.pageNumberAt.push_back(out.text.size());
            pos = close + 1;
        } else if (const auto value = evaluateToken(token, memo, context)) {
            out.text += *value;
            pos = close + 1;
        } else {
            // Only the bracket is consumed, so a placeholder further in is still found: in "[x
            // [Page#]" the first try fails on "x [Page#" and the second finds Page#.
            out.text += QLatin1Char('[');
            pos = open + 1;
        }
    }
    return out;
}

QString withPageNumber(const QString &text, const std::vector<qsizetype> &at, int page)
{
    QString out = text;
    const QString number = QString::number(page);
    // Works from the last place to the first, so earlier offsets stay valid. Page 12 in "-" at
    // places 0 and 1 gives "-12", then "12-12".
    for (auto it = at.rbegin(); it != at.rend(); ++it)
        out.insert(*it, number);
    return out;
}

} // namespace qrv::report
