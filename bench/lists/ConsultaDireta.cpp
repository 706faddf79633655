/*
 * Runs a scenario's count and page statements straight through the MySQL C API, without the web
 * callback. The constructor opens its own connection and prepares both statements once. Each
 * Executa call runs the count and then the page at the request's offset. Roda binds every
 * parameter by its name, stores the whole result on the client and fetches each row as text, so
 * the time measured includes moving the rows. Any API failure becomes a runtime_error carrying the
 * connection's error text.
 */
#include "ConsultaDireta.h"

#include <mysql.h>

#include <array>
#include <cstring>
#include <stdexcept>

#include "pages/comum/TabelaServidor.h"
#include "platform/db/ParamScanner.h"

namespace vs::bench {

// cenario_ keeps a reference, so the scenario must outlive this object; the connection is opened
// first because Prepara prepares on it.
TConsultaDireta::TConsultaDireta(const TBanco& banco, const TCenario& cenario)
    : cenario_(cenario), padrao_(PadraoPesquisa(cenario.pesquisa))
{
    conexao_ = ConectaDireto(banco);
    contagem_ = Prepara(cenario.sqlContagem);
    pagina_ = Prepara(cenario.sqlPagina);
}

// Statements are closed before the connection they belong to.
TConsultaDireta::~TConsultaDireta()
{
    if (contagem_.stmt)
        mysql_stmt_close(contagem_.stmt);
    if (pagina_.stmt)
        mysql_stmt_close(pagina_.stmt);
    mysql_close(conexao_);
}

void TConsultaDireta::Falha(const std::string& onde) const
{
    throw std::runtime_error(onde + ": " + mysql_error(conexao_));
}

// The ":NAME" text is parsed into its "?" form plus the names in placeholder order, which Roda
// uses to pick each value.
TConsultaDireta::TComando TConsultaDireta::Prepara(const std::string& sql)
{
    const TParsedSql texto = ParseNamedParams(sql);
    TComando comando;
    comando.nomes = texto.Names;
    comando.stmt = mysql_stmt_init(conexao_);
    if (!comando.stmt || mysql_stmt_prepare(comando.stmt, texto.Text.data(), texto.Text.size()) != 0)
        Falha("prepare");
    return comando;
}

// Both statements get the same offset; the count's rows are fetched and dropped, and only the
// page's row count is returned.
int TConsultaDireta::Executa(std::uint64_t n)
{
    const std::int64_t deslocamento = Deslocamento(cenario_, n);
    Roda(contagem_, deslocamento);
    return Roda(pagina_, deslocamento);
}

// Binds the parameters by name, executes, stores the result and fetches every row as
// text, as a query of the data-access layer does.
int TConsultaDireta::Roda(TComando& comando, std::int64_t deslocamento)
{
    // Limit and offset are bound by address, so these locals must live until the execute below;
    // any name other than Pesquisa, TIC_UF and Limit binds the offset.
    long long limite = 10;
    long long offset = deslocamento;
    std::vector<MYSQL_BIND> parametros(comando.nomes.size());
    for (std::size_t i = 0; i < comando.nomes.size(); ++i) {
        MYSQL_BIND& p = parametros[i];
        std::memset(&p, 0, sizeof p);
        const std::string& nome = comando.nomes[i];
        const std::string* texto = nome == "Pesquisa" ? &padrao_ : nome == "TIC_UF" ? &cenario_.uf : nullptr;
        if (texto) {
            p.buffer_type = MYSQL_TYPE_STRING;
            p.buffer = const_cast<char*>(texto->data());
            p.buffer_length = texto->size();
        } else {
            p.buffer_type = MYSQL_TYPE_LONGLONG;
            p.buffer = nome == "Limit" ? &limite : &offset;
        }
    }
    MYSQL_STMT* stmt = comando.stmt;
    if (mysql_stmt_bind_param(stmt, parametros.data()) != 0 || mysql_stmt_execute(stmt) != 0 ||
        mysql_stmt_store_result(stmt) != 0)
        Falha("execute");

    const unsigned colunas = mysql_stmt_field_count(stmt);
    // Each column gets a 1024-byte text buffer; a longer value is cut and the fetch reports
    // MYSQL_DATA_TRUNCATED, which still counts as a row.
    std::vector<std::array<char, 1024>> buffers(colunas);
    std::vector<unsigned long> tamanhos(colunas);
    std::vector<my_bool> nulos(colunas);
    std::vector<MYSQL_BIND> resultado(colunas);
    for (unsigned i = 0; i < colunas; ++i) {
        std::memset(&resultado[i], 0, sizeof resultado[i]);
        resultado[i].buffer_type = MYSQL_TYPE_STRING;
        resultado[i].buffer = buffers[i].data();
        resultado[i].buffer_length = buffers[i].size();
        resultado[i].length = &tamanhos[i];
        resultado[i].is_null = &nulos[i];
    }
    if (mysql_stmt_bind_result(stmt, resultado.data()) != 0)
        Falha("bind result");
    int linhas = 0;
    int estado = 0;
    while ((estado = mysql_stmt_fetch(stmt)) == 0 || estado == MYSQL_DATA_TRUNCATED)
        ++linhas;
    // The loop ends on MYSQL_NO_DATA after the last row; any other status is a fetch error.
    if (estado != MYSQL_NO_DATA)
        Falha("fetch");
    // Freeing the stored result lets the same statement run again on the next request.
    mysql_stmt_free_result(stmt);
    return linhas;
}

}  // namespace vs::bench
