#pragma once
// Registers every page class under its page name in the navigation registry, so that
// AbreFormulario can open it. main() calls it once before the server starts; each page
// module adds its line in Paginas.cpp.

namespace vs {

void RegistraPaginas();

}  // namespace vs
