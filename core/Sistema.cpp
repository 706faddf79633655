/*
 * Sets the session's fixed names and folders and creates empty subscriber and user records, freed
 * again on destruction.
 */
#include "core/Sistema.h"

namespace vs {

TSistema::TSistema()
    : Nome("Vendrasol"),
      PastaImagens("assets/images/"),
      PastaUsuarios("users/"),
      Assinante(std::make_unique<TAssinante>()),
      Usuario(std::make_unique<TUsuario>())
{
}

TSistema::~TSistema()
{
    Assinante.reset();
    Usuario.reset();
}

}  // namespace vs
