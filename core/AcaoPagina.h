#pragma once
// The action string that page scripts write into IWACAO before they click IWBTNACAO:
// parts separated by "|" (two "|" in a row give an empty part, a final "|" an empty
// last part), none trimmed but the page name of "Menu". The first part is the keyword,
// compared exactly:
//
//   Menu|<page name>                 open a page (or "Sair": end the session)
//   CRUD|<letter>|<key>              store the letter and the key; the page acts on them
//   LiberaAcesso|<letter>|<key>      store them like "CRUD"; no page acts on it
//
// A known keyword without the parts it needs ("Menu" without a page name, or with one of
// blanks only; "CRUD" without a letter or a key) makes the whole action incomplete.
//
// The sign-in page reads only the account pick of its chooser: "H" as the second part and
// the account code as the third, whatever the first part holds.

#include <optional>
#include <string>
#include <string_view>

namespace vs {

struct TAcaoPagina {
    enum class TTipo {
        Desconhecida,  // any other keyword: nothing to do
        Incompleta,    // a known keyword without a part it needs: nothing may act on it
        Menu,
        CRUD,
        LiberaAcesso,
    };

    TTipo Tipo = TTipo::Desconhecida;
    std::string Pagina;  // Menu: the page name, trimmed
    std::string Letra;   // CRUD, LiberaAcesso: the action letter, as sent
    std::string Chave;   // CRUD, LiberaAcesso: the key, as sent
};

TAcaoPagina LeAcaoPagina(std::string_view texto);

// The account code of a chooser pick, as sent; nothing when the action is not a pick.
std::optional<std::string> LeEscolhaConta(std::string_view texto);

}  // namespace vs
