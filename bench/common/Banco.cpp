#include "bench/common/Banco.h"

#include <cstdlib>
#include <stdexcept>

namespace vs::bench {
namespace {

std::string Ambiente(const char* nome)
{
    const char* valor = std::getenv(nome);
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

}  // namespace vs::bench
