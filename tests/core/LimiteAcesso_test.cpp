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
    limite.RegistraSucesso("Ana");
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
