// The side menu: groups and pages of SISTEMA_MENUS as nested list items, filtered by
// the user's type and manager flag, or by his access profile for restricted
// administrators. MenuFormularios receives the page name of every page entry written.

#include "core/UserSession.h"

#include "platform/rtl/Escape.h"

#include <exception>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace vs {
namespace {

// These column lines are shared by both halves of the query. COALESCE turns a null code or parent
// into 0 and a null text into '', so MontaEntradas reads a top-level row's parent as 0 and a row
// with no page as a group. Each line must fit in 47 characters plus its terminator; a longer one
// does not compile.
constexpr char kCabecalho[][48] = {
    "SELECT",
    "COALESCE(MNU_CODIGO,0) AS MNU_CODIGO,",
    "COALESCE(MNU_PAI,0) AS MNU_PAI,",
    "COALESCE(MNU_INDICE,'') AS MNU_INDICE,",
    "COALESCE(MNU_NOME,'') AS MNU_NOME,",
    "COALESCE(MNU_ICONE,'') AS MNU_ICONE,",
    "COALESCE(MNU_FORMULARIO,'') AS MNU_FORMULARIO",
    "FROM SISTEMA_MENUS",
};

// The second half of a restricted query: the pages that the profile may open.
constexpr char kPaginasDoPerfil[][100] = {
    "UNION",
    "SELECT",
    "COALESCE(USUARIOS_PERFIS_MENUS.MNU_CODIGO,0) AS MNU_CODIGO,",
    "COALESCE(SISTEMA_MENUS.MNU_PAI,0) AS MNU_PAI,",
    "COALESCE(SISTEMA_MENUS.MNU_INDICE,'') AS MNU_INDICE,",
    "COALESCE(SISTEMA_MENUS.MNU_NOME,'') AS MNU_NOME,",
    "COALESCE(SISTEMA_MENUS.MNU_ICONE,'') AS MNU_ICONE,",
    "COALESCE(SISTEMA_MENUS.MNU_FORMULARIO,'') AS MNU_FORMULARIO",
    "FROM USUARIOS_PERFIS_MENUS",
    "INNER JOIN SISTEMA_MENUS ON USUARIOS_PERFIS_MENUS.MNU_CODIGO = SISTEMA_MENUS.MNU_CODIGO",
    "AND USUARIOS_PERFIS_MENUS.USP_CODIGO = :USP_CODIGO",
};

// The menu query's lines: the column lines, then `filtro`, then for a restricted profile
// the profile's pages that `filtroDoPerfil` keeps, then the order.
std::vector<std::string> ConsultaMenu(std::initializer_list<const char*> filtro,
                                      std::initializer_list<const char*> filtroDoPerfil = {})
{
    // Each fixed-size line becomes a string that ends at its terminator, so the padding of the
    // shorter lines is not copied.
    std::vector<std::string> linhas(std::begin(kCabecalho), std::end(kCabecalho));
    linhas.insert(linhas.end(), filtro.begin(), filtro.end());
    // Only the restricted callers pass a profile filter. The added half's join reads :USP_CODIGO,
    // so such a caller must set that parameter. UNION also drops rows that both halves return
    // alike.
    if (filtroDoPerfil.size() > 0) {
        linhas.insert(linhas.end(), std::begin(kPaginasDoPerfil), std::end(kPaginasDoPerfil));
        linhas.insert(linhas.end(), filtroDoPerfil.begin(), filtroDoPerfil.end());
    }
    // Placed after the UNION, the order applies to the combined rows, so groups and the profile's
    // pages are interleaved by their index.
    linhas.push_back("ORDER BY MNU_INDICE");
    return linhas;
}

std::string Icone(const std::string& classes)
{
    return classes.empty() ? std::string() : "<i class=\"" + HtmlEscape(classes) + "\"></i>";
}

// The code is digits from std::to_string and goes in unescaped. The same "mnu" plus code is both
// the toggle's target and the collapsible block's id, which ties the two together. The icon and
// the content arrive as built HTML; only the name is escaped here.
std::string EntradaDeGrupo(const std::string& codigo, const std::string& icone, const std::string& nome,
                           const std::string& conteudo)
{
    return "<li class=\"nav-item\"><a data-toggle=\"collapse\" href=\"#mnu" + codigo + "\">" + icone + "<p>" +
           HtmlEscape(nome) + "</p><span class=\"caret\"></span></a><div class=\"collapse\" id=\"mnu" + codigo +
           "\"><ul class=\"nav nav-collapse\">" + conteudo + "</ul></div></li>";
}

// The page name lands in a script string of a javascript: address inside the href
// attribute: escaped for the string and the address first, then for the attribute.
std::string EntradaDePagina(bool topo, const std::string& pagina, const std::string& icone, const std::string& nome)
{
    // topo gives the top-level item class; a page inside a group is a plain item.
    return std::string(topo ? "<li class=\"nav-item\">" : "<li>") + "<a href=\"javascript: AbreMenu('" +
           HtmlEscape(JsAddressStringEscape(pagina, '\'')) + "');\">" + icone + "<p>" + HtmlEscape(nome) +
           "</p></a></li>";
}

}  // namespace

// MenuFormularios is emptied first, and again on any std::exception, so it never keeps pages of a
// menu that was not returned. A failure gives an empty menu instead of an error.
std::string TfrmUserSession::MontaMenu()
{
    MenuFormularios.clear();
    try {
        const TUsuario& usuario = *Sistema->Usuario;
        TZQuery& query = DM->qryConsulta1;
        bool restrito = false;
        // The profile restricts the menu only for a user of type 1 who has a profile and is not
        // master. It also needs the profile to have rows in USUARIOS_PERFIS_MENUS; a profile with
        // none falls back to the type filters below.
        if (usuario.Tipo == 1 && usuario.Perfil > 0 && !usuario.Master) {
            query.SetSQL({"SELECT * FROM USUARIOS_PERFIS_MENUS",
                          "WHERE USP_CODIGO = :USP_CODIGO"});
            query.ParamByName("USP_CODIGO").AsInteger(usuario.Perfil);
            query.Open();
            restrito = query.RecordCount() > 0;
        }

        if (restrito) {
            query.SetSQL(ConsultaMenu({"WHERE MNU_PAI IS NULL",
                                       "AND (MNU_FORMULARIO IS NULL",
                                       "OR MNU_FORMULARIO = '')"},
                                      {"WHERE SISTEMA_MENUS.MNU_PAI IS NULL",
                                       "AND SISTEMA_MENUS.MNU_FORMULARIO IS NOT NULL",
                                       "AND SISTEMA_MENUS.MNU_FORMULARIO <> ''",
                                       "AND USUARIOS_PERFIS_MENUS.MNU_ACESSO = 1"}));
            query.ParamByName("USP_CODIGO").AsInteger(usuario.Perfil);
        } else if (usuario.Gestor) {
            // A manager sees every top-level row of his type; anyone else sees only the rows with
            // MNU_GESTOR 0.
            query.SetSQL(ConsultaMenu({"WHERE MNU_PAI IS NULL",
                                       "AND MNU_PERFIL = :MNU_PERFIL"}));
            query.ParamByName("MNU_PERFIL").AsInteger(usuario.Tipo);
        } else {
            query.SetSQL(ConsultaMenu({"WHERE MNU_PAI IS NULL",
                                       "AND MNU_PERFIL = :MNU_PERFIL",
                                       "AND MNU_GESTOR = :MNU_GESTOR"}));
            query.ParamByName("MNU_PERFIL").AsInteger(usuario.Tipo);
            query.ParamByName("MNU_GESTOR").AsInteger(0);
        }
        query.Open();

        // Holds the codes of the groups already expanded, shared by the whole recursion.
        std::set<int> gruposAbertos;
        std::string html = MontaEntradas(query, restrito, gruposAbertos);
        query.Close();
        return html;
    } catch (const std::exception&) {
        DM->qryConsulta1.Close();
        MenuFormularios.clear();
        return "";
    }
}

// The set starts with the parent itself, so a group listed among its own descendants is skipped
// rather than expanded again.
std::string TfrmUserSession::MontaSubMenu(int CodigoPai, bool Restrito)
{
    std::set<int> gruposAbertos{CodigoPai};
    return MontaSubMenu(CodigoPai, Restrito, gruposAbertos);
}

std::string TfrmUserSession::MontaSubMenu(int CodigoPai, bool Restrito, std::set<int>& gruposAbertos)
{
    // This query is its own because the caller's query is still open and being walked when this
    // runs, one level per call.
    TZQuery query(&DM->conConexao);
    if (Restrito) {
        query.SetSQL(ConsultaMenu({"WHERE MNU_PAI = :MNU_CODIGO",
                                   "AND (MNU_FORMULARIO IS NULL OR MNU_FORMULARIO = '')"},
                                  {"WHERE SISTEMA_MENUS.MNU_PAI = :MNU_CODIGO",
                                   "AND MNU_FORMULARIO IS NOT NULL",
                                   "AND MNU_FORMULARIO <> ''",
                                   "AND USUARIOS_PERFIS_MENUS.MNU_ACESSO = 1"}));
        query.ParamByName("USP_CODIGO").AsInteger(Sistema->Usuario->Perfil);
    } else {
        // Below a group no type or manager filter applies: every child of a shown group is listed.
        query.SetSQL(ConsultaMenu({"WHERE MNU_PAI = :MNU_CODIGO"}));
    }
    query.ParamByName("MNU_CODIGO").AsInteger(CodigoPai);
    query.Open();
    return MontaEntradas(query, Restrito, gruposAbertos);
}

// A row with no page is a group, expanded by recursion. A row with a page becomes a link, and its
// page name is appended to MenuFormularios; a page under two groups is appended twice.
std::string TfrmUserSession::MontaEntradas(TZQuery& query, bool Restrito, std::set<int>& gruposAbertos)
{
    std::string html;
    for (query.First(); !query.Eof(); query.Next()) {
        const auto codigo = static_cast<int>(query.FieldByName("MNU_CODIGO").AsInteger());
        const std::string nome = query.FieldByName("MNU_NOME").AsString();
        const std::string icone = Icone(query.FieldByName("MNU_ICONE").AsString());
        const std::string pagina = query.FieldByName("MNU_FORMULARIO").AsString();
        if (pagina.empty()) {
            // A group already expanded is skipped, which ends cycles. Example: top group 5 holds
            // group 8, which names 5 as a child; expanding 8 finds 5 in the set and skips it.
            if (!gruposAbertos.insert(codigo).second)
                continue;
            const std::string conteudo = MontaSubMenu(codigo, Restrito, gruposAbertos);
            // A group with nothing to show, such as one with none of the profile's pages under it,
            // is left out, though its code stays in the set.
            if (!conteudo.empty())
                html += EntradaDeGrupo(std::to_string(codigo), icone, nome, conteudo);
        } else {
            const bool topo = query.FieldByName("MNU_PAI").AsInteger() == 0;
            html += EntradaDePagina(topo, pagina, icone, nome);
            MenuFormularios.push_back(pagina);
        }
    }
    return html;
}

}  // namespace vs
