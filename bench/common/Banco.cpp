/*
 * Reads the benchmark database's settings from the environment and opens connections to it, either
 * as a raw Connector/C handle or through a TZConnection. BancoDoAmbiente gives the TBanco that the
 * other two take.
 */
#include "bench/common/Banco.h"

#include <mysql.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/db/ZConnection.h"

namespace vs::bench {
namespace {

std::string Ambiente(const char* nome)
{
    const char* valor = std::getenv(nome);
    // All five variables are required, so a missing one names itself in the message instead of
    // falling back on TBanco's defaults.
    if (!valor)
        throw std::runtime_error(std::string(nome) + " is not set (see bench/lists/base.sh env)");
    return valor;
}

}  // namespace

TBanco BancoDoAmbiente()
{
    TBanco banco;
    banco.host = Ambiente("VS_BENCH_DB_HOST");
    banco.port = static_cast<unsigned>(std::stoul(Ambiente("VS_BENCH_DB_PORT")));
    banco.usuario = Ambiente("VS_BENCH_DB_USER");
    banco.senha = Ambiente("VS_BENCH_DB_PASSWORD");
    banco.nome = Ambiente("VS_BENCH_DB_NAME");
    return banco;
}

st_mysql* ConectaDireto(const TBanco& banco)
{
    MYSQL* conexao = mysql_init(nullptr);
    if (!conexao)
        throw std::runtime_error("mysql_init failed");
    // Forcing TCP keeps a host of "localhost" from going through the Unix socket.
    const unsigned tcp = MYSQL_PROTOCOL_TCP;
    mysql_options(conexao, MYSQL_OPT_PROTOCOL, &tcp);
    mysql_options(conexao, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    if (!mysql_real_connect(conexao, banco.host.c_str(), banco.usuario.c_str(), banco.senha.c_str(),
                            banco.nome.c_str(), banco.port, nullptr, 0)) {
        const std::string erro = mysql_error(conexao);
        // The handle is closed before the throw, since the caller owns it only on success.
        mysql_close(conexao);
        throw std::runtime_error("connect: " + erro);
    }
    return conexao;
}

void Conecta(TZConnection& conexao, const TBanco& banco)
{
    conexao.HostName = banco.host;
    conexao.Port = static_cast<int>(banco.port);
    conexao.User = banco.usuario;
    conexao.Password = banco.senha;
    conexao.Database = banco.nome;
    conexao.Connect();
}

}  // namespace vs::bench
