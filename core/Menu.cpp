// The side menu: groups and pages of SISTEMA_MENUS as nested list items, filtered by
// the user's type and manager flag, or by his access profile for restricted
// administrators. MenuFormularios receives the page name of every page entry written.

#include "core/UserSession.h"

#include "platform/rtl/Escape.h"

#include <exception>

namespace vs {
namespace {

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

void IniciaConsulta(TZQuery& query)
{
    query.Close();
    query.SQL.Clear();
    for (const char* linha : kCabecalho)
        query.SQL.Add(linha);
}

void AdicionaPaginasDoPerfil(TZQuery& query)
{
    for (const char* linha : kPaginasDoPerfil)
        query.SQL.Add(linha);
}

std::string Icone(const std::string& classes)
{
    return classes.empty() ? std::string() : "<i class=\"" + HtmlEscape(classes) + "\"></i>";
}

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
    return std::string(topo ? "<li class=\"nav-item\">" : "<li>") + "<a href=\"javascript: AbreMenu('" +
           HtmlEscape(JsAddressStringEscape(pagina, '\'')) + "');\">" + icone + "<p>" + HtmlEscape(nome) +
           "</p></a></li>";
}

}  // namespace

std::string TfrmUserSession::MontaMenu()
{
    MenuFormularios.clear();
    try {
        const TUsuario& usuario = *Sistema->Usuario;
        TZQuery& query = DM->qryConsulta1;
        bool restrito = false;
        if (usuario.Tipo == 1 && usuario.Perfil > 0 && !usuario.Master) {
            query.Close();
            query.SQL.Clear();
            query.SQL.Add("SELECT * FROM USUARIOS_PERFIS_MENUS");
            query.SQL.Add("WHERE USP_CODIGO = :USP_CODIGO");
            query.ParamByName("USP_CODIGO").AsInteger(usuario.Perfil);
            query.Open();
            restrito = query.RecordCount() > 0;
        }

        IniciaConsulta(query);
        query.SQL.Add("WHERE MNU_PAI IS NULL");
        if (restrito) {
            query.SQL.Add("AND (MNU_FORMULARIO IS NULL");
            query.SQL.Add("OR MNU_FORMULARIO = '')");
            AdicionaPaginasDoPerfil(query);
            query.SQL.Add("WHERE SISTEMA_MENUS.MNU_PAI IS NULL");
            query.SQL.Add("AND SISTEMA_MENUS.MNU_FORMULARIO IS NOT NULL");
            query.SQL.Add("AND SISTEMA_MENUS.MNU_FORMULARIO <> ''");
            query.SQL.Add("AND USUARIOS_PERFIS_MENUS.MNU_ACESSO = 1");
            query.SQL.Add("ORDER BY MNU_INDICE");
            query.ParamByName("USP_CODIGO").AsInteger(usuario.Perfil);
        } else {
            query.SQL.Add("AND MNU_PERFIL = :MNU_PERFIL");
            if (!usuario.Gestor)
                query.SQL.Add("AND MNU_GESTOR = :MNU_GESTOR");
            query.SQL.Add("ORDER BY MNU_INDICE");
            query.ParamByName("MNU_PERFIL").AsInteger(usuario.Tipo);
            if (!usuario.Gestor)
                query.ParamByName("MNU_GESTOR").AsInteger(0);
        }
        query.Open();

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

std::string TfrmUserSession::MontaSubMenu(int CodigoPai, bool Restrito)
{
    std::set<int> gruposAbertos{CodigoPai};
    return MontaSubMenu(CodigoPai, Restrito, gruposAbertos);
}

std::string TfrmUserSession::MontaSubMenu(int CodigoPai, bool Restrito, std::set<int>& gruposAbertos)
{
    TZQuery query(&DM->conConexao);
    IniciaConsulta(query);
    query.SQL.Add("WHERE MNU_PAI = :MNU_CODIGO");
    if (Restrito) {
        query.SQL.Add("AND (MNU_FORMULARIO IS NULL OR MNU_FORMULARIO = '')");
        AdicionaPaginasDoPerfil(query);
        query.SQL.Add("WHERE SISTEMA_MENUS.MNU_PAI = :MNU_CODIGO");
        query.SQL.Add("AND MNU_FORMULARIO IS NOT NULL");
        query.SQL.Add("AND MNU_FORMULARIO <> ''");
        query.SQL.Add("AND USUARIOS_PERFIS_MENUS.MNU_ACESSO = 1");
        query.SQL.Add("ORDER BY MNU_INDICE");
        query.ParamByName("USP_CODIGO").AsInteger(Sistema->Usuario->Perfil);
    } else {
        query.SQL.Add("ORDER BY MNU_INDICE");
    }
    query.ParamByName("MNU_CODIGO").AsInteger(CodigoPai);
    query.Open();
    return MontaEntradas(query, Restrito, gruposAbertos);
}

std::string TfrmUserSession::MontaEntradas(TZQuery& query, bool Restrito, std::set<int>& gruposAbertos)
{
    std::string html;
    for (query.First(); !query.Eof(); query.Next()) {
        const auto codigo = static_cast<int>(query.FieldByName("MNU_CODIGO").AsInteger());
        const std::string nome = query.FieldByName("MNU_NOME").AsString();
        const std::string icone = Icone(query.FieldByName("MNU_ICONE").AsString());
        const std::string pagina = query.FieldByName("MNU_FORMULARIO").AsString();
        if (pagina.empty()) {
            if (!gruposAbertos.insert(codigo).second)
                continue;
            const std::string conteudo = MontaSubMenu(codigo, Restrito, gruposAbertos);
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
