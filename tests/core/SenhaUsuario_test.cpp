// The two stored forms of a password and how a typed password is checked against them.

#include "core/Criptografia.h"
#include "core/SenhaUsuario.h"

#include <gtest/gtest.h>

#include <utility>

namespace vs {
namespace {

// Each check goes through a TVezDeVerificacao made for one fixed address, then its Confere
// compares the stored form with the typed text.
bool SenhaConfere(std::string_view armazenada, std::string_view senha)
{
    return TVezDeVerificacao("192.0.2.1").Confere(armazenada, senha);
}

TEST(SenhaUsuarioTest, HashIsSaltedArgon2idOfTheLowerCasedText)
{
    const std::string hash = GeraHashSenha("Segredo123");
    // rfind starting at position 0 can only match at the very start, so a result of 0 means the
    // hash begins with "$argon2id$".
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    // "egredo" is the same in either case of the password, so not finding it shows the plain text
    // is not kept in the hash.
    EXPECT_EQ(hash.find("egredo"), std::string::npos);
    EXPECT_NE(GeraHashSenha("Segredo123"), hash) << "a fresh salt every time";
    EXPECT_TRUE(SenhaConfere(hash, "segredo123"));
    EXPECT_TRUE(SenhaConfere(hash, "SEGREDO123"));
    EXPECT_FALSE(SenhaConfere(hash, "segredo12"));
    // A trailing space makes a different password: the typed text is not trimmed.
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
    // Only the prefix, with nothing valid after it, gives a mismatch.
    EXPECT_FALSE(SenhaConfere("$argon2id$lixo", "lixo"));
    const std::string longa(100000, 'a');
    EXPECT_TRUE(SenhaConfere(GeraHashSenha(longa), longa));
    EXPECT_FALSE(SenhaConfere(Criptografa("aa"), longa));
    const std::string acentuada = "çãoÉ'\"\\";
    EXPECT_TRUE(SenhaConfere(GeraHashSenha(acentuada), acentuada));
    EXPECT_FALSE(SenhaConfere(GeraHashSenha(acentuada), "ÇÃOÉ'\"\\")) << "only ASCII letters change case";
}

TEST(SenhaUsuarioTest, AHashCostlierThanTheInteractiveLimitsIsNeverChecked)
{
    const std::string hash = GeraHashSenha("segredo");
    EXPECT_FALSE(HashAcimaDoLimite(hash));
    EXPECT_FALSE(HashAcimaDoLimite(Criptografa("segredo")));
    // Each pair raises one cost in the fresh hash, memory (m=65536 becomes m=262144) or passes
    // (t=2 becomes t=3), so it goes past the limit.
    for (const auto& [de, para] : {std::pair<std::string, std::string>{"m=65536", "m=262144"}, {",t=2,", ",t=3,"}}) {
        std::string custosa = hash;
        custosa.replace(custosa.find(de), de.size(), para);
        EXPECT_TRUE(HashAcimaDoLimite(custosa)) << custosa;
        // Even the right password is refused once the hash costs too much.
        EXPECT_FALSE(SenhaConfere(custosa, "segredo")) << custosa;
    }
}

}  // namespace
}  // namespace vs
