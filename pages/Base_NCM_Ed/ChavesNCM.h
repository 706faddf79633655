#pragma once
// The row keys of the NCM editor's three listings: the kind word followed by the key
// columns of the row's table, joined by ";" with nothing around them. Integers are
// written in decimal; texts as stored.
//
//   ICMS;<NCM_CODIGO>;<TIC_TIPOOPERACAO>;<TIC_UF>;<TIC_REGIME>;<TIC_TIPOTRANSACAO>;<TIC_ORIGEM>
//   PIS;<NCM_CODIGO>;<TPC_TIPOOPERACAO>;<TPC_REGIME>;<TPC_TIPOTRANSACAO>
//   GTIN;<NCM_CODIGO>;<GTI_CODIGO>
//
// A listing writes a key into its row's edit and delete buttons; the page reads it back
// from the action that the button sends. Reading is strict: a key of another kind, with
// a part missing or left over, or with an integer part that is not an integer, names no
// row, and the page then does nothing with it.
//
// The NCM code travels in every key, and the key in the action string ("CRUD|E|<key>"),
// so a code holding ";" or "|" would come back cut: such a code is never filed.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace vs {

struct TChaveICMS {
    std::string NCM;
    std::int32_t TipoOperacao = 0;
    std::string UF;
    std::int32_t Regime = 0;
    std::int32_t TipoTransacao = 0;
    std::int32_t Origem = 0;

    bool operator==(const TChaveICMS&) const = default;
};

struct TChavePIS {
    std::string NCM;
    std::int32_t TipoOperacao = 0;
    std::int32_t Regime = 0;
    std::int32_t TipoTransacao = 0;

    bool operator==(const TChavePIS&) const = default;
};

struct TChaveGTIN {
    std::string NCM;
    std::string GTIN;

    bool operator==(const TChaveGTIN&) const = default;
};

// Nothing (std::monostate) when the key names no row of the three kinds.
using TChaveLinha = std::variant<std::monostate, TChaveICMS, TChavePIS, TChaveGTIN>;

std::string MontaChave(const TChaveICMS& chave);
std::string MontaChave(const TChavePIS& chave);
std::string MontaChave(const TChaveGTIN& chave);

// The same keys from their parts, appended to `out`: a listing writes one per row
// without copying the parts.
void AcrescentaChaveICMS(std::string& out, std::string_view ncm, std::int32_t tipoOperacao, std::string_view uf,
                         std::int32_t regime, std::int32_t tipoTransacao, std::int32_t origem);
void AcrescentaChavePIS(std::string& out, std::string_view ncm, std::int32_t tipoOperacao, std::int32_t regime,
                        std::int32_t tipoTransacao);
void AcrescentaChaveGTIN(std::string& out, std::string_view ncm, std::string_view gtin);

TChaveLinha LeChaveLinha(std::string_view chave);

// Whether an NCM code comes back whole from a row key sent through the action string:
// it holds neither ";" nor "|".
bool CodigoCabeNaChave(std::string_view codigo);

}  // namespace vs
