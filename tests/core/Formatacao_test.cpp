#include "core/Formatacao.h"

#include <gtest/gtest.h>

namespace vs {
namespace {

TEST(RepeteTexto, RepeatsAndCuts) {
    EXPECT_EQ(RepeteTexto("C", 5), "CCCCC");
    EXPECT_EQ(RepeteTexto("ab", 3), "aba");
    EXPECT_EQ(RepeteTexto("çã", 3), "çãç");  // characters, not bytes
    EXPECT_EQ(RepeteTexto("abc", 0), "");
    EXPECT_EQ(RepeteTexto("", 7), "");
    EXPECT_EQ(RepeteTexto("x", 255).size(), 255u);
}

TEST(ConverteMascara, TurnsPicturesIntoEditMasks) {
    struct TCase {
        const char* Picture;
        const char* Mask;
    };
    const TCase cases[] = {
        {"999.999.999-99", "000.000.000-00;0; "},
        {"99.999.999/9999-99", "00.000.000/0000-00;0; "},
        {"(99)9999-9999", "(00)0000-0000;0; "},
        {"(99)99999-9999", "(00)00000-0000;0; "},
        {"AXZaxz-9", "CC#ccz-0;0; "},
        {"", ""},
        {"AXCaxc", ""},  // accepts any text at every place: no mask
        {"a", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ConverteMascara(c.Picture), c.Mask) << c.Picture;
}

TEST(FormataMascara, WritesTheCallersPictures) {
    struct TCase {
        const char* Valor;
        const char* Mascara;
        const char* Resultado;
    };
    const TCase cases[] = {
        {"12345678909", "999.999.999-99", "123.456.789-09"},
        {"1234567890", "999.999.999-99", "123.456.789-0 "},  // ten digits: blank in the last place
        {"11222333000181", "99.999.999/9999-99", "11.222.333/0001-81"},
        {"3133334444", "(99)9999-9999", "(31)3333-4444"},
        {"31988887777", "(99)99999-9999", "(31)98888-7777"},
        {"", "999.999.999-99", ""},
        {"   ", "999.999.999-99", "   "},              // blank value: as given, not trimmed
        {" 12 ", "", " 12 "},                          // empty picture
        {" 12 ", "  ", " 12 "},                        // blank picture
        {"12345", "AXax", ""},                         // a picture of letters only: empty text
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormataMascara(c.Valor, c.Mascara), c.Resultado) << c.Valor << " / " << c.Mascara;
}

TEST(SomenteNumeros, KeepsTheDigits) {
    EXPECT_EQ(SomenteNumeros("(31) 3333-4444"), "3133334444");
    EXPECT_EQ(SomenteNumeros("111.444.777-35"), "11144477735");
    EXPECT_EQ(SomenteNumeros("sem dígitos ²³"), "");
    EXPECT_EQ(SomenteNumeros(""), "");
}

TEST(IndiceValor, FindsTheItemByItsValuePart) {
    const std::vector<std::string> estados = {"-- Todos --=", "AC - Acre=AC", "AL - Alagoas=AL", "MG"};
    EXPECT_EQ(IndiceValor(estados, "AC"), 1);
    EXPECT_EQ(IndiceValor(estados, "ac"), -1);  // exact, case-sensitive
    EXPECT_EQ(IndiceValor(estados, ""), 0);     // the item with an empty value part
    EXPECT_EQ(IndiceValor(estados, "MG"), 3);   // an item without "=" is its own value
    EXPECT_EQ(IndiceValor(estados, "Acre"), -1);
    EXPECT_EQ(IndiceValor({"Ativo=1", "Bloqueado=2", "Inativo=0"}, "0"), 2);
    EXPECT_EQ(IndiceValor({"Ativo=1", "Bloqueado=2", "Inativo=0"}, "5"), -1);
    EXPECT_EQ(IndiceValor({"a=b=c"}, "b=c"), 0);  // the part after the first "="
    EXPECT_EQ(IndiceValor({"Ativo=1"}, ""), -1);
    EXPECT_EQ(IndiceValor({}, "1"), -1);
}

}  // namespace
}  // namespace vs
