// The folding of repeated log entries, on a clock the tests move by hand.

#include "core/RepeticoesLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vs {
namespace {

using namespace std::chrono_literals;
using Linhas = std::vector<std::string>;

class RepeticoesLogTest : public ::testing::Test {
protected:
    // `texto` comes at the clock's time; the lines to write then.
    Linhas Vem(const std::string& texto) { return log.Entrada(texto, agora).linhas; }
    Linhas Passa(TRepeticoesLog::Clock::duration tempo)
    {
        agora += tempo;
        return log.Vencidas(agora);
    }

    TRepeticoesLog::Clock::time_point agora{};
    TRepeticoesLog log{5s, 3};
};

TEST_F(RepeticoesLogTest, ARepeatedTextIsWrittenOnceAndItsCountWhenTheWindowEnds)
{
    EXPECT_EQ(Vem("Can't connect"), Linhas{"Can't connect"});
    EXPECT_FALSE(log.ProximoVencimento()) << "nothing counted yet";
    for (int i = 0; i < 6741; ++i) {
        agora += 500us;
        const auto entrada = log.Entrada("Can't connect", agora);
        ASSERT_TRUE(entrada.contada && entrada.linhas.empty()) << i;
    }
    const auto fimDaJanela = TRepeticoesLog::Clock::time_point{} + 5s;
    EXPECT_EQ(log.ProximoVencimento(), fimDaJanela);
    EXPECT_EQ(Passa(fimDaJanela - agora - 1ns), Linhas{}) << "the window has not ended";
    EXPECT_EQ(Passa(1ns), Linhas{"Can't connect (repetida 6741 vezes)"});

    // The flood goes on: one line per window; a window without repeats closes quietly,
    // and the text after it is written anew.
    Vem("Can't connect");
    EXPECT_EQ(Passa(5s), Linhas{"Can't connect (repetida 1 vez)"});
    EXPECT_EQ(Passa(5s), Linhas{});
    EXPECT_FALSE(log.ProximoVencimento());
    EXPECT_EQ(Vem("Can't connect"), Linhas{"Can't connect"});
}

TEST_F(RepeticoesLogTest, ADifferentTextIsWrittenAtOnceAfterTheCountsBeforeIt)
{
    Vem("A");
    Vem("A");
    EXPECT_EQ(Vem("B"), (Linhas{"A (repetida 1 vez)", "B"})) << "the count goes first: the log keeps its order";
    agora += 1s;
    EXPECT_EQ(Vem("C"), Linhas{"C"}) << "A's count was written with B";
    Vem("A");
    Vem("B");
    Vem("A");
    EXPECT_EQ(Vem("D"), (Linhas{"A (repetida 2 vezes)", "B (repetida 1 vez)", "D"}))
        << "alternating texts are both counted; the oldest text made room for D";
    EXPECT_EQ(Vem("A"), Linhas{"A"}) << "A was forgotten to make room";
}

// A count that is due goes out with the next entry even when nobody asked for it at the
// window's end, and a window ended at that moment restarts for the text that came.
TEST_F(RepeticoesLogTest, DueCountsGoOutWithTheNextEntryAndEmptyingWritesEveryOpenCount)
{
    Vem("A");
    Vem("A");
    agora += 6s;
    const auto entrada = log.Entrada("A", agora);
    EXPECT_EQ(entrada.linhas, Linhas{"A (repetida 1 vez)"});
    EXPECT_TRUE(entrada.contada);
    EXPECT_EQ(log.ProximoVencimento(), agora + 5s);

    EXPECT_EQ(Vem("B"), (Linhas{"A (repetida 1 vez)", "B"}));
    Vem("B");
    Vem("A");
    EXPECT_EQ(log.Esvazia(), (Linhas{"A (repetida 1 vez)", "B (repetida 1 vez)"}));
    EXPECT_EQ(log.Esvazia(), Linhas{});
    EXPECT_EQ(Vem("B"), Linhas{"B"}) << "forgotten: written anew";
}

TEST_F(RepeticoesLogTest, AForgottenTextIsWrittenAgain)
{
    Vem("falhou ao gravar");
    log.Esquece("falhou ao gravar");
    EXPECT_EQ(Vem("falhou ao gravar"), Linhas{"falhou ao gravar"});
    EXPECT_EQ(Vem(""), Linhas{""}) << "the empty text is a text too";
    EXPECT_TRUE(log.Entrada("", agora).contada);
}

}  // namespace
}  // namespace vs
