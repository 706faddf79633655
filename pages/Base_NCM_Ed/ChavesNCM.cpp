#include "pages/Base_NCM_Ed/ChavesNCM.h"

#include <vector>

#include "platform/rtl/Numbers.h"
#include "platform/rtl/Text.h"

namespace vs {
namespace {

std::string Junta(const std::vector<std::string>& partes)
{
    return JoinStrings(partes, ";");
}

// Reads every integer part; false as soon as one is not an integer.
bool LeInteiros(const std::vector<std::string>& partes,
                std::initializer_list<std::pair<std::size_t, std::int32_t*>> alvos)
{
    for (const auto& [indice, alvo] : alvos)
        if (!TryStrToInt(partes[indice], *alvo))
            return false;
    return true;
}

}  // namespace

std::string MontaChave(const TChaveICMS& chave)
{
    return Junta({"ICMS", chave.NCM, std::to_string(chave.TipoOperacao), chave.UF, std::to_string(chave.Regime),
                  std::to_string(chave.TipoTransacao), std::to_string(chave.Origem)});
}

std::string MontaChave(const TChavePIS& chave)
{
    return Junta({"PIS", chave.NCM, std::to_string(chave.TipoOperacao), std::to_string(chave.Regime),
                  std::to_string(chave.TipoTransacao)});
}

std::string MontaChave(const TChaveGTIN& chave)
{
    return Junta({"GTIN", chave.NCM, chave.GTIN});
}

TChaveLinha LeChaveLinha(std::string_view texto)
{
    const std::vector<std::string> partes = SplitString(texto, ";");
    const std::string& tipo = partes.front();
    if (tipo == "ICMS" && partes.size() == 7) {
        TChaveICMS chave{partes[1], 0, partes[3], 0, 0, 0};
        if (LeInteiros(partes,
                       {{2, &chave.TipoOperacao}, {4, &chave.Regime}, {5, &chave.TipoTransacao}, {6, &chave.Origem}}))
            return chave;
    } else if (tipo == "PIS" && partes.size() == 5) {
        TChavePIS chave{partes[1], 0, 0, 0};
        if (LeInteiros(partes, {{2, &chave.TipoOperacao}, {3, &chave.Regime}, {4, &chave.TipoTransacao}}))
            return chave;
    } else if (tipo == "GTIN" && partes.size() == 3) {
        return TChaveGTIN{partes[1], partes[2]};
    }
    return std::monostate{};
}

bool CodigoCabeNaChave(std::string_view codigo)
{
    return codigo.find_first_of(";|") == std::string_view::npos;
}

}  // namespace vs
