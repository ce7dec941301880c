#pragma once
// Named statement parameters (":name"). Names are not case-sensitive.
#include "db/value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>
#include <vector>

namespace qrv::db {

class Params {
public:
    Params() = default;
    Params(std::initializer_list<std::pair<QString, Value>> init);

    Params &set(const QString &name, const Value &value);
    bool contains(const QString &name) const;
    // The value of a parameter; a null value when it was never set.
    Value value(const QString &name) const;
    QStringList names() const;
    bool isEmpty() const { return items_.empty(); }

private:
    std::vector<std::pair<QString, Value>> items_; // names kept lower-case, in the order set
    QHash<QString, std::size_t> indice_;            // name -> its place in items_ (a block binds thousands)
};

// A statement with its named parameters replaced by '?', and the names in
// the order of the markers. Text in quotes, backquotes and comments is left
// alone, so "10:30" inside a literal is no parameter.
struct PositionalSql {
    QString sql;
    QStringList names;
};
PositionalSql toPositional(const QString &sql);
// The statement with every parameter ":name" renamed ":<prefix>name", by
// the same reading of quotes and comments.
QString prefixNames(const QString &sql, const QString &prefix);

// True when sql only reads: it starts with SELECT, SHOW, DESCRIBE, EXPLAIN
// or WITH, takes no locks and calls none of the functions that write (the
// receipt counters). Only such statements may run again after a reconnect.
bool isReadOnlyStatement(const QString &sql);

// True when sql reads state that lives in the session and dies with it:
// LAST_INSERT_ID(), FOUND_ROWS(), ROW_COUNT(), @variables (and @@identity).
// Run again on a new session such a statement gives a wrong answer without
// an error, so it never is.
bool usesSessionState(const QString &sql);
// True when sql leaves state in the session: a temporary table or a user
// variable. After such a statement the session cannot be replaced silently.
bool leavesSessionState(const QString &sql);

// A LIKE pattern that finds `text` anywhere, taken literally: its '%', '_'
// and backslash match only themselves (backslash is the server's LIKE escape).
QString likeContains(const QString &text);

} // namespace qrv::db
