#pragma once
// The four list requests that the benchmark measures, each as the table plug-in sends
// it to the page's callback and as the two SQL statements that answer it, written out
// the way the callback builds them (":NAME" parameters; the benchmark checks the page
// statement against the callback's own text before it measures).

#include <cstdint>
#include <string>
#include <vector>

namespace vs::bench {

struct TCenario {
    std::string nome;         // column of the report
    std::string pagina;       // page name to open ("Base_NCM", "Assinantes")
    int indiceUF = -1;        // item of edtTIC_UF to choose, -1: none
    std::string uf;           // its value
    std::string pesquisa;     // search text
    int paginas = 10;         // requests cycle over the first pages of 10 rows
    int segundosMinimos = 0;  // a slow request is measured at least this long
    std::string sqlContagem;  // the count statement
    std::string sqlPagina;    // the page statement
};

// The request fields of request number `n` of a scenario.
std::vector<std::pair<std::string, std::string>> CamposPedido(const TCenario& cenario, std::uint64_t n);

// Offset of request number `n` (the same for the callback and the direct statements).
std::int64_t Deslocamento(const TCenario& cenario, std::uint64_t n);

const std::vector<TCenario>& Cenarios();

}  // namespace vs::bench
