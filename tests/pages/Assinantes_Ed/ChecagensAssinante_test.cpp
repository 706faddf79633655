// The subscriber editor's checks without a page: which check fails first, the document
// type taken from the text's length, and the municipality code.

#include "pages/Assinantes_Ed/ChecagensAssinante.h"

#include <gtest/gtest.h>

namespace vs {
namespace {

TEST(TipoDocumento, ACnpjIsAnyTextLongerThanElevenCharacters)
{
    // TipoDocumento decides by length alone. Up to eleven characters is a CPF, including the empty
    // text, and twelve or more is a CNPJ. Nothing checks the digits here.
    EXPECT_EQ(TipoDocumento("11144477735"), TTipoDocto::docCPF);
    EXPECT_EQ(TipoDocumento("1114447773"), TTipoDocto::docCPF);
    EXPECT_EQ(TipoDocumento(""), TTipoDocto::docCPF);
    EXPECT_EQ(TipoDocumento("111444777350"), TTipoDocto::docCNPJ);
    EXPECT_EQ(TipoDocumento("111.444.777-35"), TTipoDocto::docCNPJ);  // punctuation counts
    EXPECT_EQ(TipoDocumento(" 11144477735"), TTipoDocto::docCNPJ);    // so does a blank
    // The length counts characters, not bytes, so eleven two-byte letters still give a CPF.
    EXPECT_EQ(TipoDocumento("ççççççççççç"), TTipoDocto::docCPF);      // 11 characters in 22 bytes
}

// Blanks around the code are trimmed first. Empty or blank-only text gives 0, and one to seven
// digits give their value with leading zeros dropped. Anything else gives -1: an eighth digit, a
// sign, a letter, a decimal point, an exponent or an inner blank.
TEST(CodigoMunicipio, OneToSevenDigitsOrNothing)
{
    EXPECT_EQ(CodigoMunicipio(""), 0);
    EXPECT_EQ(CodigoMunicipio("   "), 0);
    EXPECT_EQ(CodigoMunicipio("3550308"), 3550308);
    EXPECT_EQ(CodigoMunicipio(" 0012 "), 12);
    for (const char* invalido : {"35503081", "abc", "355a", "-355", "+355", "3.5", "1e3", "35 50"})
        EXPECT_EQ(CodigoMunicipio(invalido), -1) << invalido;
}

TEST(ChecaCadastro, TheFirstFailingCheckWins)
{
    // IgnorarChar lets the validator skip the punctuation of a formatted CNPJ such as
    // "11.222.333/0001-81".
    TValidador validador;
    validador.IgnorarChar = "./-";
    struct TCaso {
        TCamposChecados campos;
        std::optional<TCampoChecado> falha;
    };
    // The checks run in the order Nome, Fantasia, CpfCnpj, Municipio. A blank or tab-only field
    // fails like an empty one. An empty municipality passes, since its code is 0, while "x" fails.
    // A wrong check digit (…36) fails CpfCnpj.
    const TCaso casos[] = {
        {{"", "", "", "x"}, TCampoChecado::Nome},
        {{" \t", "B", "11144477735", ""}, TCampoChecado::Nome},
        {{"A", " ", "", ""}, TCampoChecado::Fantasia},
        {{"A", "B", " ", "x"}, TCampoChecado::CpfCnpj},
        {{"A", "B", "11144477736", ""}, TCampoChecado::CpfCnpj},
        {{"A", "B", "11222333000181", "x"}, TCampoChecado::Municipio},
        {{"A", "B", "11222333000181", "3550308"}, std::nullopt},
        {{"A", "B", "11.222.333/0001-81", ""}, std::nullopt},
        {{"A", "B", "111.444.777-35", ""}, TCampoChecado::CpfCnpj},  // 14 characters: taken for a CNPJ
    };
    for (const auto& caso : casos) {
        const auto falha = ChecaCadastro(caso.campos, validador);
        ASSERT_EQ(falha.has_value(), caso.falha.has_value()) << caso.campos.CpfCnpj;
        if (falha) {
            EXPECT_EQ(falha->Campo, *caso.falha) << caso.campos.Nome << "|" << caso.campos.CpfCnpj;
        }
    }
}

}  // namespace
}  // namespace vs
