#pragma once
// The rules of the ICMS/IPI rule dialog, apart from its controls: which field groups each
// ICMS CST/CSOSN and IPI CST shows, the chain of checks that a rule must pass before it
// is saved, and the values that are written for it. The page reads its controls into a
// TDialogoICMS and acts on what these routines answer.
//
// c, the ICMS code as a number, is the CST/CSOSN combo's value read as an integer ("00"
// is 0, "201" is 201), -1 when no item is chosen. The columns that c does not use are
// written neutral (-1 for a modality, 0 for a rate) whatever their hidden edits hold, so
// a rule never keeps a value that its code does not show.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vs {

// The dialog's controls as the save reads them. A combo's value is the part after "="
// of its chosen item, empty when no item is chosen (no item has an empty value). A
// number edit's value is its number (0 for an empty edit or a text that is not a number).
struct TDialogoICMS {
    std::string TipoOperacao;  // "0" entry, "1" exit
    std::string UF;
    std::string Regime;
    std::string TipoTransacao;
    std::string Origem;
    std::string CEST;  // edit texts, as typed
    std::string CFOP;
    std::string CST;  // "00" ... "900"
    std::string ModalidadeICMS;
    double Aliquota = 0;
    double ReducaoICMS = 0;
    std::string ModalidadeICMSST;
    double MVA = 0;
    double AliquotaICMSST = 0;
    double ReducaoICMSST = 0;
    std::string CSTIPI;  // "00" ... "99"
    double AliquotaIPI = 0;
    std::string Enquadramento;
    std::string Observacao;
};

// A failed check: its message, the field group marked in error with its error class,
// and the control (by name) that gets the focus.
struct TRecusaICMS {
    std::string Mensagem;
    std::string Grupo;
    std::string Classe;
    std::string Controle;
};

// The row written for a rule, but for its NCM code (the page's) and its change stamp.
struct TLinhaICMS {
    int TipoOperacao = 1;
    std::string UF;
    int Regime = 3;
    int TipoTransacao = 1;
    int Origem = 0;
    std::string CEST;
    int CFOP = 0;
    std::string CST;
    int ModalidadeICMS = -1;
    double Aliquota = 0;
    double ReducaoICMS = 0;
    int ModalidadeICMSST = -1;
    double MVA = 0;
    double AliquotaICMSST = 0;
    double ReducaoICMSST = 0;
    std::string CSTIPI;
    double AliquotaIPI = 0;
    std::string Enquadramento;
    std::string Observacao;
};

// ---- field groups ----------------------------------------------------------------------

// The seventeen groups that opening the dialog puts back to their class at rest, in that
// order; the CEST's group, which has a change handler of its own, is not among them.
const std::vector<std::string_view>& GruposDialogoICMS();
// A group's class at rest: "form-group col col-12" for the two CST groups,
// "form-group col col-auto" for the others.
std::string ClasseRepousoICMS(std::string_view grupo);
// Its error class: "has-error" after "form-group".
std::string ClasseErroICMS(std::string_view grupo);

// ---- display rules ---------------------------------------------------------------------

// A combo value read as an integer; `semItem` when it is empty (no item chosen).
int ValorInteiro(std::string_view valor, int semItem);
// The ICMS groups that code c shows, in order; none for a code that needs no ICMS field.
std::vector<std::string_view> GruposICMSExibidos(int c);
// One script hiding the eight ICMS groups (dvICMSST1 among them).
std::string ScriptOcultaGruposICMS();
// One script showing the groups of code c; empty when c shows none.
std::string ScriptExibeGruposICMS(int c);
// Whether IPI CST v shows (and keeps) the IPI rate: only 50 does.
bool CSTIPIComAliquota(int v);

// ---- checks and the row written --------------------------------------------------------

// The CFOP edit's text read as a number, truncated toward zero; 0 when it is not a
// number text (letters, an exponent, digit grouping).
long long ValorCFOP(std::string_view texto);
// The first check that the dialog fails, in the save's order; nothing when it passes all.
std::optional<TRecusaICMS> ConfereTributacaoICMS(const TDialogoICMS& dialogo);
// The row a dialog that passed every check writes.
TLinhaICMS LinhaGravadaICMS(const TDialogoICMS& dialogo);

}  // namespace vs
