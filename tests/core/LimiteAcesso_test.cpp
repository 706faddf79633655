// The limits on password guessing: lock-outs per ID and per address, growing, forgotten.

#include "core/LimiteAcesso.h"

#include <gtest/gtest.h>

namespace vs {
namespace {

using namespace std::chrono_literals;
using Relogio = TLimiteAcesso::Relogio;

class LimiteAcessoTest : public ::testing::Test {
protected:
    TLimiteAcesso limite{TRegrasLimiteAcesso{3, 5, 30s, 300s, 100000}};
    Relogio::time_point t0 = Relogio::now();
};

TEST_F(LimiteAcessoTest, AnIdIsLockedOutAfterItsFailuresForGrowingTimes)
{
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(limite.Permite("ana", "10.0.0.1", t0));
        limite.RegistraFalha("ana", "10.0.0.1", t0);
    }
    EXPECT_TRUE(limite.Permite("ana", "10.0.0.1", t0));
    limite.RegistraFalha("ANA", "10.0.0.2", t0);  // the third, in another case, from elsewhere
    EXPECT_FALSE(limite.Permite("ana", "10.0.0.9", t0 + 29s)) << "the ID is locked out wherever it comes from";
    EXPECT_TRUE(limite.Permite("bia", "10.0.0.1", t0 + 29s)) << "other IDs from that address still pass";
    EXPECT_TRUE(limite.Permite("ana", "10.0.0.1", t0 + 30s));

    // Each further failure doubles the lock-out, up to the maximum.
    auto agora = t0 + 30s;
    for (const auto bloqueio : {60s, 120s, 240s, 300s, 300s}) {
        limite.RegistraFalha("ana", "10.0.0.3", agora);
        EXPECT_FALSE(limite.Permite("ana", "x", agora + bloqueio - 1s)) << bloqueio.count();
        EXPECT_TRUE(limite.Permite("ana", "x", agora + bloqueio)) << bloqueio.count();
        agora += bloqueio;
    }
}

TEST_F(LimiteAcessoTest, ASuccessOrAQuietWhileForgetsTheIdsFailures)
{
    limite.RegistraFalha("ana", "10.0.0.1", t0);
    limite.RegistraFalha("ana", "10.0.0.1", t0);
    limite.RegistraSucesso("Ana", 1);
    limite.RegistraFalha("ana", "10.0.0.1", t0);
    limite.RegistraFalha("ana", "10.0.0.1", t0);
    EXPECT_TRUE(limite.Permite("ana", "10.0.0.1", t0)) << "two failures since the success";

    limite.RegistraFalha("ana", "10.0.0.1", t0 + 299s);
    EXPECT_FALSE(limite.Permite("ana", "10.0.0.1", t0 + 299s));
    limite.RegistraFalha("bia", "10.0.0.7", t0);
    limite.RegistraFalha("bia", "10.0.0.7", t0);
    limite.RegistraFalha("bia", "10.0.0.7", t0 + 300s);  // the first two are forgotten
    EXPECT_TRUE(limite.Permite("bia", "10.0.0.7", t0 + 300s));
}

TEST_F(LimiteAcessoTest, AnAddressIsLockedOutAndReportedOncePerWindow)
{
    std::vector<bool> relatos;
    for (int i = 0; i < 5; ++i) relatos.push_back(limite.RegistraFalha("id" + std::to_string(i), "10.0.0.1", t0));
    EXPECT_EQ(relatos, (std::vector<bool>{false, false, false, false, true}));
    EXPECT_FALSE(limite.Permite("outro", "10.0.0.1", t0 + 1s)) << "every ID from the locked-out address";
    EXPECT_TRUE(limite.Permite("outro", "10.0.0.2", t0 + 1s));
    EXPECT_EQ(limite.BloqueioDoEndereco("10.0.0.1", t0 + 1s), 29s);

    EXPECT_FALSE(limite.RegistraFalha("id9", "10.0.0.1", t0 + 30s)) << "already reported in this window";
    EXPECT_TRUE(limite.RegistraFalha("id9", "10.0.0.1", t0 + 301s)) << "a new window, a new report";
}

// An IPv6 client counts by its /64 network, as for the other limits per client: failures
// from many addresses of one /64 lock out every address of it, and not the next /64. An
// IPv4-mapped address counts as the IPv4 one.
TEST_F(LimiteAcessoTest, AnIPv6ClientIsCountedByItsSlash64)
{
    for (int i = 1; i <= 5; ++i)
        limite.RegistraFalha("id" + std::to_string(i), "2001:db8:7:8::" + std::to_string(i), t0);
    EXPECT_FALSE(limite.Permite("outro", "2001:db8:7:8:ffff:1:2:3", t0 + 1s)) << "a fresh address of the /64";
    EXPECT_EQ(limite.BloqueioDoEndereco("2001:db8:7:8::abcd", t0 + 1s), 29s);
    EXPECT_TRUE(limite.Permite("outro", "2001:db8:7:9::1", t0 + 1s)) << "another /64";

    for (const char* endereco : {"10.0.0.1", "::ffff:10.0.0.1", "10.0.0.1", "::ffff:10.0.0.1", "10.0.0.1"})
        limite.RegistraFalha("x", endereco, t0);
    EXPECT_FALSE(limite.Permite("outro", "::ffff:10.0.0.1", t0 + 1s));
}

// A busy answer counts for its address only while fewer of them have counted than the
// address's failed checks: an office whose checks pass is never locked out by them, round
// after round of a flood, nor locked out by the typo that follows; an address that guesses
// is, sooner than by its failures alone.
TEST_F(LimiteAcessoTest, BusyAnswersCountOnlyInProportionToTheAddresssFailedChecks)
{
    auto agora = t0;
    for (int rodada = 0; rodada < 100; ++rodada, agora += 5s) {  // six sign-ins at once, two told busy
        EXPECT_FALSE(limite.RegistraOcupado("10.0.0.1", agora));
        EXPECT_FALSE(limite.RegistraOcupado("10.0.0.1", agora));
    }
    EXPECT_TRUE(limite.Permite("ana", "10.0.0.1", agora));
    limite.RegistraFalha("ana", "10.0.0.1", agora);  // a typo: one failure, then one busy answer count
    for (int i = 0; i < 10; ++i) limite.RegistraOcupado("10.0.0.1", agora);
    EXPECT_TRUE(limite.Permite("bia", "10.0.0.1", agora)) << "2 of 5";

    std::vector<bool> relatos;
    for (const bool ocupado : {true, false, true, true, false, false, true})
        relatos.push_back(ocupado ? limite.RegistraOcupado("10.0.0.2", t0) : limite.RegistraFalha("x", "10.0.0.2", t0));
    EXPECT_EQ(relatos, (std::vector<bool>{false, false, false, false, false, false, true}))
        << "the first busy answer and the fourth find too few failures; the last locks out";
    EXPECT_FALSE(limite.Permite("ana", "10.0.0.2", t0 + 1s));
}

// The spellings of one user (his ID in any case, his e-mail) count together and lock him
// out whichever is typed next, while each typed text keeps its own count; failures while
// he is locked out do not lengthen it, and a success forgets his count.
TEST_F(LimiteAcessoTest, FailuresWithAnyOfAUsersSpellingsLockHimOut)
{
    const TLimiteAcesso::TUsuarios ana{7};
    limite.RegistraFalha("ana", ana, "10.0.0.1", t0);
    limite.RegistraFalha("ANA@x.com", ana, "10.0.0.2", t0);
    EXPECT_TRUE(limite.Permite(ana, t0));
    limite.RegistraFalha("ana@x.com", ana, "10.0.0.3", t0);
    EXPECT_FALSE(limite.Permite(ana, t0 + 1s));
    EXPECT_TRUE(limite.Permite({8}, t0 + 1s)) << "another user";
    EXPECT_TRUE(limite.Permite("ana@x.com", "10.0.0.9", t0 + 1s)) << "the text: 2 of 3";

    limite.RegistraFalha("ana", ana, "10.0.0.4", t0 + 1s);
    EXPECT_TRUE(limite.Permite(ana, t0 + 30s)) << "not lengthened while locked out";

    limite.RegistraSucesso("ana@x.com", 7);
    limite.RegistraFalha("ana", ana, "10.0.0.5", t0 + 30s);
    limite.RegistraFalha("ana", ana, "10.0.0.6", t0 + 30s);
    EXPECT_TRUE(limite.Permite(ana, t0 + 30s)) << "2 since the success";
}

TEST_F(LimiteAcessoTest, TheTablesStayBoundedKeepingLockOuts)
{
    TLimiteAcesso pequeno{TRegrasLimiteAcesso{2, 1000, 30s, 300s, 10}};
    pequeno.RegistraFalha("alvo", "10.0.0.1", t0);
    pequeno.RegistraFalha("alvo", "10.0.0.1", t0);
    for (int i = 0; i < 1000; ++i) pequeno.RegistraFalha("id" + std::to_string(i), "10.0.1." + std::to_string(i % 250), t0);
    EXPECT_FALSE(pequeno.Permite("alvo", "10.9.9.9", t0 + 1s)) << "a lock-out outlives the pruning";
}

}  // namespace
}  // namespace vs
