#include "core/Criptografia.h"

#include "platform/rtl/Text.h"

namespace vs {
namespace {

// The byte as a one-byte UTF-8 text decodes: itself below 128, else U+FFFD.
char16_t ByteAsCharacter(unsigned byte) {
    return byte < 0x80 ? static_cast<char16_t>(byte) : static_cast<char16_t>(kReplacementChar);
}

// Reverses the text, then shifts the code unit at each position i (from 1) by
// `evenShift` where i is even and by `oddShift` where it is odd, keeping the low byte.
std::string Embaralha(std::string_view Texto, int evenShift, int oddShift) {
    const std::u16string units = Utf8ToUtf16(Texto);
    std::u16string result;
    result.reserve(units.size());
    std::size_t position = 1;
    for (auto unit = units.rbegin(); unit != units.rend(); ++unit, ++position) {
        const int shift = position % 2 == 0 ? evenShift : oddShift;
        const unsigned byte = static_cast<unsigned>(*unit + shift) & 0xFFu;
        result += ByteAsCharacter(byte);
    }
    return Utf16ToUtf8(result);
}

}  // namespace

std::string Criptografa(std::string_view Texto) { return Embaralha(Texto, +1, -1); }

std::string Descriptografa(std::string_view Texto) {
    const bool oddLength = Utf8ToUtf16(Texto).size() % 2 == 1;
    return oddLength ? Embaralha(Texto, -1, +1) : Embaralha(Texto, +1, -1);
}

}  // namespace vs
