#pragma once
// The checks of the subscriber editor's save, in their order: name, trade name, CPF/CNPJ
// filled, CPF/CNPJ valid, the municipality code, and then the three telephones. The
// first that fails names its field group (whose class the page sets to the error class),
// its message and the field that takes the focus; nothing is written then.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/validador/Validador.h"

namespace vs {

// A template element around a checked field, with its normal and its error class.
struct TGrupoCampo {
    const char* Id;
    const char* ClasseNormal;
    const char* ClasseErro;
};

inline constexpr TGrupoCampo kGrupoNome{"dvASS_NOME", "form-group col col-xs-12 col-sm-12 col-md-6 col-lg-6",
                                        "form-group has-error col col-xs-12 col-sm-12 col-md-6 col-lg-6"};
inline constexpr TGrupoCampo kGrupoFantasia{"dvASS_FANTASIA", "form-group col col-xs-12 col-sm-12 col-md-6 col-lg-6",
                                            "form-group has-error col col-xs-12 col-sm-12 col-md-6 col-lg-6"};
inline constexpr TGrupoCampo kGrupoCpfCnpj{"dvASS_CPFCNPJ", "form-group", "form-group has-error"};
inline constexpr TGrupoCampo kGrupoMunicipio{"dvMUN_CODIGO", "form-group", "form-group has-error"};
inline constexpr std::array<TGrupoCampo, 3> kGruposTelefone{{
    {"dvASS_TELEFONE1", "form-group col-12 col-md-4", "form-group has-error col-12 col-md-4"},
    {"dvASS_TELEFONE2", "form-group col-12 col-md-4", "form-group has-error col-12 col-md-4"},
    {"dvASS_TELEFONE3", "form-group col-12 col-md-4", "form-group has-error col-12 col-md-4"},
}};

enum class TCampoChecado { Nome, Fantasia, CpfCnpj, Municipio, Telefone1, Telefone2, Telefone3 };

struct TFalhaCadastro {
    TCampoChecado Campo;
    const TGrupoCampo* Grupo;
    const char* Mensagem;
};

// The texts of the checked edits as they reached the server.
struct TCamposChecados {
    std::string Nome;
    std::string Fantasia;
    std::string CpfCnpj;
    std::string CodigoMunicipio;
};

// The first check that fails, or nothing. The CPF/CNPJ goes through `validador`, whose
// IgnorarChar the session set to "./-".
std::optional<TFalhaCadastro> ChecaCadastro(const TCamposChecados& campos, TValidador& validador);

// The telephones' check, after ChecaCadastro: the first of the three texts (Telefone,
// Telefone 2, Telefone 3) that DigitosTelefone refuses.
std::optional<TFalhaCadastro> ChecaTelefones(const std::array<std::string, 3>& telefones);

// A telephone as it is stored: the digits of `texto` alone (blanks, punctuation, a "+"
// and any other character dropped), without a leading country code 55 when that makes
// them longer than the 11 digits of an area code and a number; nothing when they are
// longer still, for the page to refuse rather than cut.
std::optional<std::string> DigitosTelefone(std::string_view texto);

// The document type of a CPF/CNPJ text: a CNPJ when the text, untrimmed and counted in
// characters, is longer than 11; else a CPF. Punctuation counts: a CPF written with its
// dots and hyphen (14 characters) is taken for a CNPJ.
TTipoDocto TipoDocumento(std::string_view cpfcnpj);

// The municipality code in the code edit's text: 0 for an empty (or blank) text, the
// code when the trimmed text is one to seven digits, and -1 for any other text (letters,
// a sign, a decimal point, eight digits).
int CodigoMunicipio(std::string_view texto);

}  // namespace vs
