/*
 * Builds and sends the field-group scripts. Two builders return the script text, and two senders
 * hand it to the current web application. The class change goes into the current asynchronous
 * reply, and the display change into the page's start-up script.
 */
#include "pages/comum/GruposCampos.h"

#include <stdexcept>

#include "platform/web/IWApplication.h"

namespace vs {
namespace {

TIWApplication& Aplicacao()
{
    TIWApplication* aplicacao = WebApplication();
    // Outside a request there is no application to send to, so this throws instead of using a null
    // pointer.
    if (aplicacao == nullptr) throw std::logic_error("a field group changed outside a request of a session");
    return *aplicacao;
}

}  // namespace

std::string ScriptClasseGrupo(std::string_view grupo, std::string_view classes)
{
    return "document.getElementById(\"" + std::string(grupo) + "\").className = \"" + std::string(classes) + "\";";
}

std::string ScriptExibeGrupo(std::string_view grupo, bool exibe)
{
    return "document.getElementById(\"" + std::string(grupo) + "\").style.display = '" + (exibe ? "block" : "none") +
           "';";
}

void MudaClasseGrupo(std::string_view grupo, std::string_view classes)
{
    Aplicacao().CallBackResponse().AddJavaScriptToExecute(ScriptClasseGrupo(grupo, classes));
}

void MudaExibicaoGrupo(std::string_view grupo, bool exibe)
{
    Aplicacao().AddToInitProc(ScriptExibeGrupo(grupo, exibe));
}

}  // namespace vs
