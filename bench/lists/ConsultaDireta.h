#pragma once
// The two statements of one list request run straight over Connector/C server-side
// prepared statements, prepared once per connection: the count, then the page, every
// row fetched into client buffers. What a callback adds over this is the server's part.

#include <cstdint>
#include <string>
#include <vector>

#include "Cenarios.h"
#include "bench/common/Banco.h"

struct st_mysql;
struct st_mysql_stmt;

namespace vs::bench {

class TConsultaDireta {
public:
    TConsultaDireta(const TBanco& banco, const TCenario& cenario);
    ~TConsultaDireta();
    TConsultaDireta(const TConsultaDireta&) = delete;
    TConsultaDireta& operator=(const TConsultaDireta&) = delete;

    // Request number `n`: the count and the page; returns the number of page rows.
    int Executa(std::uint64_t n);

private:
    struct TComando {
        st_mysql_stmt* stmt = nullptr;
        std::vector<std::string> nomes;  // parameter of each "?"
    };
    TComando Prepara(const std::string& sql);
    int Roda(TComando& comando, std::int64_t deslocamento);
    [[noreturn]] void Falha(const std::string& onde) const;

    const TCenario& cenario_;
    std::string padrao_;
    st_mysql* conexao_ = nullptr;
    TComando contagem_;
    TComando pagina_;
};

}  // namespace vs::bench
