#pragma once
// The reversible text scrambler whose scrambled form the user table (ID, e-mail and
// password) and the settings file's database password hold. No key: the text is
// reversed and each 16-bit code unit shifted by one, up or down by position; each
// shifted value keeps its low byte only and becomes a character the way a one-byte
// UTF-8 text decodes (0-127 itself, 128-255 U+FFFD). The stored forms depend on every
// step, so both routines must stay exactly as they are.
//
// Texts of characters with codes 1 to 126 survive Descriptografa(Criptografa(t));
// other characters may not (accented letters become U+FFFD). The result has as many
// UTF-16 code units as the argument. Texts are UTF-8 in and out.

#include <string>
#include <string_view>

namespace vs {

std::string Criptografa(std::string_view Texto);
std::string Descriptografa(std::string_view Texto);

}  // namespace vs
