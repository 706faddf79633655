/*
 * Checks the subscriber editor's fields in save order and reduces the numbers they carry to the
 * form they are stored in. ChecaCadastro runs the required-text checks, hands the CPF/CNPJ to the
 * caller's validator with the type TipoDocumento picks, and then tests the municipality code
 * through CodigoMunicipio. ChecaTelefones then runs each phone through DigitosTelefone. Each
 * function stops at its first failure and returns it.
 */
#include "pages/Assinantes_Ed/ChecagensAssinante.h"

#include <algorithm>

#include "core/Formatacao.h"
#include "platform/rtl/Text.h"

namespace vs {

namespace {

constexpr std::size_t kDigitosMunicipio = 7;
constexpr std::size_t kDigitosTelefone = 11;
constexpr std::string_view kCodigoDoPais = "55";

}  // namespace

TTipoDocto TipoDocumento(std::string_view cpfcnpj)
{
    // The text is counted in UTF-16 units after conversion, so a multibyte character counts once;
    // 12 characters or more give a CNPJ.
    return Utf8ToUtf16(cpfcnpj).size() > 11 ? TTipoDocto::docCNPJ : TTipoDocto::docCPF;
}

int CodigoMunicipio(std::string_view texto)
{
    const std::string codigo = Trim(texto);
    if (codigo.empty())
        return 0;
    // Only ASCII digits pass, so "12a" or "-5" give -1. At most seven digits keeps the value
    // within int for std::stoi: "1234567" gives 1234567, and "12345678" gives -1.
    const bool digitos = std::all_of(codigo.begin(), codigo.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digitos || codigo.size() > kDigitosMunicipio)
        return -1;
    return std::stoi(codigo);
}

std::optional<TFalhaCadastro> ChecaCadastro(const TCamposChecados& campos, TValidador& validador)
{
    if (Trim(campos.Nome).empty())
        return TFalhaCadastro{TCampoChecado::Nome, &kGrupoNome, "Informe o Nome/Razão Social para o cadastro"};
    if (Trim(campos.Fantasia).empty())
        return TFalhaCadastro{TCampoChecado::Fantasia, &kGrupoFantasia, "Informe o Apelido/Fantasia para o cadastro"};
    if (Trim(campos.CpfCnpj).empty())
        return TFalhaCadastro{TCampoChecado::CpfCnpj, &kGrupoCpfCnpj, "Informe o CPF/CNPJ para o cadastro"};
    // The type and the document are set before Validar, which reads them; the type comes from the
    // untrimmed text.
    validador.TipoDocto = TipoDocumento(campos.CpfCnpj);
    validador.Documento = campos.CpfCnpj;
    if (!validador.Validar())
        return TFalhaCadastro{TCampoChecado::CpfCnpj, &kGrupoCpfCnpj, "CPF/CNPJ informado é inválido"};
    // Only a negative result fails, so the 0 of an empty field passes.
    if (CodigoMunicipio(campos.CodigoMunicipio) < 0)
        return TFalhaCadastro{TCampoChecado::Municipio, &kGrupoMunicipio,
                              "Código de município inválido: informe até 7 dígitos"};
    return std::nullopt;
}

std::optional<TFalhaCadastro> ChecaTelefones(const std::array<std::string, 3>& telefones)
{
    static constexpr TCampoChecado kCampos[] = {TCampoChecado::Telefone1, TCampoChecado::Telefone2,
                                                TCampoChecado::Telefone3};
    static constexpr const char* kMensagens[] = {
        "Telefone informado tem dígitos demais: informe o DDD e o número, até 11 dígitos",
        "Telefone 2 informado tem dígitos demais: informe o DDD e o número, até 11 dígitos",
        "Telefone 3 informado tem dígitos demais: informe o DDD e o número, até 11 dígitos"};
    // Index i picks the same phone's field, group and message, so the three arrays must keep one
    // order. An empty phone gives no digits and passes.
    for (std::size_t i = 0; i < telefones.size(); ++i)
        if (!DigitosTelefone(telefones[i]))
            return TFalhaCadastro{kCampos[i], &kGruposTelefone[i], kMensagens[i]};
    return std::nullopt;
}

std::optional<std::string> DigitosTelefone(std::string_view texto)
{
    std::string digitos = SomenteNumeros(texto);
    // "+55 (11) 91234-5678" gives 13 digits starting with 55 and is cut to 11. An 11-digit text
    // starting with 55 keeps all its digits, being read as an area code and a number.
    if (digitos.size() > kDigitosTelefone && std::string_view(digitos).starts_with(kCodigoDoPais))
        digitos.erase(0, kCodigoDoPais.size());
    if (digitos.size() > kDigitosTelefone)
        return std::nullopt;
    return digitos;
}

}  // namespace vs
