/*
 * Builds the HTML fragments of table cells. Texts are HTML-escaped, and the wrappers insert
 * already-built HTML unchanged. The row buttons and links put their letter and key into a
 * single-quoted SetaCrud call, escaped for the script string and then for the HTML around it.
 */
#include "pages/comum/CelulasTabela.h"

#include "platform/rtl/Escape.h"

namespace vs {
namespace {

// A text of a script string quoted with ' inside an onclick attribute.
std::string StringDeOnclick(std::string_view texto)
{
    // The script escape goes inside the HTML escape because the browser decodes the attribute
    // first and only then runs the script.
    return HtmlEscape(JsStringEscape(texto, '\''));
}

// The row buttons of the actions cell: a tooltip button that sends the action letter
// and the row's key through SetaCrud.
std::string BotaoCrud(std::string_view titulo, std::string_view classes, std::string_view letra,
                      std::string_view chave, std::string_view icone)
{
    // The title, classes and icon are inserted unescaped. They come only from the fixed strings of
    // BotaoEditar and BotaoExcluir.
    std::string botao = R"(<button type="button" data-toggle="tooltip" title=")";
    botao += titulo;
    botao += R"(" class=")";
    botao += classes;
    botao += R"(" data-original-title=")";
    botao += titulo;
    botao += R"(" onclick="SetaCrud(')";
    botao += StringDeOnclick(letra);
    botao += "','";
    botao += StringDeOnclick(chave);
    botao += R"(');"><i class=")";
    botao += icone;
    botao += R"("></i></button>)";
    return botao;
}

}  // namespace

std::string TextoCelula(std::string_view texto)
{
    return HtmlEscape(texto);
}

std::string CelulaCentralizada(std::string_view conteudo)
{
    std::string celula = R"(<div align="center">)";
    celula += conteudo;
    celula += "</div>";
    return celula;
}

std::string CelulaAcoes(std::string_view botoes)
{
    std::string celula = R"(<div align="center" style="width:80px"><div class="form-button-action">)";
    celula += botoes;
    celula += "</div></div>";
    return celula;
}

std::string CelulaLink(std::string_view letra, std::string_view chave, std::string_view conteudo)
{
    std::string celula = R"(<a href="javascript:SetaCrud(')";
    // The call sits in a javascript: href rather than an onclick, so it uses the address variant
    // of the script escape, still wrapped in the HTML escape.
    celula += HtmlEscape(JsAddressStringEscape(letra, '\''));
    celula += "','";
    celula += HtmlEscape(JsAddressStringEscape(chave, '\''));
    celula += R"(');">)";
    celula += conteudo;
    return celula;
}

std::string Badge(std::string_view tipo, std::string_view texto)
{
    // The type goes into a class name and the text into element content, both escaped. For
    // example, ("success", "Ativo") gives a span of class badge badge-success around Ativo.
    return CelulaCentralizada(R"(<span class="badge badge-)" + HtmlEscape(tipo) + R"(">)" + HtmlEscape(texto) +
                              "</span>");
}

std::string BotaoEditar(std::string_view chave)
{
    return BotaoCrud("Editar", "btn btn-link btn-primary btn-lg", "E", chave, "fas fa-edit");
}

std::string BotaoExcluir(std::string_view chave)
{
    return BotaoCrud("Excluir", "btn btn-link btn-danger", "X", chave, "fas fa-times");
}

}  // namespace vs
