/*
 * Checks that CarregaConfiguracao reads keys of config.ini into the fields of Configuracao(), and
 * falls back to a default when a key is missing or its value is refused. Each test loops over a
 * table of one ini line and its expected value. Every case writes a new config.ini and loads it,
 * so no case sees the settings of the one before.
 */
#include "core/Configuracao.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TempFolder.h"

namespace vs {
namespace {

// Loads the settings from a config.ini holding `texto`.
void CarregaIni(const std::string& texto)
{
    test::TempFolder pasta;
    pasta.WriteFile("config.ini", texto);
    CarregaConfiguracao(pasta.Path());
}

// Zero, negative and non-numeric values all give 0, which is also the value when the key is
// missing.
TEST(ConfiguracaoTest, ThreadsRedeTakesACountAndOtherwiseTheAutomaticDefault)
{
    const struct {
        const char* linha;
        unsigned threads;
    } casos[] = {
        {"", 0},  // missing: automatic
        {"threads_rede=6\n", 6},
        {"threads_rede=0\n", 0},
        {"threads_rede=-3\n", 0},
        {"threads_rede=muitas\n", 0},
    };
    for (const auto& caso : casos) {
        // The porta key is checked in every case, so a refused threads_rede is shown not to stop
        // the other keys of the section from loading.
        CarregaIni(std::string("[SERVIDOR]\nporta=9000\n") + caso.linha);
        EXPECT_EQ(Configuracao().ThreadsRede, caso.threads) << caso.linha;
        EXPECT_EQ(Configuracao().Porta, 9000);
    }
}

// The checks of one address that may wait their turn: a count, 0 included (none waits);
// anything else gives the default of 4.
TEST(ConfiguracaoTest, EsperasPorEnderecoTakesACountAndOtherwiseFour)
{
    // Here an explicit 0 is kept, while -1 and non-numeric text give 4, the same as a missing key.
    const struct {
        const char* linha;
        unsigned esperas;
    } casos[] = {
        {"", 4}, {"esperas_por_endereco=2\n", 2}, {"esperas_por_endereco=0\n", 0},
        {"esperas_por_endereco=-1\n", 4}, {"esperas_por_endereco=muitas\n", 4},
    };
    for (const auto& caso : casos) {
        CarregaIni(std::string("[ACESSO]\n") + caso.linha);
        EXPECT_EQ(Configuracao().EsperasPorEndereco, caso.esperas) << caso.linha;
    }
}

// Unlike the two counts above, 0 is refused here and gives the default of 10, just as a negative
// value does.
TEST(ConfiguracaoTest, PrazoCabecalhoTakesPositiveSecondsAndOtherwiseTen)
{
    const struct {
        const char* linha;
        int segundos;
    } casos[] = {
        {"", 10},
        {"prazo_cabecalho=3\n", 3},
        {"prazo_cabecalho=0\n", 10},
        {"prazo_cabecalho=-2\n", 10},
    };
    for (const auto& caso : casos) {
        CarregaIni(std::string("[SERVIDOR]\n") + caso.linha);
        EXPECT_EQ(Configuracao().PrazoCabecalhoSegundos, caso.segundos) << caso.linha;
    }
}

}  // namespace
}  // namespace vs
