/*
 * Checks CPF and CNPJ numbers by their two modulo-11 check digits. TValidador::Validar first
 * removes the IgnorarChar characters and checks length and digits, then runs the shared digit
 * check. It leaves the reason for a failure in MsgErro_.
 */
#include "platform/validador/Validador.h"

#include <algorithm>

namespace vs {
namespace {

bool SoDigitos(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool DigitosIguais(const std::string& digitos) {
    return std::all_of(digitos.begin(), digitos.end(), [&](char c) { return c == digitos.front(); });
}

// Check digit (modulo 11) of the first `count` digits, weighted from the right by
// 2, 3, ... up to `maxWeight` and then again from 2.
int DigitoVerificador(const std::string& digitos, std::size_t count, int maxWeight) {
    // Weights restart at 2 after maxWeight. CPF uses 11, which covers its nine or ten digits
    // without a restart; CNPJ uses 9, giving 2 to 9 and then 2 again. Example: a sum of 162 leaves
    // a rest of 8 and gives 3; a rest of 0 or 1 gives 0.
    int sum = 0;
    int weight = 2;
    for (std::size_t i = count; i-- > 0;) {
        sum += (digitos[i] - '0') * weight;
        weight = weight == maxWeight ? 2 : weight + 1;
    }
    const int rest = sum % 11;
    return rest < 2 ? 0 : 11 - rest;
}

bool DigitosConferem(const std::string& digitos, std::size_t length, int maxWeight) {
    // A number made of one repeated digit is refused before any sum, because its check digits
    // would pass.
    if (digitos.size() != length || !SoDigitos(digitos) || DigitosIguais(digitos)) return false;
    // The first check digit is computed over the digits before it, and the second over those plus
    // the first check digit.
    return DigitoVerificador(digitos, length - 2, maxWeight) == digitos[length - 2] - '0' &&
           DigitoVerificador(digitos, length - 1, maxWeight) == digitos[length - 1] - '0';
}

}  // namespace

bool CPFValido(const std::string& digitos) { return DigitosConferem(digitos, 11, 11); }
bool CNPJValido(const std::string& digitos) { return DigitosConferem(digitos, 14, 9); }

bool TValidador::Validar() {
    std::string documento;
    for (char c : Documento)
        if (IgnorarChar.find(c) == std::string::npos) documento += c;

    // Any type other than docCPF is checked as a CNPJ.
    const bool cpf = TipoDocto == TTipoDocto::docCPF;
    const std::size_t length = cpf ? 11 : 14;
    const char* nome = cpf ? "CPF" : "CNPJ";
    // Cleared on each call, so a message from an earlier document never survives a valid one.
    MsgErro_.clear();
    // A wrong length, or any non-digit left after removal, gives the "deve ter N dígitos" message;
    // for example, 12 digits as a CPF give "CPF deve ter 11 dígitos". Only a well-formed number
    // reaches the check-digit test.
    if (documento.size() != length || !SoDigitos(documento))
        MsgErro_ = std::string(nome) + " deve ter " + std::to_string(length) + " dígitos";
    else if (!(cpf ? CPFValido(documento) : CNPJValido(documento)))
        MsgErro_ = std::string(nome) + " inválido";
    return MsgErro_.empty();
}

}  // namespace vs
