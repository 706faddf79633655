#pragma once
// The benchmark base's database, as bench/lists/base.sh env describes it.

#include <string>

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

}  // namespace vs::bench
