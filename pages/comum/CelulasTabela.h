#pragma once
// The cells of the server-side tables (TabelaServidor.h), built as plain HTML: a text
// from the database or the request goes in through TextoCelula (or as a key of a button
// or link), so it shows as text and never as mark-up. RespondeTabela escapes each whole
// cell for its JSON string once, where the row is written; nothing here knows JSON.
//
// A cell has one of four forms: plain (the content alone), centred (CelulaCentralizada),
// actions (CelulaAcoes around the row's buttons) or link (CelulaLink). Arguments named
// `conteudo`, `botoes` are HTML already (from these helpers); every other argument is
// plain text and is escaped here.

#include <string>
#include <string_view>

namespace vs {

// A plain text as cell content: HTML-escaped.
std::string TextoCelula(std::string_view texto);

// The centred form: "<div align="center">", the content, "</div>".
std::string CelulaCentralizada(std::string_view conteudo);

// The actions form: the row's buttons inside "<div align="center" style="width:80px">"
// and "<div class="form-button-action">".
std::string CelulaAcoes(std::string_view botoes);

// The link form of a search table's cells, which picks the row:
// "<a href="javascript:SetaCrud('<letra>','<chave>');">" and the content, with no
// closing tag (the end of the table cell closes the link).
std::string CelulaLink(std::string_view letra, std::string_view chave, std::string_view conteudo);

// A badge of `tipo` ("success", "danger", "inverse" ...) showing `texto`, centred on its
// own: "<div align="center"><span class="badge badge-<tipo>"><texto></span></div>".
std::string Badge(std::string_view tipo, std::string_view texto);

// The edit button both list pages put first in their actions cell: SetaCrud('E', chave).
std::string BotaoEditar(std::string_view chave);

// The delete button of the subscriber list: SetaCrud('X', chave).
std::string BotaoExcluir(std::string_view chave);

}  // namespace vs
