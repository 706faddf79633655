/*
 * Checks how UserMessage turns failures into Portuguese sentences for the user and how
 * FailureNotice builds a notice from a lead sentence and a failure. Four namespace-level
 * constants, each made from one representative server error, serve as the reference sentences for
 * unreachable, busy, too-long and in-use failures. The later tests expect other error numbers and
 * the layer's own TDatabaseFailure codes to map onto those same constants, expect anything else to
 * get a general sentence that never repeats the English text, and expect EUserFacingError text to
 * pass through untouched. MayHaveBeenApplied decides when a notice must say the change may have
 * been stored instead of that it failed.
 */
#include "platform/db/UserMessage.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "platform/db/DatabaseError.h"
#include "platform/rtl/Errors.h"

namespace vs {
namespace {

// Built during static initialisation and compared by value in the tests below, so each sentence is
// defined once by a single representative error.
const std::string kUnreachable = UserMessage(EDatabaseError("Can't connect to server on '127.0.0.1' (111)", 2003));
const std::string kBusy = UserMessage(EDatabaseError("Too many connections", 1040));
const std::string kTooLong =
    UserMessage(EDatabaseError("Query execution was interrupted (max_statement_time exceeded)", 1969));
const std::string kInUse = UserMessage(EDatabaseError("Lock wait timeout exceeded; try restarting transaction", 1205));

TEST(UserMessageTest, EachKindOfFailureHasItsOwnSentenceInTheUsersTerms) {
    EXPECT_NE(kUnreachable.find("não está acessível"), std::string::npos) << kUnreachable;
    EXPECT_NE(kBusy.find("ocupado demais"), std::string::npos) << kBusy;
    EXPECT_NE(kTooLong.find("demorou demais"), std::string::npos) << kTooLong;
    EXPECT_NE(kInUse.find("em uso por outra operação"), std::string::npos) << kInUse;
    const std::vector<std::string> all{kUnreachable, kBusy, kTooLong, kInUse};
    // Compares each pair once (six comparisons for four sentences), so no two kinds share a
    // sentence.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) EXPECT_NE(all[i], all[j]);
}

TEST(UserMessageTest, ErrorNumbersAndTheLayersOwnFailuresFallIntoTheirKind) {
    struct Case {
        EDatabaseError error;
        // A reference is enough because it always points at one of the namespace-level constants,
        // which outlive the vector.
        const std::string& sentence;
    };
    // Mixes server error numbers with the layer's own TDatabaseFailure codes, which must fall into
    // the same four kinds.
    const std::vector<Case> cases{
        {EDatabaseError("Can't connect to local server through socket", 2002), kUnreachable},
        {EDatabaseError("Unknown server host 'db'", 2005), kUnreachable},
        {EDatabaseError("Server has gone away", 2006), kUnreachable},
        {EDatabaseError("Lost connection to server during query", 2013), kUnreachable},
        {EDatabaseError("SSL connection error", 2026), kUnreachable},
        {EDatabaseError("Lost connection to server at 'reading', system error: 104", 2055), kUnreachable},
        {EDatabaseError("Server shutdown in progress", 1053), kUnreachable},
        {EDatabaseError("Connection was killed", 1927), kUnreachable},
        {EDatabaseError("User has exceeded the 'max_user_connections' resource", 1203), kBusy},
        {EDatabaseError("User 'x' has exceeded the 'max_connections_per_hour' resource", 1226), kBusy},
        {EDatabaseError("Nenhuma conexão com o banco de dados ficou livre em 10 s", TDatabaseFailure::NoConnectionFree),
         kBusy},
        {EDatabaseError("Query execution was interrupted, maximum statement execution time exceeded", 3024), kTooLong},
        {EDatabaseError("Query execution was interrupted", 1317), kTooLong},
        {EDatabaseError("Deadlock found when trying to get lock; try restarting transaction", 1213), kInUse},
        {EDatabaseError("Tempo esgotado aguardando a trava vendrasol.ASSINANTES", TDatabaseFailure::LockWaitTimeout),
         kInUse},
    };
    // The English text is printed on failure to show which case broke.
    for (const Case& c : cases) EXPECT_EQ(UserMessage(c.error), c.sentence) << c.error.what();
}

// Whatever is not recognised still gets a Portuguese sentence, never the English text.
TEST(UserMessageTest, OtherFailuresGetAGeneralSentenceAndUserMessagesStayAsTheyAre) {
    const std::vector<std::string> known{kUnreachable, kBusy, kTooLong, kInUse};
    // Each pair keeps the English text next to the sentence made from it, so the loop can check
    // that the sentence never contains that text.
    const std::vector<std::pair<std::string, std::string>> general{
        {"Duplicate entry '1' for key 'PRIMARY'", UserMessage(EDatabaseError("Duplicate entry '1' for key 'PRIMARY'", 1062))},
        {"Table 'vendrasol.NCM_GTIN' doesn't exist", UserMessage(EDatabaseError("Table 'vendrasol.NCM_GTIN' doesn't exist", 1146))},
        {"Commands out of sync", UserMessage(EDatabaseError("Commands out of sync", 2014))},
        {"field X not found", UserMessage(EDatabaseError("field X not found"))},
        {"the connection was lost", UserMessage(EDatabaseError("the connection was lost", TDatabaseFailure::TransactionLost))},
        {"std::bad_alloc", UserMessage(std::bad_alloc())},
        {"'x' is not a valid integer", UserMessage(EConvertError("'x' is not a valid integer"))},
        {"disk full", UserMessage(EInOutError("disk full", 28))},
    };
    for (const auto& [english, sentence] : general) {
        EXPECT_FALSE(sentence.empty()) << english;
        EXPECT_EQ(sentence.find(english), std::string::npos) << english;
        for (const std::string& k : known) EXPECT_NE(sentence, k) << english;
    }
    // A duplicate-key error gets the sentence about the server refusing, and TransactionLost gets
    // the one about the operation being undone.
    EXPECT_NE(general[0].second.find("recusou"), std::string::npos) << "the server's refusal: " << general[0].second;
    EXPECT_NE(general[4].second.find("desfeita"), std::string::npos) << general[4].second;
    // A bad_alloc and a disk error share one sentence, since neither comes from the database.
    EXPECT_EQ(general[5].second, general[7].second) << "one sentence for what is not the database's";

    const std::string forUser = "O servidor está ocupado com outras verificações de senha; tente novamente em instantes.";
    // A message already written for the user comes back unchanged.
    EXPECT_EQ(UserMessage(EUserFacingError(forUser)), forUser);
}

// A connection lost before the answer to a COMMIT (or to a write outside a transaction)
// may have left the change stored: the notice says so and to look, never that it failed.
TEST(UserMessageTest, AFailureNoticeSaysWhatWasNotDoneAndWhyUnlessTheChangeMayHaveBeenSaved) {
    const std::string notDone = "Não foi possível salvar o cadastro.";
    const EDatabaseError refused("Duplicate entry '1' for key 'PRIMARY'", 1062);
    // The same server error 2013 leads to two outcomes: the third argument alone marks it either
    // as undone or as of unknown outcome.
    const EDatabaseError undone("Lost connection to server during query", 2013, TDatabaseFailure::TransactionLost);
    const EDatabaseError unknown("Lost connection to server during query", 2013, TDatabaseFailure::OutcomeUnknown);
    EXPECT_EQ(FailureNotice(notDone, refused), notDone + " O banco de dados recusou a operação.");
    EXPECT_EQ(FailureNotice(notDone, undone),
              notDone + " A conexão com o banco de dados caiu no meio da operação, que foi desfeita. Tente novamente.");
    EXPECT_EQ(FailureNotice(notDone, std::bad_alloc()), notDone + " Ocorreu um erro inesperado no servidor.");
    EXPECT_FALSE(MayHaveBeenApplied(refused));
    EXPECT_FALSE(MayHaveBeenApplied(undone));
    EXPECT_TRUE(MayHaveBeenApplied(unknown));
    // For an unknown outcome the lead sentence is dropped, because saying it was not saved could
    // be false.
    EXPECT_EQ(FailureNotice(notDone, unknown),
              "A conexão com o banco de dados caiu antes da confirmação, e a alteração pode ter sido gravada. "
              "Reabra o registro para conferir.");
    // UserMessage gives the same may-have-been-saved sentence without any lead sentence.
    EXPECT_EQ(UserMessage(unknown), FailureNotice(notDone, unknown));
}

}  // namespace
}  // namespace vs
