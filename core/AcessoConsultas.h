#pragma once
// The database steps of the sign-in page, on the session's data module: the initial
// administrator of an empty user table, the look-up of an active user by ID or e-mail
// and password, his active subscriber accounts and whether an account is his.

#include "core/Configuracao.h"
#include "core/DataModule.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vs {

enum class TAdministradorInicial_Resultado {
    UsuariosExistem,  // the table had users: nothing was done
    Inserido,         // the table was empty and the administrator was inserted
    NaoConfigurado,   // the table was empty but a setting is missing: nothing was inserted
};

// When USUARIOS is empty, inserts the administrator of `dados` (code 1, type 1, master,
// active; ID and e-mail in the scrambled form, the password as an argon2id hash, all
// lower-cased; the name upper-cased). The emptiness test and the insert run under a
// database-wide lock, so concurrent sessions insert one administrator. Errors pass.
TAdministradorInicial_Resultado GaranteAdministradorInicial(TDM& dm, const TAdministradorInicial& dados);

struct TUsuarioEncontrado {
    std::int32_t Codigo = 0;
    std::int32_t Tipo = 1;
};

// The first active user whose e-mail or ID is the lower-cased `login` (scrambled) and
// whose password matches `senha` in either stored form. Neither text is trimmed. The
// passwords are checked in one turn of the client at `endereco` (SenhaUsuario.h), and a
// look-up that finds nobody makes a check as well, so the answer takes as long whether
// or not the ID exists. The data module's connection, outside a transaction, is given
// back to the pool before the wait for the turn (the next query borrows one again). Errors pass, ESenhaOcupada
// among them.
std::optional<TUsuarioEncontrado> ProcuraUsuario(TDM& dm, const std::string& login, const std::string& senha,
                                                 const std::string& endereco);

// The codes of the user's active subscriber accounts. Errors pass.
std::vector<std::int32_t> ContasAtivas(TDM& dm, std::int32_t codigoUsuario);

// Whether the account is linked to the user, whatever its status; false on errors
// (which are logged).
bool ContaDoUsuario(TDM& dm, std::int32_t codigoUsuario, std::int32_t codigoAssinante);

}  // namespace vs
