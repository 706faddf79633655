#pragma once
// The rules of the PIS/COFINS rule dialog ("ModalCadPIS") without the page: its field
// groups with their classes, which CSTs show a rate field and which ask for a revenue
// code, and the save's checks in their order. A rule is read from the dialog as the
// combos' selected values ("" when nothing is selected) and the edits' numbers and text.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vs {

// The dialog's fields that have a group element in the template, in the order in which
// the groups are reset.
enum class TCampoPIS { TipoOperacao, Regime, TipoTransacao, PisCst, PisAliquota, CofCst, CofAliquota, CodigoReceita };

struct TGrupoPIS {
    TCampoPIS Campo;
    const char* Grupo;       // element id: "dv" and the column
    const char* Classe;      // the class list at rest
    const char* ClasseErro;  // the class list of a failed check
};

const std::array<TGrupoPIS, 8>& GruposPIS();
const TGrupoPIS& GrupoPIS(TCampoPIS campo);

// Whether a CST (a combo's value) has a rate field: 01, 02 and 05. Nothing selected
// counts as 99, which has none.
bool CSTTemAliquota(std::string_view cst);
// The rate a rule is written with: the edit's under a CST that has a rate field, 0 under
// any other (whatever an event posted for the hidden edit).
double AliquotaGravada(std::string_view cst, double percentual);
// Whether the revenue code is shown, and required, for the COFINS CST: for every CST
// but "01", and while nothing is selected.
bool PedeCodigoReceita(std::string_view cstCofins);

// A rate in ten-thousandths of a percent, rounded to the nearest whole number with ties
// to even: 0.65 is 6500, 0.65004 too, 0.6501 is 6501.
double AliquotaDezMilesimos(double percentual);

struct TRegraPIS {
    std::string TipoOperacao;  // "0" entry, "1" exit
    std::string Regime;
    std::string TipoTransacao;
    std::string PisCst;
    double PisAliquota = 0;  // percent
    std::string CofCst;
    double CofAliquota = 0;
    std::string CodigoReceita;  // as typed
};

// Why a rule cannot be saved: the message for the user and the field whose group is
// marked and whose control takes the focus.
struct TRecusaPIS {
    TCampoPIS Campo;
    std::string Mensagem;

    bool operator==(const TRecusaPIS&) const = default;
};

// The save's fifteen checks in order; the first that fails, or nothing when the rule may
// be written.
std::optional<TRecusaPIS> VerificaRegraPIS(const TRegraPIS& regra);

}  // namespace vs
