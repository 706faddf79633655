#pragma once
// The data module of one browser session: its database connection, set up from the
// "LOCAL" section of config.ini when the session starts, the five shared queries through
// which the sign-in and the pages read and write, and the general query routines.
//
// The connection borrows its session on the database server from the process's pool
// (PoolDeConexoes) when a query needs one, and gives it back when the request ends
// (LiberaConexao), so the sessions open on the server never outnumber the pool, however
// many browser sessions there are; one that is not serving a request holds none.

#include "platform/db/ConnectionPool.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vs {

class TDM {
public:
    // DataModuleCreate: reads config.ini and connects. A failure to connect is logged
    // and leaves the connection configured but closed; the next query tries again.
    // A config.ini that exists but cannot be read throws.
    TDM();
    // DataModuleDestroy: closes the connection.
    ~TDM();
    // The end of a request: the connection rolls back what a request left open and gives
    // its session back to the pool.
    void LiberaConexao();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    TZConnection conConexao;
    TZQuery qryConsulta1;
    TZQuery qryConsulta2;
    TZQuery qryConsulta3;
    TZQuery qryComando1;
    TZQuery qryComando2;

    // Largest value of `Campo` in `NomeTabela` (0 when none) plus `Incremento`; 0 after
    // a failure, which is logged. `NomeTabela`, `Campo` and `Condicao` are fixed by code.
    // Callers that insert with the result hold `TravaNomeada(NomeTabela)` across the
    // read and the insert, so that concurrent sessions never take the same key.
    std::int64_t RetornaAutoIncremento(const std::string& NomeTabela, const std::string& Campo,
                                       const std::string& Condicao, std::int64_t Incremento);

    // Whether a row of `NomeTabela` has every column of `Campos` equal to the value at
    // the same index of `Valores`. Errors are logged and give false.
    bool TabelaPesquisa(const std::string& NomeTabela, const std::vector<std::string>& Campos,
                        const std::vector<TValue>& Valores);

    // With `Verificar` set, deletes those rows when a look-up as `TabelaPesquisa`'s finds
    // one; true when the delete ran. Errors are logged (the look-up's with the prefix of
    // TabelaPesquisa) and raised again, for the caller to tell the user.
    bool TabelaExclui(const std::string& NomeTabela, const std::vector<std::string>& Campos,
                      const std::vector<TValue>& Valores, bool Verificar);

    // Every column of the row of `NomeTabela` whose columns `Campos` equal `Valores` (its
    // key), in the table's order; nothing when there is none. With `Travar` (inside a
    // transaction) the row stays locked against other writers until the transaction
    // ends. `NomeTabela` and `Campos` are fixed by code. Raises on any failure.
    std::optional<std::vector<TValue>> LeLinha(const std::string& NomeTabela, const std::vector<std::string>& Campos,
                                              const std::vector<TValue>& Valores, bool Travar);

    // A database-wide named lock held on this session's connection for the lifetime of
    // the object; it serialises read-then-insert steps across sessions and processes.
    class TravaNomeada {
    public:
        TravaNomeada(TDM& dm, const std::string& nome);
        ~TravaNomeada();
        TravaNomeada(const TravaNomeada&) = delete;
        TravaNomeada& operator=(const TravaNomeada&) = delete;

    private:
        TZQuery query_;
        std::string nome_;
    };

private:
    void ConectaPelaConfiguracao();
    // TabelaPesquisa's look-up, raising its errors.
    bool Existe(const std::string& NomeTabela, const std::vector<std::string>& Campos,
                const std::vector<TValue>& Valores);
};

// The database sessions that every data module borrows from, one at a time per request
// (16 places until DimensionaPoolDeConexoes sizes it).
TConnectionPool& PoolDeConexoes();

// Sizes the pool for a web server of `trabalhadores` worker threads: a quarter of them
// may run statements on the pool's places; a statement held up on the server (a locked
// table) for half a second leaves its place to others, up to half of the workers more.
// So the last quarter of the workers never waits on the database, and the connections
// stay at most three quarters of the workers.
void DimensionaPoolDeConexoes(unsigned trabalhadores);

}  // namespace vs
