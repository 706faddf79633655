/*
 * Text helpers for the pages: turning a picture into an edit mask and writing a value through it
 * with FormatMaskText, repeating text, keeping digits, and finding a combo item by its value.
 * ConverteMascara feeds FormataMascara, and RepeteTexto serves its test for an all-'C' mask.
 */
#include "core/Formatacao.h"

#include "platform/rtl/MaskUtils.h"
#include "platform/rtl/Text.h"

namespace vs {

std::string RepeteTexto(std::string_view Texto, std::uint8_t Tamanho) {
    const std::u32string texto = Utf8ToUtf32(Texto);
    if (texto.empty()) return {};
    std::u32string result;
    while (result.size() < Tamanho) result += texto;
    result.resize(Tamanho);
    return Utf32ToUtf8(result);
}

std::string ConverteMascara(std::string_view Mascara) {
    if (Mascara.empty()) return {};
    const std::u32string picture = Utf8ToUtf32(Mascara);
    std::u32string mask;
    for (char32_t c : picture) {
        switch (c) {
            case U'9': mask += U'0'; break;
            case U'A':
            case U'X': mask += U'C'; break;
            case U'Z': mask += U'#'; break;
            case U'a':
            case U'x': mask += U'c'; break;
            default: mask += c;
        }
    }
    const std::string converted = Utf32ToUtf8(mask);
    // The picture's length is a byte for RepeteTexto, as the picture format has it.
    const auto length = static_cast<std::uint8_t>(picture.size() % 256);
    // A picture of only A, X, a, x becomes C's and c's, and upper-cased it equals that many C's,
    // so no mask is given. The length wraps at 256, so a longer picture never matches.
    if (UpperCase(converted) == RepeteTexto("C", length)) return {};
    return converted + ";0; ";
}

std::string FormataMascara(std::string_view Valor, std::string_view Mascara) {
    if (Trim(Valor).empty() || Trim(Mascara).empty()) return std::string(Valor);
    return FormatMaskText(ConverteMascara(Mascara), Valor);
}

std::string SomenteNumeros(std::string_view Texto) {
    std::string digits;
    for (char c : Texto)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

int IndiceValor(const std::vector<std::string>& items, std::string_view Valor) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string_view item = items[i];
        const auto equals = item.find('=');
        // An item with no '=' is compared whole; with several, the value starts after the first
        // one.
        const std::string_view value = equals == std::string_view::npos ? item : item.substr(equals + 1);
        if (value == Valor) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace vs
