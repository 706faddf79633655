// The listings' row keys: written from the key columns and read back strictly.

#include "pages/Base_NCM_Ed/ChavesNCM.h"

#include <gtest/gtest.h>

namespace vs {
namespace {

TEST(ChavesNCM, KeysRoundTripWithTextsAsStored)
{
    const TChaveICMS icms{"22030000", 1, "SP", 3, 2, 0};
    EXPECT_EQ(MontaChave(icms), "ICMS;22030000;1;SP;3;2;0");
    const TChaveLinha linha = LeChaveLinha(MontaChave(icms));
    const auto* lida = std::get_if<TChaveICMS>(&linha);
    ASSERT_NE(lida, nullptr);
    EXPECT_EQ(lida->NCM, "22030000");
    EXPECT_EQ(lida->UF, "SP");
    EXPECT_EQ(lida->Origem, 0);

    EXPECT_EQ(MontaChave(TChavePIS{"84713012", 0, 1, 3}), "PIS;84713012;0;1;3");
    const TChaveLinha pis = LeChaveLinha("PIS;84713012;0;1;3");
    ASSERT_TRUE(std::holds_alternative<TChavePIS>(pis));
    EXPECT_EQ(std::get<TChavePIS>(pis).TipoTransacao, 3);

    // Barcodes stay texts: leading zeros and 14 digits come back unchanged.
    for (const std::string codigo : {"00012345678905", "78900080", "17891000100032"}) {
        const TChaveLinha gtin = LeChaveLinha(MontaChave(TChaveGTIN{"22030000", codigo}));
        ASSERT_TRUE(std::holds_alternative<TChaveGTIN>(gtin)) << codigo;
        EXPECT_EQ(std::get<TChaveGTIN>(gtin).GTIN, codigo);
    }
}

TEST(ChavesNCM, AKeyThatDoesNotReadNamesNoRow)
{
    for (const char* chave : {
             "",                                // no kind
             "22030000",                        // the NCM list's key
             "22030000;NCM",                    // a notification's key
             "icms;22030000;1;SP;3;2;0",        // kinds compare exactly
             "ICMS;22030000;1;SP;3;2",          // a part missing
             "ICMS;22030000;1;SP;3;2;0;9",      // a part left over
             "ICMS;22030000;x;SP;3;2;0",        // not an integer
             "ICMS;22030000;1;SP;3;2;0.5",      //
             "ICMS;22030000;1;SP;3;2;99999999999",  // out of range
             "PIS;22030000;1;3",                //
             "PIS;22030000;1;3;2;",             // an empty part left over
             "PIS;22030000;1;;2",               // an empty integer
             "GTIN;22030000",                   //
             "GTIN;22030000;7891000100011;x",   //
             " GTIN;22030000;7891000100011",    // blanks are characters
         }) {
        EXPECT_TRUE(std::holds_alternative<std::monostate>(LeChaveLinha(chave))) << chave;
    }
}

TEST(ChavesNCM, ACodeFitsTheKeyUnlessItHoldsASeparator)
{
    // Every other character comes back whole from a key.
    for (const std::string codigo : {"04061010", "0406.10-1", " 22 ", "A'B\"<&\\", "ÁGUA", ""}) {
        EXPECT_TRUE(CodigoCabeNaChave(codigo)) << codigo;
        const TChaveLinha linha = LeChaveLinha(MontaChave(TChaveGTIN{codigo, "78900080"}));
        ASSERT_TRUE(std::holds_alternative<TChaveGTIN>(linha)) << codigo;
        EXPECT_EQ(std::get<TChaveGTIN>(linha).NCM, codigo);
    }
    for (const char* codigo : {"0406;1010", ";", "0406|1010", "|", "04|06;10"})
        EXPECT_FALSE(CodigoCabeNaChave(codigo)) << codigo;
}

}  // namespace
}  // namespace vs
