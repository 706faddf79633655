#pragma once
// The benchmark base's database, as bench/lists/base.sh env describes it.

#include <string>

struct st_mysql;

namespace vs {
class TZConnection;
}

namespace vs::bench {

struct TBanco {
    std::string host = "127.0.0.1";
    unsigned port = 3306;
    std::string usuario;
    std::string senha;
    std::string nome;
};

// From VS_BENCH_DB_HOST, _PORT, _USER, _PASSWORD and _NAME; throws when one is missing.
TBanco BancoDoAmbiente();

// A Connector/C connection to the base over TCP in utf8mb4; throws when it fails.
st_mysql* ConectaDireto(const TBanco& banco);
// Sets `conexao` to the base and connects it.
void Conecta(TZConnection& conexao, const TBanco& banco);

}  // namespace vs::bench
