#pragma once
// A transaction on a connection for the length of a scope, so that writes which belong
// together are kept together or not at all: the constructor starts it, Commit() makes
// its writes permanent, and leaving the scope without Commit() (by an exception too)
// undoes them.
//
//   TZTransaction transacao(DM->conConexao);
//   ... ExecSQL of each write ...
//   transacao.Commit();
//
// Rollback() undoes them at once. Once Commit() or Rollback() has ended the transaction,
// calling either again raises EDatabaseError; so does a second transaction on the same
// connection while this one is open (they do not nest). A Commit() that raises leaves
// the transaction to be undone by Rollback() or the end of the scope. The connection
// must outlive the object. See TZConnection for a connection lost inside a transaction.

namespace vs {

class TZConnection;

class TZTransaction {
public:
    explicit TZTransaction(TZConnection& connection);
    ~TZTransaction();
    TZTransaction(const TZTransaction&) = delete;
    TZTransaction& operator=(const TZTransaction&) = delete;

    void Commit();
    void Rollback();
    bool Active() const { return active_; }

private:
    void CheckActive() const;

    TZConnection& connection_;
    bool active_ = false;
};

}  // namespace vs
