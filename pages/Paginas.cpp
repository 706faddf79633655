/*
 * Registers each page class under the name AbreFormulario uses to open it. These names must match
 * the ones used elsewhere, such as Base_NCM_Ed opened from the notifications page and Base_NCM
 * checked in the side menu.
 */
#include "pages/Paginas.h"

#include "core/Navegacao.h"
#include "pages/Assinantes/Assinantes.h"
#include "pages/Assinantes_Ed/Assinantes_Ed.h"
#include "pages/Base_NCM/Base_NCM.h"
#include "pages/Base_NCM_Ed/Base_NCM_Ed.h"
#include "pages/Inicio_Administrador/Inicio_Administrador.h"
#include "pages/Inicio_Assinante/Inicio_Assinante.h"
#include "pages/Notificacoes/Notificacoes.h"

namespace vs {

void RegistraPaginas()
{
    RegistraPagina<TfrmInicio_Administrador>("Inicio_Administrador");
    RegistraPagina<TfrmInicio_Assinante>("Inicio_Assinante");
    RegistraPagina<TfrmAssinantes>("Assinantes");
    RegistraPagina<TfrmAssinantes_Ed>("Assinantes_Ed");
    RegistraPagina<TfrmBase_NCM>("Base_NCM");
    RegistraPagina<TfrmBase_NCM_Ed>("Base_NCM_Ed");
    RegistraPagina<TfrmNotificacoes>("Notificacoes");
}

}  // namespace vs
