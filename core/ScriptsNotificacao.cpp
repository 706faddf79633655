/*
 * Builds $.notify calls as script text. The three public functions differ only in the type word
 * they pass to Notifica. Notifica escapes title, message and icon into single-quoted literals and
 * turns Tempo into a bare delay number.
 */
#include "core/ScriptsNotificacao.h"

#include <algorithm>

#include "core/Formatacao.h"
#include "platform/rtl/Escape.h"

namespace vs {
namespace {

// The delay as a bare number literal: digits only, without leading zeros (which a
// script would read as an octal number or reject).
std::string Atraso(std::string_view Tempo) {
    std::string digits = SomenteNumeros(Tempo);
    // Leading zeros are cut but the last digit always stays: "00120" becomes "120" and "000"
    // becomes "0". For empty digits size()-1 wraps to the largest size_t, so the empty string
    // stays empty and the default applies.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    return digits.empty() ? "5000" : digits;
}

std::string Notifica(std::string_view Tipo, std::string_view Titulo, std::string_view Mensagem,
                     std::string_view Icone, std::string_view Tempo) {
    std::string script = "var content = {};content.title = '";
    script += JsStringEscape(Titulo, '\'');
    script += "';content.message = '";
    script += JsStringEscape(Mensagem, '\'');
    script += "';content.icon = '";
    script += JsStringEscape(Icone, '\'');
    script += "';$.notify(content,{type: '";
    // Tipo goes in unescaped; the callers here pass only fixed words.
    script += Tipo;
    script += "',placement: {from: 'top',align: 'right'},time: 1000,delay: ";
    script += Atraso(Tempo);
    script += ",});";
    return script;
}

}  // namespace

std::string NotificaInfo(std::string_view Titulo, std::string_view Mensagem, std::string_view Icone,
                         std::string_view Tempo) {
    return Notifica("info", Titulo, Mensagem, Icone, Tempo);
}

std::string NotificaErro(std::string_view Titulo, std::string_view Mensagem, std::string_view Icone,
                         std::string_view Tempo) {
    return Notifica("danger", Titulo, Mensagem, Icone, Tempo);
}

std::string NotificaSucesso(std::string_view Titulo, std::string_view Mensagem, std::string_view Icone,
                            std::string_view Tempo) {
    return Notifica("success", Titulo, Mensagem, Icone, Tempo);
}

}  // namespace vs
