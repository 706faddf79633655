/*
 * Runs the sign-in page's database work on the session's data module, sharing its queries:
 * qryConsulta1 serves the emptiness test and the login look-up, qryConsulta2 the account list, and
 * qryComando1 the administrator insert. The initial administrator is inserted only after a test, a
 * named lock and a second test. UsuariosDoLogin must run before ConfereSenha, which needs no
 * database and gets the candidate users and their stored passwords from it. ContaDoUsuario checks
 * one user-account link through the data module's table search.
 */
#include "core/AcessoConsultas.h"

#include "core/Criptografia.h"
#include "core/Log.h"
#include "core/SenhaUsuario.h"
#include "platform/db/DatabaseError.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Text.h"


namespace vs {
namespace {

// Names both the table whose next code is fetched and the named lock taken in
// GaranteAdministradorInicial.
constexpr char kTabelaUsuarios[] = "USUARIOS";

// Drives both the column list and the :parameter list of the INSERT, so every name here must be
// given a value by ParamByName in InsereAdministrador.
const char* const kColunasUsuario[] = {
    "USR_CODIGO", "USR_TIPO",     "USR_MASTER", "USR_ID",     "USR_EMAIL",        "USR_SENHA",
    "USR_NOME",   "USR_DATANASCIMENTO", "USR_STATUS", "USR_ONLINE", "USR_DATACADASTRO", "USR_DATAULTIMAALTERACAO",
};

// Any row counts, whatever its status; the query is closed before returning so the caller may
// reuse qryConsulta1.
bool TabelaDeUsuariosVazia(TDM& dm)
{
    TZQuery& query = dm.qryConsulta1;
    query.SetSQL({"SELECT USR_CODIGO FROM USUARIOS"});
    query.Open();
    const bool vazia = query.RecordCount() == 0;
    query.Close();
    return vazia;
}

void InsereAdministrador(TDM& dm, const TAdministradorInicial& dados)
{
    // A code of zero or less is taken as failure and nothing is inserted.
    const std::int64_t codigo = dm.RetornaAutoIncremento(kTabelaUsuarios, "USR_CODIGO", "", 1);
    if (codigo <= 0)
        throw EDatabaseError("Não foi possível obter o código do novo usuário");

    TZQuery& comando = dm.qryComando1;
    // With two columns the lines would be "INSERT INTO USUARIOS (", "USR_CODIGO,", "USR_TIPO", ")
    // VALUES (", ":USR_CODIGO,", ":USR_TIPO", ");": all but the last item carry a comma.
    std::vector<std::string> linhas{"INSERT INTO USUARIOS ("};
    const std::size_t total = std::size(kColunasUsuario);
    for (std::size_t i = 0; i < total; ++i)
        linhas.push_back(std::string(kColunasUsuario[i]) + (i + 1 < total ? "," : ""));
    linhas.push_back(") VALUES (");
    for (std::size_t i = 0; i < total; ++i)
        linhas.push_back(":" + std::string(kColunasUsuario[i]) + (i + 1 < total ? "," : ""));
    linhas.push_back(");");
    comando.SetSQL(std::move(linhas));

    // One timestamp for both dates, so registration and last change start equal.
    const TDateTime agora = Now();
    comando.ParamByName("USR_CODIGO").AsInteger(codigo);
    comando.ParamByName("USR_TIPO").AsInteger(1);
    comando.ParamByName("USR_MASTER").AsInteger(1);
    // Stored in the same lower-cased, scrambled form that UsuariosDoLogin compares against.
    comando.ParamByName("USR_ID").AsString(Criptografa(LowerCase(dados.Id)));
    comando.ParamByName("USR_EMAIL").AsString(Criptografa(LowerCase(dados.Email)));
    comando.ParamByName("USR_SENHA").AsString(GeraHashSenha(dados.Senha));
    comando.ParamByName("USR_NOME").AsString(UpperCase(dados.Nome));
    // The birth date is set to today's date.
    comando.ParamByName("USR_DATANASCIMENTO").AsDate(Date());
    comando.ParamByName("USR_STATUS").AsInteger(1);
    comando.ParamByName("USR_ONLINE").AsInteger(0);
    comando.ParamByName("USR_DATACADASTRO").AsDateTime(agora);
    comando.ParamByName("USR_DATAULTIMAALTERACAO").AsDateTime(agora);
    comando.ExecSQL();
}

}  // namespace

TAdministradorInicial_Resultado GaranteAdministradorInicial(TDM& dm, const TAdministradorInicial& dados)
{
    // The first test avoids taking the lock on every sign-in once users exist; it is repeated
    // under the lock because another session may have inserted in between.
    if (!TabelaDeUsuariosVazia(dm))
        return TAdministradorInicial_Resultado::UsuariosExistem;
    TDM::TravaNomeada trava(dm, kTabelaUsuarios);
    if (!TabelaDeUsuariosVazia(dm))  // another session got here first
        return TAdministradorInicial_Resultado::UsuariosExistem;
    // Checked only once the table is known empty under the lock, so NaoConfigurado is reported
    // only when an administrator is actually needed.
    if (!dados.Completo())
        return TAdministradorInicial_Resultado::NaoConfigurado;
    InsereAdministrador(dm, dados);
    return TAdministradorInicial_Resultado::Inserido;
}

std::vector<TUsuarioDoLogin> UsuariosDoLogin(TDM& dm, const std::string& login)
{
    // The password is checked after, not in SQL: a hashed password cannot be compared
    // there, and the scrambled one is compared the same way.
    TZQuery& query = dm.qryConsulta1;
    // The COALESCE defaults (code 0, type 1, empty password) let every row convert even with null
    // columns.
    query.SetSQL({"SELECT", "COALESCE(USUARIOS.USR_CODIGO,0) AS USR_CODIGO,",
                  "COALESCE(USUARIOS.USR_TIPO,1) AS USR_TIPO,", "COALESCE(USUARIOS.USR_SENHA,'') AS USR_SENHA",
                  "FROM USUARIOS", "WHERE (USUARIOS.USR_EMAIL = :USR_LOGIN", "OR USUARIOS.USR_ID = :USR_LOGIN)",
                  "AND USUARIOS.USR_STATUS = 1"});
    // One scrambled value is compared with both e-mail and ID: typing "Ana@X" matches a stored
    // "ana@x", and more than one user may come back.
    query.ParamByName("USR_LOGIN").AsString(Criptografa(LowerCase(login)));
    query.Open();
    std::vector<TUsuarioDoLogin> usuarios;
    for (query.First(); !query.Eof(); query.Next())
        usuarios.push_back({{static_cast<std::int32_t>(query.FieldByName("USR_CODIGO").AsInteger()),
                             static_cast<std::int32_t>(query.FieldByName("USR_TIPO").AsInteger())},
                            query.FieldByName("USR_SENHA").AsString()});
    query.Close();
    // The wait for a turn and the checks need no database: the connection goes back to
    // the pool, so that the sign-ins waiting in line do not take its places.
    if (!dm.conConexao.InTransaction()) dm.LiberaConexao();
    return usuarios;
}

std::optional<TUsuarioEncontrado> ConfereSenha(const std::vector<TUsuarioDoLogin>& usuarios, const std::string& senha,
                                               const std::string& endereco)
{
    // The turn is held across the whole loop, so all candidates are checked within it.
    TVezDeVerificacao vez(endereco);
    if (usuarios.empty())
        vez.ConfereFicticia(senha);
    for (const auto& [usuario, armazenada] : usuarios) {
        // This only writes the log line, once for each such candidate per sign-in.
        if (HashAcimaDoLimite(armazenada))
            GravaLog("ConfereSenha: a senha do usuário " + std::to_string(usuario.Codigo) +
                     " está guardada com custo acima do limite interativo e não é conferida.");
        // The first match wins; later candidates are not checked.
        if (vez.Confere(armazenada, senha))
            return usuario;
    }
    return std::nullopt;
}

std::vector<std::int32_t> ContasAtivas(TDM& dm, std::int32_t codigoUsuario)
{
    TZQuery& query = dm.qryConsulta2;
    // The join and the status filter leave out links to inactive accounts.
    query.SetSQL({"SELECT", "COALESCE(USUARIOS_ASSINANTES.ASS_CODIGO,0) AS ASS_CODIGO,",
                  "COALESCE(ASSINANTES.ASS_STATUS,0) AS ASS_STATUS", "FROM USUARIOS_ASSINANTES",
                  "INNER JOIN ASSINANTES ON USUARIOS_ASSINANTES.ASS_CODIGO = ASSINANTES.ASS_CODIGO",
                  "WHERE USUARIOS_ASSINANTES.USR_CODIGO = :USR_CODIGO", "AND ASSINANTES.ASS_STATUS = 1"});
    query.ParamByName("USR_CODIGO").AsInteger(codigoUsuario);
    query.Open();
    std::vector<std::int32_t> contas;
    for (query.First(); !query.Eof(); query.Next())
        contas.push_back(static_cast<std::int32_t>(query.FieldByName("ASS_CODIGO").AsInteger()));
    query.Close();
    return contas;
}

bool ContaDoUsuario(TDM& dm, std::int32_t codigoUsuario, std::int32_t codigoAssinante)
{
    // A user code of zero or less gives false without querying; the account's status is not looked
    // at.
    return codigoUsuario > 0 &&
           dm.TabelaPesquisa("USUARIOS_ASSINANTES", {"USR_CODIGO", "ASS_CODIGO"},
                             {TValue(std::int64_t{codigoUsuario}), TValue(std::int64_t{codigoAssinante})});
}

}  // namespace vs
