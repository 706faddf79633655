#pragma once
// The master template's session tags: system name, page title, the chosen subscriber's
// name and CPF/CNPJ, the user's name, e-mail and photo, and the side menu. Texts are
// escaped for the HTML they land in; the side menu is HTML already.

#include <string>

#include "core/Sistema.h"

namespace vs {

// Sets `valor` for a session tag and returns true; leaves it alone and returns false for
// any other tag. Tag names are compared exactly.
bool PreencheTagSessao(const std::string& tag, const std::string& tituloPagina, const TSistema& sistema,
                       const std::string& menuHtml, std::string& valor);

// The CPF/CNPJ through its picture: more than 11 characters as a CNPJ
// (00.000.000/0000-00), else as a CPF (000.000.000-00); an empty one (no subscriber
// chosen) as the empty text.
std::string FormataDocumentoAssinante(const std::string& cpfcnpj);

}  // namespace vs
