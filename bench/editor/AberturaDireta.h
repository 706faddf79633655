#pragma once
// The floor of an NCM editor open: the statements that an open needs, issued once each
// over Connector/C server-side prepared statements (prepared once per connection, every
// row fetched into client buffers), and the three listings' HTML built straight from
// the fetched columns, byte for byte as the page shows them. What the application adds
// over this is its own part.

#include <string>
#include <vector>

#include "bench/common/Banco.h"

struct st_mysql;
struct st_mysql_stmt;

namespace vs::bench {

// The SQL texts of an open (":NAME" parameters), as the page runs them.
struct TTextosAbertura {
    std::string cabecalho;
    std::string icms;
    std::string pis;
    std::string gtin;
    std::string notificacoes;
};

struct TListagens {
    std::string icms;
    std::string pis;
    std::string gtin;
};

class TAberturaDireta {
public:
    TAberturaDireta(const TBanco& banco, const TTextosAbertura& textos);
    ~TAberturaDireta();
    TAberturaDireta(const TAberturaDireta&) = delete;
    TAberturaDireta& operator=(const TAberturaDireta&) = delete;

    // One open of `codigo`: the header, the three listings and the unread notifications.
    TListagens Abre(const std::string& codigo);

private:
    struct TColunas;
    st_mysql_stmt* Prepara(const std::string& sql);
    // Executes `stmt` (its one parameter, if any, bound to `codigo`) and fetches every
    // row into `colunas`, calling `linha` for each.
    template <class F>
    int Roda(st_mysql_stmt* stmt, const std::string& codigo, F&& linha);
    [[noreturn]] void Falha(const std::string& onde) const;

    st_mysql* conexao_ = nullptr;
    std::vector<st_mysql_stmt*> comandos_;  // header, ICMS, PIS, GTIN, notifications
};

}  // namespace vs::bench
