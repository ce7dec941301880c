/*
 * Ties a connection's begin, commit and rollback to an object's lifetime.
 */
#include "db/transaction.h"

namespace qrv::db {

Transaction::Transaction(Connection &c, Isolation nivel) : c_(c), outer_(!c.inTransaction())
{
    c_.beginTransaction(nivel);
}

Transaction::~Transaction()
{
    if (!done_)
        c_.rollbackTransaction();
}

void Transaction::commit()
{
    // Set first, so a commit that throws is not followed by the destructor's rollback.
    done_ = true;
    c_.commitTransaction();
}

} // namespace qrv::db
