#pragma once
// All-or-nothing actions.
//
//   {
//       db::Transaction tx(conn);
//       conn.exec(...);          // the receipt
//       conn.exec(...);          // its items, its cash posting, its log row
//       tx.commit();             // everything, or (on any throw) nothing
//   }
//
// A Transaction opened while another is open on the same connection joins
// it: its commit does nothing and the outer one decides. If an inner one
// ends without commit (an exception passed through), the whole outer
// transaction is rolled back and its commit throws. Routines that write
// more than one row simply open a Transaction; they are then correct both
// alone and inside a caller's action.
//
// An action that needs another isolation level names it: the level is set
// for that transaction alone, in the same trip as its start. A Transaction
// that joins an open one keeps the level the outer one started with.
#include "db/connection.h"

namespace qrv::db {

class Transaction {
public:
    explicit Transaction(Connection &c, Isolation nivel = Isolation::Session);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    bool isOuter() const { return outer_; }

private:
    Connection &c_;
    bool outer_;
    bool done_ = false;
};

} // namespace qrv::db
