/*
 * Ties a database transaction to a scope: leaving it without commit() rolls back.
 */
#include "transaction.h"

namespace qrv::db {

Transaction::Transaction(Connection &c) : c_(c), generation_(0), outer_(!c.inTransaction())
{
    c_.beginTransaction();
    generation_ = c_.generation();
}

Transaction::~Transaction()
{
    if (!done_)
        c_.rollbackTransaction(generation_);
}

void Transaction::commit()
{
    // Set first, so a commit that throws is not followed by a rollback.
    done_ = true;
    c_.commitTransaction(generation_);
}

} // namespace qrv::db
