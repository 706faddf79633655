#pragma once
// Reading and writing one row of ASSINANTES for the subscriber editor: the statement
// that loads the record with its municipality's name and state, and the INSERT and the
// UPDATE of the save, written one line per SQL line with every value bound.

#include <cstdint>
#include <string>

#include "platform/db/ZQuery.h"
#include "platform/rtl/DateTime.h"

namespace vs {

// The values the save writes, already as they are stored (trimmed, digits only where the
// column holds digits, status and municipality defaulted).
struct TDadosAssinante {
    std::int32_t Codigo = 0;
    std::string Nome;
    std::string Fantasia;
    std::string CpfCnpj;
    std::string RgIe;
    std::string Im;
    std::string Endereco;
    std::string Numero;
    std::string Complemento;
    std::string Bairro;
    std::string Cep;
    std::int32_t Municipio = 0;
    std::string Telefone1;
    std::string Telefone2;
    std::string Telefone3;
    std::string Email;
    std::string Skype;
    std::string Site;
    std::int32_t Status = 1;
    std::string Observacoes;
    std::string ChaveApi;
};

// Opens `query` on the subscriber `codigo` (no row when there is none).
void AbreAssinante(TZQuery& query, std::int32_t codigo);

// One INSERT of a new subscriber, both stamps `agora`. Raises on any failure.
void InsereAssinante(TZQuery& query, const TDadosAssinante& dados, const TDateTime& agora);

// One UPDATE of the subscriber `dados.Codigo`, its last-change stamp `agora` (the key and
// the creation stamp stay). The rows it changed; raises on any failure.
std::int64_t AlteraAssinante(TZQuery& query, const TDadosAssinante& dados, const TDateTime& agora);

// Opens `query` on the name and state of the municipality `codigo`.
void AbreMunicipio(TZQuery& query, std::int32_t codigo);

}  // namespace vs
