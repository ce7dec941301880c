#pragma once
// Errors of the database layer. what() is the server's or client's own
// text; userMessage() is a Portuguese sentence for the message box.
#include <QString>
#include <stdexcept>

namespace qrv::db {

enum class ErrorKind {
    Connect,          // could not connect
    ConnectionLost,   // the link dropped and the user chose not to reconnect
    WriteInterrupted, // a write was cut off by a lost link; it was not repeated
    TransactionLost,  // the link dropped inside a transaction (or the server ended it,
                      // as after a deadlock); nothing of it stands
    CommitUnknown,    // the link dropped while committing: it may or may not stand
    StepRefused,      // a step of the action (an inner transaction) ended without its
                      // commit, as when a routine refused: the whole action was undone
    SessionLost,      // the link dropped and was made again, but the statement relied on
                      // the old session (LAST_INSERT_ID(), @variables, temporary tables…)
                      // and was not run again on the new one
    TextNotStorable,  // text with characters the single-byte columns cannot hold
    DataTooLong,      // text longer than its column (strict mode refuses it)
    Constraint,       // duplicate key, check constraint, missing required value
    Conflict,         // another session held the rows: a deadlock, a lock wait that timed
                      // out, or a cluster's certification failure; the action's transaction
                      // was undone and may be run again (see db/acao.h)
    Denied,           // the account lacks a right
    InvalidValue,     // a bound value the column cannot take as it stands (bad decimal text)
    Usage,            // misuse of the layer (unknown field, parameter, closed data set)
    Server,           // any other statement error
};

class Error : public std::runtime_error {
public:
    Error(ErrorKind kind, unsigned serverCode, const QString &text);
    ErrorKind kind() const { return kind_; }
    unsigned code() const { return code_; }
    QString text() const { return text_; }
    QString userMessage() const;

private:
    ErrorKind kind_;
    unsigned code_;
    QString text_;
};

} // namespace qrv::db
