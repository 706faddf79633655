#pragma once
// Check of Brazilian document numbers: CPF (11 digits) and CNPJ (14 digits), each
// ending with two check digits (modulo 11). Set the document and its type, then call
// Validar(). The characters of IgnorarChar are removed from the document before the
// check (the user session ignores "./-", so a number may come with or without its
// punctuation); any other character that is not a digit makes the document invalid.
// A number of one repeated digit (000.000.000-00, 11111111111111 ...) is invalid
// although its check digits hold.

#include <string>

namespace vs {

enum class TTipoDocto { docCPF, docCNPJ };

class TValidador {
public:
    std::string IgnorarChar;   // characters removed before the check (ASCII)
    std::string Documento;
    TTipoDocto TipoDocto = TTipoDocto::docCPF;

    // True when the document is valid for its type; otherwise false, with MsgErro
    // saying why ("CPF inválido", "CNPJ inválido", ...). MsgErro is empty after a
    // valid document.
    bool Validar();
    const std::string& MsgErro() const { return MsgErro_; }

private:
    std::string MsgErro_;
};

// The check itself, for callers that hold only the digits.
bool CPFValido(const std::string& digitos);
bool CNPJValido(const std::string& digitos);

}  // namespace vs
