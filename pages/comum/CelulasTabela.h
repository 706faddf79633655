#pragma once
// Pieces of the cells of the server-side tables, written as JSON text: what stands
// between the two double quotes of a cell in the reply. The fixed mark-up is written
// here already in its JSON form; a text from the database or the request is escaped for
// HTML first and then for the JSON string, so it shows as text and never as mark-up.

#include <string>
#include <string_view>

namespace vs {

// A plain text as cell content: HTML-escaped, then JSON-escaped.
std::string TextoCelula(std::string_view texto);

// A key for the script string of an onclick attribute ("SetaCrud('E','<key>')"):
// escaped for the single-quoted script string, then the attribute, then JSON.
std::string ChaveCelula(std::string_view chave);

// The centred form: "<div align=\"center\">", the content, "</div>". `conteudo` is
// JSON text already (from TextoCelula or fixed mark-up).
std::string CelulaCentralizada(std::string_view conteudo);

// The actions form: the page's buttons (JSON text) inside the two action divs.
std::string CelulaAcoes(std::string_view botoes);

// The edit button both list pages put first in their actions cell; `chave` plain text.
std::string BotaoEditar(std::string_view chave);

}  // namespace vs
