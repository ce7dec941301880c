/*
 * Holds named statement values, rewrites the :name parameters in SQL text and classifies
 * statements by pattern. Params and replaceNames() both put names in lower case, so :Cod in the
 * text finds a value set as cod. toPositional() and prefixNames() share one scanner and so agree
 * on what counts as a parameter. The classifying functions match words; they do not parse the SQL.
 */
#include "db/params.h"

#include <QRegularExpression>

namespace qrv::db {

Params::Params(std::initializer_list<std::pair<QString, Value>> init)
{
    for (const auto &p : init)
        set(p.first, p.second);
}

// Setting a name again replaces its value and keeps its place, so names() follows the order of
// first setting. set(":Cod", 1) and then set("cod", 2) leave one item, cod = 2.
Params &Params::set(const QString &name, const Value &value)
{
    QString key = name.toLower();
    if (key.startsWith(QLatin1Char(':')))
        key.remove(0, 1);
    if (const auto it = indice_.constFind(key); it != indice_.constEnd()) {
        items_[*it].second = value;
        return *this;
    }
    // The size before the append is the new item's position, so this comes before emplace_back().
    indice_.insert(key, items_.size());
    items_.emplace_back(key, value);
    return *this;
}

bool Params::contains(const QString &name) const
{
    return indice_.contains(name.toLower());
}

// A name that was not set gives a default Value; contains() tells the two apart.
Value Params::value(const QString &name) const
{
    const auto it = indice_.constFind(name.toLower());
    return it == indice_.constEnd() ? Value() : items_[*it].second;
}

QStringList Params::names() const
{
    QStringList out;
    for (const auto &item : items_)
        out << item.first;
    return out;
}

namespace {

// Copies sql, putting marker(name) for each named parameter ":name" and
// collecting the names in order.
template <typename Marker>
PositionalSql replaceNames(const QString &sql, Marker marker)
{
    PositionalSql out;
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    auto isNameStart = [](QChar c) { return c.isLetter() || c == QLatin1Char('_'); };
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            // Copy the quoted run whole; a doubled quote or a backslash escapes.
            out.sql += c;
            for (++i; i < n; ++i) {
                const QChar d = sql.at(i);
                out.sql += d;
                // In a backquoted name the backslash is an ordinary character.
                if (d == QLatin1Char('\\') && c != QLatin1Char('`') && i + 1 < n) {
                    out.sql += sql.at(++i);
                } else if (d == c) {
                    if (i + 1 < n && sql.at(i + 1) == c)
                        out.sql += sql.at(++i);
                    else
                        break;
                }
            }
        } else if (c == QLatin1Char('-') && i + 2 < n && sql.at(i + 1) == QLatin1Char('-')
                   && sql.at(i + 2).isSpace()) {
            // A parameter inside a comment is left as text, so it needs no value.
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                out.sql += sql.at(i++);
            if (i < n)
                out.sql += sql.at(i);
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out.sql += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameStart(sql.at(i + 1))
                   && (i == 0 || !isNameChar(sql.at(i - 1)))) {
            // A colon counts only before a letter or underscore and not right after a name
            // character, so := and a:b stay as they are.
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            out.names << sql.mid(i + 1, j - i - 1).toLower();
            out.sql += marker(out.names.back());
            i = j - 1;
        } else {
            out.sql += c;
        }
    }
    return out;
}

} // namespace

// Names are listed once per marker, repeats included: "a = :x OR b = :X" becomes "a = ? OR b = ?"
// with the names x, x.
PositionalSql toPositional(const QString &sql)
{
    return replaceNames(sql, [](const QString &) { return QStringLiteral("?"); });
}

QString prefixNames(const QString &sql, const QString &prefix)
{
    return replaceNames(sql, [&](const QString &name) { return QLatin1Char(':') + prefix + name; }).sql;
}

namespace {

// The statement without its quoted texts, quoted names and comments: what
// the server reads as code.
QString codeOf(const QString &sql)
{
    static const QRegularExpression noise(
        QStringLiteral("'(?:[^'\\\\]|\\\\.|'')*'|\"(?:[^\"\\\\]|\\\\.|\"\")*\"|`(?:[^`]|``)*`|"
                       "/\\*.*?\\*/|--\\s[^\\n]*|#[^\\n]*"),
        QRegularExpression::DotMatchesEverythingOption);
    QString code = sql;
    // A space replaces each removed piece so that the words around it do not run together.
    code.replace(noise, QStringLiteral(" "));
    return code;
}

} // namespace

bool usesSessionState(const QString &sql)
{
    // A single @ marks a user variable; the look-around skips @@ system variables, of which only
    // the listed id ones count.
    static const QRegularExpression state(
        QStringLiteral("\\b(LAST_INSERT_ID|FOUND_ROWS|ROW_COUNT)\\s*\\(|(?<!@)@(?!@)|@@(identity|last_insert_id|insert_id)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return state.match(codeOf(sql)).hasMatch();
}

bool leavesSessionState(const QString &sql)
{
    // Reading @x counts as well as setting it, since the pattern sees only the name.
    static const QRegularExpression state(
        QStringLiteral("\\bCREATE\\s+(OR\\s+REPLACE\\s+)?TEMPORARY\\b|(?<!@)@(?!@)\\w"),
        QRegularExpression::CaseInsensitiveOption);
    return state.match(codeOf(sql)).hasMatch();
}

bool isReadOnlyStatement(const QString &sql)
{
    static const QRegularExpression lead(
        QStringLiteral("^\\s*(\\(\\s*)*(SELECT|SHOW|DESCRIBE|DESC|EXPLAIN|WITH)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // A SELECT can still write or lock: SELECT incRecE(:cod) and SELECT ... FOR UPDATE are both
    // turned down by this pattern.
    static const QRegularExpression writes(
        QStringLiteral("\\b(incRec\\w*|GET_LOCK|RELEASE_LOCK|NEXTVAL|SETVAL)\\s*\\(|\\bFOR\\s+UPDATE\\b|"
                       "\\bLOCK\\s+IN\\s+SHARE\\s+MODE\\b|\\bINTO\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return lead.match(sql).hasMatch() && !writes.match(sql).hasMatch();
}

// Escapes the LIKE wildcards and the backslash itself, so that the text is matched literally:
// 50%_a becomes %50\%\_a%. Empty text gives %%, which matches any value but NULL.
QString likeContains(const QString &text)
{
    QString pattern;
    pattern.reserve(text.size() + 2);
    pattern += QLatin1Char('%');
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    pattern += QLatin1Char('%');
    return pattern;
}

} // namespace qrv::db
