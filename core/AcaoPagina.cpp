/*
 * Splits page-action texts on "|" and sorts them into the kinds the pages act on, and reads the
 * account pick of the sign-in chooser.
 */
#include "core/AcaoPagina.h"

#include "platform/rtl/Text.h"

#include <vector>

namespace vs {

TAcaoPagina LeAcaoPagina(std::string_view texto)
{
    const std::vector<std::string> partes = SplitString(texto, "|");
    const std::string& palavra = partes.front();
    TAcaoPagina acao;

    if (palavra == "Menu") {
        acao.Pagina = partes.size() < 2 ? std::string() : Trim(partes[1]);
        acao.Tipo = acao.Pagina.empty() ? TAcaoPagina::TTipo::Incompleta : TAcaoPagina::TTipo::Menu;
    } else if (palavra == "CRUD" || palavra == "LiberaAcesso") {
        // "CRUD|A" has two parts and is incomplete; parts after the key are ignored.
        if (partes.size() < 3) {
            acao.Tipo = TAcaoPagina::TTipo::Incompleta;
            return acao;
        }
        acao.Tipo = (palavra == "CRUD") ? TAcaoPagina::TTipo::CRUD : TAcaoPagina::TTipo::LiberaAcesso;
        acao.Letra = partes[1];
        acao.Chave = partes[2];
    }
    return acao;
}

std::optional<std::string> LeEscolhaConta(std::string_view texto)
{
    const std::vector<std::string> partes = SplitString(texto, "|");
    // "x|H|42" gives "42"; "x|H" and "x|C|42" give nothing.
    if (partes.size() < 3 || partes[1] != "H")
        return std::nullopt;
    return partes[2];
}

}  // namespace vs
