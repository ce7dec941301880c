#pragma once
// The order the server sorts the schema's text columns in (latin1,
// case-insensitive, accents folded as the server folds them, trailing blanks
// ignored), so that a list sorted on the workstation reads in the same order
// as one sorted by ORDER BY on the server.
#include <QString>

namespace qrv::db {

// <0, 0, >0 as `a` sorts before, with or after `b` on the server.
int compareAsServer(const QString &a, const QString &b);

} // namespace qrv::db
