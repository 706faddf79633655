#pragma once
// Page scripts that open a dialog (swal of SweetAlert 1.x). The texts are plain and
// escaped here; BotaoConfirma and BotaoCancela are the HTML names of page buttons
// (fixed in the code), clicked by the dialog's callback.

#include <string>
#include <string_view>

namespace vs {

// A confirmation dialog: confirming clicks `BotaoConfirma`; cancelling clicks
// `BotaoCancela` unless it is empty. An empty `TextoCancela` hides the cancel button.
std::string MontaConfirmacao(std::string_view Titulo, std::string_view Texto,
                             std::string_view TipoAlerta, std::string_view TextoConfirma,
                             std::string_view TextoCancela, std::string_view BotaoConfirma,
                             std::string_view BotaoCancela);

// An information dialog with a title and a text.
std::string MontaAviso(std::string_view Titulo, std::string_view Texto);

}  // namespace vs
