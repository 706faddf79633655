#pragma once
// The database steps of the sign-in page, on the session's data module: the initial
// administrator of an empty user table, the look-up of the active users an ID or e-mail
// names and the check of their passwords, a user's active subscriber accounts and whether
// an account is his.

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

// An active user that a typed ID or e-mail names, with his stored password.
struct TUsuarioDoLogin {
    TUsuarioEncontrado Usuario;
    std::string SenhaArmazenada;
};

// The active users whose e-mail or ID is the lower-cased `login` (scrambled); it is not
// trimmed. The data module's connection, outside a transaction, is then given back to the
// pool, as the password checks that follow may wait for a turn (the next query borrows one
// again). Errors pass.
std::vector<TUsuarioDoLogin> UsuariosDoLogin(TDM& dm, const std::string& login);

// The first of `usuarios` whose password matches `senha` (not trimmed) in either stored
// form. The passwords are checked in one turn of the client at `endereco`
// (SenhaUsuario.h), and with no user to check a check is made all the same, so the answer
// takes as long whether or not the ID names a user. Errors pass, ESenhaOcupada among them.
std::optional<TUsuarioEncontrado> ConfereSenha(const std::vector<TUsuarioDoLogin>& usuarios, const std::string& senha,
                                               const std::string& endereco);

// The codes of the user's active subscriber accounts. Errors pass.
std::vector<std::int32_t> ContasAtivas(TDM& dm, std::int32_t codigoUsuario);

// Whether the account is linked to the user, whatever its status; false on errors
// (which are logged).
bool ContaDoUsuario(TDM& dm, std::int32_t codigoUsuario, std::int32_t codigoAssinante);

}  // namespace vs
