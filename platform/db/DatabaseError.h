#pragma once
// The one error type of the data-access layer. Every failure of a connection or a
// query raises it: what() carries the database server's (or client library's) own
// message and ErrorCode() its error number. Failures found by this layer (or by the
// program above it) carry no number but a kind of their own, so that they can be told
// apart without reading their text.

#include <stdexcept>
#include <string>

namespace vs {

enum class TDatabaseFailure {
    Reported,          // by the server or the client library: ErrorCode() holds its number
    NoConnectionFree,  // every connection of the pool stayed in use for the whole wait
    TransactionLost,   // the connection fell inside a transaction, whose changes were undone
    OutcomeUnknown,    // the connection fell after a write that commits (a COMMIT, or a write
                       // outside a transaction) reached the server: it may have been applied
    LockWaitTimeout,   // a named lock stayed taken by another session for the whole wait
    Internal,          // a misuse of this layer, a value that does not convert, and the like
};

class EDatabaseError : public std::runtime_error {
public:
    // A failure reported with its number; a number of 0 makes it an internal one.
    explicit EDatabaseError(const std::string& message, unsigned errorCode = 0)
        : std::runtime_error(message),
          errorCode_(errorCode),
          failure_(errorCode != 0 ? TDatabaseFailure::Reported : TDatabaseFailure::Internal) {}

    EDatabaseError(const std::string& message, TDatabaseFailure failure)
        : std::runtime_error(message), errorCode_(0), failure_(failure) {}

    // A reported failure that this layer knows more of (a connection lost inside a
    // transaction, or after a write was sent): it keeps the number for the log.
    EDatabaseError(const std::string& message, unsigned errorCode, TDatabaseFailure failure)
        : std::runtime_error(message), errorCode_(errorCode), failure_(failure) {}

    unsigned ErrorCode() const { return errorCode_; }
    TDatabaseFailure Failure() const { return failure_; }

private:
    unsigned errorCode_;
    TDatabaseFailure failure_;
};

}  // namespace vs
