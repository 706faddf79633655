// Reading the action string that page scripts send through IWACAO.

#include "core/AcaoPagina.h"

#include <gtest/gtest.h>

namespace vs {
namespace {

using TTipo = TAcaoPagina::TTipo;

// One action string and the parse it must give; an empty expected part means the parse leaves that
// part empty.
struct Caso {
    const char* texto;
    TTipo tipo;
    const char* pagina;
    const char* letra;
    const char* chave;
};

class LeAcaoPaginaTest : public ::testing::TestWithParam<Caso> {};

TEST_P(LeAcaoPaginaTest, ReadsKeywordAndParts)
{
    const Caso& c = GetParam();
    // Each case checks all four fields, so a part that a keyword does not use must also come back
    // empty.
    const TAcaoPagina acao = LeAcaoPagina(c.texto);
    EXPECT_EQ(acao.Tipo, c.tipo) << c.texto;
    EXPECT_EQ(acao.Pagina, c.pagina) << c.texto;
    EXPECT_EQ(acao.Letra, c.letra) << c.texto;
    EXPECT_EQ(acao.Chave, c.chave) << c.texto;
}

// The cases show that parts past the ones a keyword uses are dropped: "Menu|Notificacoes|extra"
// keeps only the page, and "CRUD|E|1|2" keeps "1" as the key.
INSTANTIATE_TEST_SUITE_P(
    Casos, LeAcaoPaginaTest,
    ::testing::Values(
        // "Menu": only the page name is trimmed (blanks and control characters).
        Caso{"Menu|Base_NCM", TTipo::Menu, "Base_NCM", "", ""},
        Caso{"Menu| Base_NCM ", TTipo::Menu, "Base_NCM", "", ""},
        Caso{"Menu|\tSair\r\n", TTipo::Menu, "Sair", "", ""},
        Caso{"Menu|Notificacoes|extra", TTipo::Menu, "Notificacoes", "", ""},
        // "CRUD" and "LiberaAcesso": letter and key exactly as sent, empty parts kept.
        Caso{"CRUD|I|", TTipo::CRUD, "", "I", ""},
        Caso{"CRUD|E|22030000;NCM", TTipo::CRUD, "", "E", "22030000;NCM"},
        Caso{"CRUD|X| 12", TTipo::CRUD, "", "X", " 12"},
        Caso{"CRUD| E |7", TTipo::CRUD, "", " E ", "7"},
        Caso{"CRUD||7", TTipo::CRUD, "", "", "7"},
        Caso{"CRUD|E|1|2", TTipo::CRUD, "", "E", "1"},
        Caso{"LiberaAcesso|E|7", TTipo::LiberaAcesso, "", "E", "7"},
        // Keywords are compared exactly.
        Caso{"menu|Base_NCM", TTipo::Desconhecida, "", "", ""},
        Caso{" CRUD|E|1", TTipo::Desconhecida, "", "", ""},
        Caso{"CRUD |E|1", TTipo::Desconhecida, "", "", ""},
        Caso{"crud|E|1", TTipo::Desconhecida, "", "", ""},
        Caso{"IWACAO", TTipo::Desconhecida, "", "", ""},
        Caso{"", TTipo::Desconhecida, "", "", ""},
        // A known keyword without a part it needs.
        Caso{"Menu", TTipo::Incompleta, "", "", ""},
        Caso{"Menu|", TTipo::Incompleta, "", "", ""},
        Caso{"Menu|   ", TTipo::Incompleta, "", "", ""},
        Caso{"CRUD", TTipo::Incompleta, "", "", ""},
        Caso{"CRUD|I", TTipo::Incompleta, "", "", ""},
        Caso{"LiberaAcesso|E", TTipo::Incompleta, "", "", ""}));

// The first part is ignored and the second must be exactly "H". The third part comes back as sent,
// blanks kept and later parts dropped, and it is "" when present but empty. It is nullopt when the
// second part is another letter or the third part is missing.
TEST(LeEscolhaConta, ReadsTheAccountOfAPickWhateverTheFirstPart)
{
    EXPECT_EQ(LeEscolhaConta("CRUD|H|12"), "12");
    EXPECT_EQ(LeEscolhaConta("|H| 7|x"), " 7");
    EXPECT_EQ(LeEscolhaConta("CRUD|H|"), "");
    EXPECT_EQ(LeEscolhaConta("CRUD|E|12"), std::nullopt);
    EXPECT_EQ(LeEscolhaConta("CRUD|H"), std::nullopt);
    EXPECT_EQ(LeEscolhaConta(""), std::nullopt);
}

}  // namespace
}  // namespace vs
