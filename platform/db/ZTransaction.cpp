#include "platform/db/ZTransaction.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/ZConnection.h"

namespace vs {

TZTransaction::TZTransaction(TZConnection& connection) : connection_(connection) {
    connection_.StartTransaction();
    active_ = true;
}

// A rollback that fails has nothing left to undo (the connection closes, and the server
// undoes the transaction with it), and a destructor must not throw.
TZTransaction::~TZTransaction() {
    if (!active_) return;
    try {
        connection_.Rollback();
    } catch (const EDatabaseError&) {
    }
}

void TZTransaction::CheckActive() const {
    if (!active_) throw EDatabaseError("the transaction has already been committed or rolled back");
}

void TZTransaction::Commit() {
    CheckActive();
    connection_.Commit();
    active_ = false;
}

void TZTransaction::Rollback() {
    CheckActive();
    active_ = false;
    connection_.Rollback();
}

}  // namespace vs
