/*
 * Checks TValidador on CPF and CNPJ numbers. The caller sets IgnorarChar, TipoDocto and Documento,
 * then calls Validar. The characters listed in IgnorarChar are dropped first. Any remaining
 * character that is not a digit makes the count fail, and the count must be 11 or 14. The check
 * digits are then tested, and a number of one repeated digit is rejected. MsgErro tells a length
 * failure from a wrong number, and a later valid call clears it.
 */
#include "platform/validador/Validador.h"

#include <gtest/gtest.h>

namespace vs {
namespace {

// A fresh validator per call keeps no message from an earlier call. The default "./-" covers the
// punctuation of both formatted shapes.
bool Valida(TTipoDocto tipo, const std::string& documento, const std::string& ignorar = "./-") {
    TValidador validador;
    validador.IgnorarChar = ignorar;
    validador.TipoDocto = tipo;
    validador.Documento = documento;
    return validador.Validar();
}

// Published example numbers (Receita Federal examples and public companies).
TEST(TValidador, AcceptsPublishedValidNumbers) {
    for (const char* cpf : {"111.444.777-35", "11144477735", "529.982.247-25", "123.456.789-09"})
        EXPECT_TRUE(Valida(TTipoDocto::docCPF, cpf)) << cpf;
    for (const char* cnpj : {"11.222.333/0001-81", "00.000.000/0001-91", "33.000.167/0001-01",
                             "60746948000112"})
        EXPECT_TRUE(Valida(TTipoDocto::docCNPJ, cnpj)) << cnpj;
}

// Blanks, letters and extra digits all report the length message, not the invalid one. The type
// decides the count: a valid 11-digit CPF checked as CNPJ fails on length.
TEST(TValidador, RejectsWrongDigitsLengthsAndCharacters) {
    struct TCase {
        TTipoDocto Tipo;
        const char* Documento;
        const char* Mensagem;
    };
    const TCase cases[] = {
        {TTipoDocto::docCPF, "111.444.777-36", "CPF inválido"},
        {TTipoDocto::docCPF, "529.982.247-52", "CPF inválido"},
        {TTipoDocto::docCPF, "000.000.000-00", "CPF inválido"},
        {TTipoDocto::docCPF, "99999999999", "CPF inválido"},
        {TTipoDocto::docCPF, "1114447773", "CPF deve ter 11 dígitos"},
        {TTipoDocto::docCPF, "", "CPF deve ter 11 dígitos"},
        {TTipoDocto::docCPF, "111 444 777 35", "CPF deve ter 11 dígitos"},
        {TTipoDocto::docCNPJ, "11.222.333/0001-82", "CNPJ inválido"},
        {TTipoDocto::docCNPJ, "00000000000000", "CNPJ inválido"},
        {TTipoDocto::docCNPJ, "11.111.111/1111-11", "CNPJ inválido"},                 // one digit repeated
        {TTipoDocto::docCNPJ, "1114447773500", "CNPJ deve ter 14 dígitos"},          // 13 digits
        {TTipoDocto::docCPF, "111.444.777-3X", "CPF deve ter 11 dígitos"},
        {TTipoDocto::docCPF, "111444777355", "CPF deve ter 11 dígitos"},
        {TTipoDocto::docCNPJ, "111444777350", "CNPJ deve ter 14 dígitos"},   // 12 digits
        {TTipoDocto::docCNPJ, "111.444.777-35", "CNPJ deve ter 14 dígitos"}, // a CPF taken as CNPJ
        {TTipoDocto::docCNPJ, "11a22333000181", "CNPJ deve ter 14 dígitos"},
    };
    // Each case gets its own validator, so its message comes only from its own Validar.
    for (const auto& c : cases) {
        TValidador validador;
        validador.IgnorarChar = "./-";
        validador.TipoDocto = c.Tipo;
        validador.Documento = c.Documento;
        EXPECT_FALSE(validador.Validar()) << c.Documento;
        EXPECT_EQ(validador.MsgErro(), c.Mensagem) << c.Documento;
    }
}

// With nothing ignored, the dots and dash count against the 11 digits, so only the bare form
// passes.
TEST(TValidador, IgnoresOnlyTheGivenCharacters) {
    EXPECT_FALSE(Valida(TTipoDocto::docCPF, "111.444.777-35", ""));
    EXPECT_TRUE(Valida(TTipoDocto::docCPF, "11144477735", ""));
    // TipoDocto is left at its default here, and a CPF passes with it. The same object is reused
    // to show a failed Validar does not stick.
    TValidador validador;
    validador.Documento = "111.444.777-36";
    validador.IgnorarChar = "./-";
    EXPECT_FALSE(validador.Validar());
    validador.Documento = "111.444.777-35";
    EXPECT_TRUE(validador.Validar());
    EXPECT_EQ(validador.MsgErro(), "");  // cleared by a valid document
}

}  // namespace
}  // namespace vs
