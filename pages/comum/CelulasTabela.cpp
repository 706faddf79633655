#include "pages/comum/CelulasTabela.h"

#include "platform/rtl/Escape.h"

namespace vs {

// The mark-up below is JSON text: \" is a double quote of the mark-up.

std::string TextoCelula(std::string_view texto)
{
    return JsonEscape(HtmlEscape(texto));
}

std::string ChaveCelula(std::string_view chave)
{
    return JsonEscape(HtmlEscape(JsStringEscape(chave, '\'')));
}

std::string CelulaCentralizada(std::string_view conteudo)
{
    std::string celula = R"(<div align=\"center\">)";
    celula += conteudo;
    celula += "</div>";
    return celula;
}

std::string CelulaAcoes(std::string_view botoes)
{
    std::string celula = R"(<div align=\"center\" style=\"width:80px\">)";
    celula += R"(<div class=\"form-button-action\">)";
    celula += botoes;
    celula += "</div>";
    celula += "</div>";
    return celula;
}

std::string BotaoEditar(std::string_view chave)
{
    std::string botao = R"(<button type=\"button\" data-toggle=\"tooltip\" title=\"Editar\" )"
                        R"(class=\"btn btn-link btn-primary btn-lg\" data-original-title=\"Editar\" )"
                        R"(onclick=\"SetaCrud('E',')";
    botao += ChaveCelula(chave);
    botao += R"(');\">)";
    botao += R"(<i class=\"fas fa-edit\"></i>)";
    botao += "</button>";
    return botao;
}

}  // namespace vs
