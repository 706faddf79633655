/*
 * Builds and reads the text keys of the listing rows: a kind word ("ICMS", "PIS" or "GTIN") and
 * then the row's parts, each after a ";". The AcrescentaChave functions append a whole key to a
 * string, MontaChave returns one as a new string, and LeChaveLinha splits a key back into its
 * struct, or std::monostate when the kind, the part count or an integer part does not read.
 */
#include "pages/Base_NCM_Ed/ChavesNCM.h"

#include <vector>

#include "platform/rtl/Numbers.h"
#include "platform/rtl/Text.h"

namespace vs {
namespace {

// The parts of a key after its kind word, each after a ";".
void Acrescenta(std::string& out, std::string_view parte)
{
    (out += ';') += parte;
}

void Acrescenta(std::string& out, std::int32_t parte)
{
    out += ';';
    AppendInteger(out, parte);
}

// Reads every integer part; false as soon as one is not an integer.
bool LeInteiros(const std::vector<std::string>& partes,
                std::initializer_list<std::pair<std::size_t, std::int32_t*>> alvos)
{
    // Targets are written in order, so an earlier one may already be set when a later part fails;
    // the caller then drops the whole key. Callers check the part count first, so every index is
    // in range.
    for (const auto& [indice, alvo] : alvos)
        if (!TryStrToInt(partes[indice], *alvo))
            return false;
    return true;
}

}  // namespace

void AcrescentaChaveICMS(std::string& out, std::string_view ncm, std::int32_t tipoOperacao, std::string_view uf,
                         std::int32_t regime, std::int32_t tipoTransacao, std::int32_t origem)
{
    out += "ICMS";
    Acrescenta(out, ncm);
    Acrescenta(out, tipoOperacao);
    Acrescenta(out, uf);
    Acrescenta(out, regime);
    Acrescenta(out, tipoTransacao);
    Acrescenta(out, origem);
}

void AcrescentaChavePIS(std::string& out, std::string_view ncm, std::int32_t tipoOperacao, std::int32_t regime,
                        std::int32_t tipoTransacao)
{
    out += "PIS";
    Acrescenta(out, ncm);
    Acrescenta(out, tipoOperacao);
    Acrescenta(out, regime);
    Acrescenta(out, tipoTransacao);
}

void AcrescentaChaveGTIN(std::string& out, std::string_view ncm, std::string_view gtin)
{
    out += "GTIN";
    Acrescenta(out, ncm);
    Acrescenta(out, gtin);
}

std::string MontaChave(const TChaveICMS& chave)
{
    std::string texto;
    AcrescentaChaveICMS(texto, chave.NCM, chave.TipoOperacao, chave.UF, chave.Regime, chave.TipoTransacao,
                        chave.Origem);
    return texto;
}

std::string MontaChave(const TChavePIS& chave)
{
    std::string texto;
    AcrescentaChavePIS(texto, chave.NCM, chave.TipoOperacao, chave.Regime, chave.TipoTransacao);
    return texto;
}

std::string MontaChave(const TChaveGTIN& chave)
{
    std::string texto;
    AcrescentaChaveGTIN(texto, chave.NCM, chave.GTIN);
    return texto;
}

TChaveLinha LeChaveLinha(std::string_view texto)
{
    const std::vector<std::string> partes = SplitString(texto, ";");
    const std::string& tipo = partes.front();
    // For example, "PIS;0101;1;2;3" splits into 5 parts and reads as TChavePIS{"0101", 1, 2, 3};
    // "PIS;0101;x;2;3" gives monostate.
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
        // A GTIN key has no integer parts, so any three parts read.
        return TChaveGTIN{partes[1], partes[2]};
    }
    return std::monostate{};
}

bool CodigoCabeNaChave(std::string_view codigo)
{
    // A ";" in the code would add parts to every key built from it, so LeChaveLinha would find the
    // wrong count and drop the key.
    return codigo.find_first_of(";|") == std::string_view::npos;
}

}  // namespace vs
