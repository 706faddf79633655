#pragma once
// Small text and value routines for the pages: document and telephone pictures,
// digits only, repeated text, and the combo-box item holding a stored value.
// None of them keeps state or raises an error of its own.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vs {

// `Texto` repeated and cut to `Tamanho` characters: ("ab", 3) gives "aba".
std::string RepeteTexto(std::string_view Texto, std::uint8_t Tamanho);

// A picture ("999.999.999-99", "(99)9999-9999"...) as an edit mask for FormatMaskText:
// 9 -> 0, A X -> C, Z -> #, a x -> c, any other character a literal, ";0; " appended.
// A picture of A, X, a, x (C, c) only accepts anything and gives an empty mask.
std::string ConverteMascara(std::string_view Mascara);

// `Valor` written through the picture `Mascara`; a blank value or picture gives `Valor`
// as it is. Eleven digits with "999.999.999-99" give "123.456.789-09".
std::string FormataMascara(std::string_view Valor, std::string_view Mascara);

// The digits 0-9 of `Texto`, in their order.
std::string SomenteNumeros(std::string_view Texto);

// Index of the first item "caption=value" whose value part (the whole item when it has
// no "=") equals `Valor` exactly; -1 when none does.
int IndiceValor(const std::vector<std::string>& items, std::string_view Valor);

}  // namespace vs
