// Which pages a "Menu" action may open for whom.

#include "pages/comum/RegraAcesso.h"

#include <gtest/gtest.h>

namespace vs {
namespace {

TUsuario Usuario(int codigo, int tipo)
{
    // Only code and type are set; the other fields keep their defaults.
    TUsuario u;
    u.Codigo = codigo;
    u.Tipo = tipo;
    return u;
}

const std::vector<std::string> kMenuAdministrador{"Inicio_Administrador", "Assinantes", "Base_NCM", "Notificacoes"};
// The same as kMenuAdministrador without "Assinantes", for the case of a restricted menu.
const std::vector<std::string> kMenuOperador{"Inicio_Administrador", "Base_NCM", "Notificacoes"};
const std::vector<std::string> kMenuVazio{};

struct Caso {
    const char* descricao;
    TUsuario usuario;
    // Points at one of the namespace-level menus, which exist for the whole run, so each case
    // reads a live vector.
    const std::vector<std::string>* menu;
    const char* pagina;
    bool permitida;
};

class PaginaPermitidaTest : public ::testing::TestWithParam<Caso> {};

TEST_P(PaginaPermitidaTest, FollowsTheRule)
{
    const Caso& c = GetParam();
    // The description is streamed so a failure names its case.
    EXPECT_EQ(PaginaPermitida(c.usuario, *c.menu, c.pagina), c.permitida) << c.descricao;
}

// The rule as the cases lay it down: a code of 0 or less is refused everything, even "Sair"; any
// signed-in user may open "Sair" and "Notificacoes" without a menu; type 1 has
// "Inicio_Administrador", type 2 "Inicio_Assinante", and type 3 neither; any other page must be in
// the menu, compared exactly, with no case folding or trimming.
INSTANTIATE_TEST_SUITE_P(
    Casos, PaginaPermitidaTest,
    ::testing::Values(
        Caso{"not signed in: not even Sair", Usuario(0, 1), &kMenuAdministrador, "Sair", false},
        Caso{"not signed in: no notifications", Usuario(0, 1), &kMenuAdministrador, "Notificacoes", false},
        Caso{"not signed in: no page of a menu", Usuario(0, 1), &kMenuAdministrador, "Base_NCM", false},
        Caso{"not signed in: no start page", Usuario(0, 2), &kMenuVazio, "Inicio_Assinante", false},
        Caso{"negative code", Usuario(-1, 1), &kMenuAdministrador, "Sair", false},
        Caso{"Sair without a menu", Usuario(5, 2), &kMenuVazio, "Sair", true},
        Caso{"notifications without a menu", Usuario(5, 2), &kMenuVazio, "Notificacoes", true},
        Caso{"administrator's own start page", Usuario(1, 1), &kMenuVazio, "Inicio_Administrador", true},
        Caso{"subscriber's own start page", Usuario(5, 2), &kMenuVazio, "Inicio_Assinante", true},
        Caso{"the other type's start page", Usuario(1, 1), &kMenuAdministrador, "Inicio_Assinante", false},
        Caso{"the administrators' start page for a subscriber user", Usuario(5, 2), &kMenuVazio,
             "Inicio_Administrador", false},
        Caso{"no start page for an unknown type", Usuario(7, 3), &kMenuVazio, "Inicio_Administrador", false},
        Caso{"a page of the menu", Usuario(1, 1), &kMenuAdministrador, "Assinantes", true},
        Caso{"a page the restricted menu lacks", Usuario(2, 1), &kMenuOperador, "Assinantes", false},
        Caso{"an editor no menu offers", Usuario(1, 1), &kMenuAdministrador, "Assinantes_Ed", false},
        Caso{"names are compared exactly", Usuario(1, 1), &kMenuAdministrador, "base_ncm", false},
        Caso{"untrimmed name", Usuario(1, 1), &kMenuAdministrador, " Base_NCM", false},
        Caso{"empty name", Usuario(1, 1), &kMenuAdministrador, "", false}));

}  // namespace
}  // namespace vs
