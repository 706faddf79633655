#include "core/DataModule.h"

#include "core/Configuracao.h"
#include "core/Criptografia.h"
#include "core/Log.h"
#include "platform/db/DatabaseError.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Numbers.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

namespace vs {
namespace {

constexpr int kSegundosEsperaTrava = 10;
constexpr int kLimiteConsultaPadrao = 10;  // seconds a statement may run
// How long a statement waits on the server before its connection leaves its place in
// the pool to other requests.
constexpr std::chrono::milliseconds kEsperaQueLiberaLugar{500};

// One line per field: `modelo` with '@' standing for the field's name, followed by
// `separador` on every line but the last.
void JuntaCampos(const std::vector<std::string>& campos, const std::string& modelo,
                        const std::string& separador, std::vector<std::string>& linhas)
{
    for (std::size_t i = 0; i < campos.size(); ++i) {
        std::string linha;
        for (char c : modelo)
            linha += (c == '@') ? campos[i] : std::string(1, c);
        if (i + 1 < campos.size())
            linha += separador;
        linhas.push_back(linha);
    }
}

int PortaComoInteiro(const std::string& texto)
{
    std::int32_t porta = 0;
    if (!TryStrToInt(texto, porta))
        throw EConvertError("'" + texto + "' is not a valid integer value");
    return porta;
}

void AtribuiValores(TZQuery& query, const std::vector<std::string>& campos,
                    const std::vector<TValue>& valores)
{
    if (campos.empty() || campos.size() != valores.size())
        throw std::invalid_argument("campos e valores em números diferentes");
    for (std::size_t i = 0; i < campos.size(); ++i)
        query.ParamByName(campos[i]).Value(valores[i]);
}

}  // namespace

TDM::TDM()
    : qryConsulta1(&conConexao),
      qryConsulta2(&conConexao),
      qryConsulta3(&conConexao),
      qryComando1(&conConexao),
      qryComando2(&conConexao)
{
    conConexao.Pool = &PoolDeConexoes();
    ConectaPelaConfiguracao();
}

TDM::~TDM()
{
    conConexao.SetConnected(false);
}

void TDM::LiberaConexao()
{
    conConexao.Release();
}

TConnectionPool& PoolDeConexoes()
{
    static TConnectionPool pool;
    return pool;
}

void DimensionaPoolDeConexoes(unsigned trabalhadores)
{
    PoolDeConexoes().SetLimit(std::max(1u, trabalhadores / 4));
    PoolDeConexoes().SetHeldUpRoom(trabalhadores / 2, kEsperaQueLiberaLugar);
}

void TDM::ConectaPelaConfiguracao()
{
    const std::string pasta = Configuracao().PastaAplicacao;
    TIniFile ini(pasta + "config.ini");  // an unreadable file aborts the session's creation
    try {
        const std::string database = ini.ReadString("LOCAL", "database", "vendrasol");
        const std::string host = ini.ReadString("LOCAL", "host", "localhost");
        const std::string senha =
            Descriptografa(ini.ReadString("LOCAL", "password", SenhaPadraoBanco().value_or("")));
        const std::string porta = ini.ReadString("LOCAL", "port", "3306");
        const std::string user = ini.ReadString("LOCAL", "user", "root");
        const int limite = ini.ReadInteger("LOCAL", "limite_consulta", kLimiteConsultaPadrao);

        conConexao.SetConnected(false);
        conConexao.ControlsCodePage = cCP_UTF8;
        conConexao.Database = database;
        conConexao.HostName = host;
        conConexao.LibraryLocation = pasta + "libmariadb.so";
        conConexao.Password = senha;
        conConexao.Port = PortaComoInteiro(porta);
        conConexao.Protocol = "mysql";
        conConexao.User = user;
        conConexao.StatementTimeout = limite >= 0 ? limite : kLimiteConsultaPadrao;
        conConexao.SetConnected(true);
    } catch (const std::exception& e) {
        GravaLog(e.what());
    }
}

std::int64_t TDM::RetornaAutoIncremento(const std::string& NomeTabela, const std::string& Campo,
                                        const std::string& Condicao, std::int64_t Incremento)
{
    TZQuery query(&conConexao);
    try {
        std::vector<std::string> linhas{"SELECT COALESCE(MAX(" + Campo + "),0) AS " + Campo,
                                        "FROM " + NomeTabela};
        if (!Condicao.empty())
            linhas.push_back("WHERE " + Condicao);
        query.SetSQL(std::move(linhas));
        query.Open();
        query.First();
        return query.FieldByName(Campo).AsInteger() + Incremento;
    } catch (const std::exception& e) {
        GravaLog(std::string("RetornaAutoIncremento. Mensagem: ") + e.what());
    }
    return 0;
}

bool TDM::TabelaPesquisa(const std::string& NomeTabela, const std::vector<std::string>& Campos,
                         const std::vector<TValue>& Valores)
{
    try {
        return Existe(NomeTabela, Campos, Valores);
    } catch (const std::exception& e) {
        GravaLog(std::string("TabelaPesquisa. Mensagem: ") + e.what());
    }
    return false;
}

bool TDM::Existe(const std::string& NomeTabela, const std::vector<std::string>& Campos,
                 const std::vector<TValue>& Valores)
{
    TZQuery query(&conConexao);
    std::vector<std::string> linhas{"Select"};
    JuntaCampos(Campos, "@", ",", linhas);
    linhas.insert(linhas.end(), {"From", NomeTabela, "Where"});
    JuntaCampos(Campos, "@=:@", " and ", linhas);
    query.SetSQL(std::move(linhas));
    AtribuiValores(query, Campos, Valores);
    query.Open();
    return !query.Eof();
}

// The page that asked for the deletion tells the user why it failed: the error goes on
// to it once logged, the look-up's as the deletion's.
bool TDM::TabelaExclui(const std::string& NomeTabela, const std::vector<std::string>& Campos,
                       const std::vector<TValue>& Valores, bool Verificar)
{
    if (!Verificar)
        return false;
    const char* etapa = "TabelaPesquisa";
    try {
        if (!Existe(NomeTabela, Campos, Valores))
            return false;
        etapa = "TabelaExclui";
        TZQuery query(&conConexao);
        std::vector<std::string> linhas{"Delete", "From", NomeTabela, "Where"};
        JuntaCampos(Campos, "@ = :@", " and ", linhas);
        query.SetSQL(std::move(linhas));
        AtribuiValores(query, Campos, Valores);
        query.ExecSQL();
        return true;
    } catch (const std::exception& e) {
        GravaLog(std::string(etapa) + ". Mensagem: " + e.what());
        throw;
    }
}

std::optional<std::vector<TValue>> TDM::LeLinha(const std::string& NomeTabela, const std::vector<std::string>& Campos,
                                                const std::vector<TValue>& Valores, bool Travar)
{
    TZQuery query(&conConexao);
    std::vector<std::string> linhas{"SELECT *", "FROM " + NomeTabela, "WHERE"};
    JuntaCampos(Campos, "@ = :@", " AND ", linhas);
    if (Travar)
        linhas.emplace_back("FOR UPDATE");
    query.SetSQL(std::move(linhas));
    AtribuiValores(query, Campos, Valores);
    query.Open();
    if (query.Eof())
        return std::nullopt;
    std::vector<TValue> linha;
    linha.reserve(static_cast<std::size_t>(query.FieldCount()));
    for (int i = 0; i < query.FieldCount(); ++i)
        linha.push_back(query.Field(i).Value());
    return linha;
}

namespace {

// Named locks are server-wide, so the name carries the database: two databases on one
// server (a test run beside the demo, two installations) never wait on each other. The
// server takes names of up to 64 characters; a longer database name is cut to fit.
std::string NomeDaTrava(const std::string& database, const std::string& nome)
{
    constexpr std::size_t kMaximo = 64;
    const std::string prefixo = database.empty() ? std::string("vendrasol") : database;
    const std::size_t cabe = kMaximo > nome.size() + 1 ? kMaximo - nome.size() - 1 : 0;
    return prefixo.substr(0, cabe) + "." + nome;
}

}  // namespace

TDM::TravaNomeada::TravaNomeada(TDM& dm, const std::string& nome)
    : query_(&dm.conConexao), nome_(NomeDaTrava(dm.conConexao.Database, nome))
{
    query_.SetSQL({"SELECT GET_LOCK(:NOME, :ESPERA) AS OBTIDA"});
    query_.ParamByName("NOME").AsString(nome_);
    query_.ParamByName("ESPERA").AsInteger(kSegundosEsperaTrava);
    query_.Open();
    if (query_.FieldByName("OBTIDA").AsInteger() != 1)
        throw EDatabaseError("Tempo esgotado aguardando a trava " + nome_, TDatabaseFailure::LockWaitTimeout);
}

TDM::TravaNomeada::~TravaNomeada()
{
    try {
        query_.SetSQL({"SELECT RELEASE_LOCK(:NOME) AS LIBERADA"});
        query_.ParamByName("NOME").AsString(nome_);
        query_.Open();
        query_.Close();
    } catch (const std::exception& e) {
        // The server frees the lock with the session: closed here, so that it cannot go
        // back to the pool still holding the lock. A destructor must not throw (it may
        // run while an error unwinds), so a log that cannot be written is passed over too.
        if (TZConnection* conexao = query_.Connection) conexao->Disconnect();
        try {
            GravaLog(std::string("TravaNomeada. Mensagem: ") + e.what());
        } catch (const std::exception&) {
        }
    }
}

}  // namespace vs
