/*
 * Turns any exception into one Portuguese sentence for the user. An EUserFacingError keeps its own
 * message. An EDatabaseError is sorted by its failure kind and, for errors the server or client
 * library reported, by error number. Anything else gets a general sentence. FailureNotice puts the
 * caller's words before it, except when the change may have been saved.
 */
#include "platform/db/UserMessage.h"

#include <errmsg.h>
#include <mysqld_error.h>

#include "platform/db/DatabaseError.h"
#include "platform/db/MySqlStatement.h"
#include "platform/rtl/Errors.h"

namespace vs {
namespace {

constexpr const char* kUnreachable = "O banco de dados não está acessível no momento. Tente novamente em instantes.";
constexpr const char* kBusy = "O banco de dados está ocupado demais no momento. Tente novamente em instantes.";
constexpr const char* kTooLong = "A operação demorou demais e foi interrompida. Tente novamente em instantes.";
constexpr const char* kInUse = "Os dados estão em uso por outra operação. Tente novamente em instantes.";
constexpr const char* kLostMidway =
    "A conexão com o banco de dados caiu no meio da operação, que foi desfeita. Tente novamente.";
constexpr const char* kMaybeApplied =
    "A conexão com o banco de dados caiu antes da confirmação, e a alteração pode ter sido gravada. "
    "Reabra o registro para conferir.";
constexpr const char* kRefused = "O banco de dados recusou a operação.";
constexpr const char* kNotDone = "Não foi possível concluir a operação no banco de dados.";
constexpr const char* kUnexpected = "Ocorreu um erro inesperado no servidor.";

constexpr unsigned erQueryTimeout = 3024;  // MySQL's max_execution_time; MariaDB has ER_STATEMENT_TIMEOUT

// Client-side failures to open a connection, and every code IsConnectionLost accepts, all read as
// the database being unreachable.
bool Unreachable(unsigned code) {
    switch (code) {
        case CR_SOCKET_CREATE_ERROR:
        case CR_CONNECTION_ERROR:
        case CR_CONN_HOST_ERROR:
        case CR_IPSOCK_ERROR:
        case CR_UNKNOWN_HOST:
        case CR_SSL_CONNECTION_ERROR:
            return true;
        default:
            return IsConnectionLost(code);
    }
}

// The client library numbers its own errors from 2000 to 2999.
bool FromClientLibrary(unsigned code) {
    return code >= 2000 && code < 3000;
}

// Unreachable codes are checked first; the switch then picks out capacity, timeout and lock codes.
// An unlisted code from the client library range reads as not done, and any other unlisted code
// reads as the server refusing the operation.
std::string ReportedSentence(unsigned code) {
    if (Unreachable(code)) return kUnreachable;
    switch (code) {
        case ER_CON_COUNT_ERROR:
        case ER_TOO_MANY_USER_CONNECTIONS:
        case ER_USER_LIMIT_REACHED:
            return kBusy;
        case ER_STATEMENT_TIMEOUT:
        case erQueryTimeout:
        case ER_QUERY_INTERRUPTED:
            return kTooLong;
        case ER_LOCK_WAIT_TIMEOUT:
        case ER_LOCK_DEADLOCK:
            return kInUse;
        default:
            return FromClientLibrary(code) ? kNotDone : kRefused;
    }
}

// Internal breaks out of the switch to the general not-done sentence, and so does any failure
// value outside the listed cases.
std::string DatabaseSentence(const EDatabaseError& error) {
    switch (error.Failure()) {
        case TDatabaseFailure::Reported: return ReportedSentence(error.ErrorCode());
        case TDatabaseFailure::NoConnectionFree: return kBusy;
        case TDatabaseFailure::TransactionLost: return kLostMidway;
        case TDatabaseFailure::OutcomeUnknown: return kMaybeApplied;
        case TDatabaseFailure::LockWaitTimeout: return kInUse;
        case TDatabaseFailure::Internal: break;
    }
    return kNotDone;
}

}  // namespace

std::string UserMessage(const std::exception& error) {
    // The user-facing check comes first, so an exception of that type keeps its own text rather
    // than getting a mapped database sentence.
    if (const auto* forUser = dynamic_cast<const EUserFacingError*>(&error)) return forUser->what();
    if (const auto* database = dynamic_cast<const EDatabaseError*>(&error)) return DatabaseSentence(*database);
    return kUnexpected;
}

bool MayHaveBeenApplied(const std::exception& error) {
    const auto* database = dynamic_cast<const EDatabaseError*>(&error);
    // Only OutcomeUnknown counts; a transaction lost midway was undone by the server, so it is not
    // reported as possibly applied.
    return database != nullptr && database->Failure() == TDatabaseFailure::OutcomeUnknown;
}

std::string FailureNotice(std::string_view notDone, const std::exception& error) {
    // A possibly saved change must not be preceded by the caller's "could not be done" words,
    // which would contradict the sentence. Otherwise the two parts are joined by a single space.
    if (MayHaveBeenApplied(error)) return UserMessage(error);
    std::string notice(notDone);
    return notice.append(" ").append(UserMessage(error));
}

}  // namespace vs
