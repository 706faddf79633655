// The two stored forms of a password and how a typed password is checked against them.

#include "core/Criptografia.h"
#include "core/SenhaUsuario.h"

#include <gtest/gtest.h>

namespace vs {
namespace {

TEST(SenhaUsuarioTest, HashIsSaltedArgon2idOfTheLowerCasedText)
{
    const std::string hash = GeraHashSenha("Segredo123");
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    EXPECT_EQ(hash.find("egredo"), std::string::npos);
    EXPECT_NE(GeraHashSenha("Segredo123"), hash) << "a fresh salt every time";
    EXPECT_TRUE(SenhaConfere(hash, "segredo123"));
    EXPECT_TRUE(SenhaConfere(hash, "SEGREDO123"));
    EXPECT_FALSE(SenhaConfere(hash, "segredo12"));
    EXPECT_FALSE(SenhaConfere(hash, "segredo123 "));
}

TEST(SenhaUsuarioTest, ScrambledFormOfTheLowerCasedTextStillMatches)
{
    const std::string armazenada = Criptografa("admin123");
    EXPECT_TRUE(SenhaConfere(armazenada, "admin123"));
    EXPECT_TRUE(SenhaConfere(armazenada, "ADMIN123"));
    EXPECT_FALSE(SenhaConfere(armazenada, "admin1234"));
    EXPECT_FALSE(SenhaConfere(Criptografa("Admin123"), "Admin123")) << "only lower-cased texts are stored";
}

TEST(SenhaUsuarioTest, OddInputsNeverMatchByAccident)
{
    EXPECT_FALSE(SenhaConfere("", ""));
    EXPECT_FALSE(SenhaConfere("", "x"));
    EXPECT_FALSE(SenhaConfere("$argon2id$lixo", "lixo"));
    const std::string longa(100000, 'a');
    EXPECT_TRUE(SenhaConfere(GeraHashSenha(longa), longa));
    EXPECT_FALSE(SenhaConfere(Criptografa("aa"), longa));
    const std::string acentuada = "çãoÉ'\"\\";
    EXPECT_TRUE(SenhaConfere(GeraHashSenha(acentuada), acentuada));
    EXPECT_FALSE(SenhaConfere(GeraHashSenha(acentuada), "ÇÃOÉ'\"\\")) << "only ASCII letters change case";
}

}  // namespace
}  // namespace vs
