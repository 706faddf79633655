/*
 * Builds SweetAlert swal calls as script text: each user text goes through Aspas as an escaped,
 * double-quoted literal, while the button names go in bare, as script identifiers whose click()
 * the callback calls.
 */
#include "core/ScriptsDialogo.h"

#include "platform/rtl/Escape.h"

namespace vs {
namespace {

// A double-quoted script string holding `texto`.
std::string Aspas(std::string_view texto) { return "\"" + JsStringEscape(texto, '"') + "\""; }

}  // namespace

std::string MontaConfirmacao(std::string_view Titulo, std::string_view Texto,
                             std::string_view TipoAlerta, std::string_view TextoConfirma,
                             std::string_view TextoCancela, std::string_view BotaoConfirma,
                             std::string_view BotaoCancela) {
    std::string script = "swal({ ";
    script += "    title: " + Aspas(Titulo) + ", ";
    script += "    text: " + Aspas(Texto) + ", ";
    script += "    type: " + Aspas(TipoAlerta) + ", ";
    script += "    showCancelButton: ";
    // An empty TextoCancela turns the cancel button off, though cancelButtonText is still written.
    script += TextoCancela.empty() ? "     false, " : "     true, ";
    script += "    confirmButtonColor: \"#DD6B55\", ";
    script += "    confirmButtonText: " + Aspas(TextoConfirma) + ", ";
    script += "    cancelButtonText: " + Aspas(TextoCancela) + ", ";
    script += "    closeOnConfirm: true, ";
    script += "    closeOnCancel: true ";
    script += "  }, function(isConfirm) { ";
    script += "    if (isConfirm) { ";
    // With BotaoConfirma btnOk the confirm branch reads btnOk.click(); the cancel branch stays
    // empty when BotaoCancela is empty.
    script += "      " + std::string(BotaoConfirma) + ".click(); ";
    script += "    } ";
    script += "    else { ";
    if (!BotaoCancela.empty()) script += "      " + std::string(BotaoCancela) + ".click(); ";
    script += "    } ";
    script += "  });";
    return script;
}

std::string MontaAviso(std::string_view Titulo, std::string_view Texto) {
    // MontaAviso("A", "B") gives swal("A", "B", "info");.
    return "swal(" + Aspas(Titulo) + ", " + Aspas(Texto) + ", \"info\");";
}

}  // namespace vs
