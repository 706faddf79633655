/*
 * Maps page names to page factories in one process-wide registry, and opens from inside a
 * session's request the page that a name asks for. RegistraPagina accepts only the names in
 * kPaginas and fills the map under its mutex. The lookups read the map under the same lock and
 * return copies, so no factory runs while the lock is held. Everything that touches the running
 * application goes through AplicacaoAtual, which throws std::logic_error when no request is
 * current.
 */
#include "core/Navegacao.h"

#include <array>
#include <map>
#include <mutex>
#include <stdexcept>

#include "core/ScriptsNotificacao.h"
#include "core/UserSession.h"
#include "platform/web/IWApplication.h"
#include "platform/web/WebLog.h"

namespace vs {

namespace {

// The page names, in the order they are compared.
constexpr std::array<const char*, 7> kPaginas{"Assinantes",           "Assinantes_Ed",    "Base_NCM", "Base_NCM_Ed",
                                              "Inicio_Administrador", "Inicio_Assinante", "Notificacoes"};

// Each search name is paired with the script that hides its dialog; a name not listed adds no
// script, though FechaBusca still returns the key.
constexpr std::array<std::pair<const char*, const char*>, 5> kBuscas{{
    {"assinantes", "$('#ModalBuscaAssinante').modal('hide');"},
    {"municipios", "$('#ModalBuscaMunicipio').modal('hide');"},
    {"planos", "$('#ModalBuscaPlano').modal('hide');"},
    {"usuarios", "$('#ModalBuscaUsuario').modal('hide');"},
    {"usuarios_perfis", "$('#ModalBuscaPerfil').modal('hide');"},
}};

constexpr char kPaginaIndisponivel[] = "Esta página ainda não está disponível.";

struct TRegistro {
    std::mutex mutex;
    std::map<std::string, TFormFactory> paginas;
};

// A function-local static is built on its first call, so registering pages from main does not
// depend on the order in which globals start.
TRegistro& Registro()
{
    static TRegistro registro;
    return registro;
}

// Returns a copy, so the caller runs it after the lock is gone; an unknown name gives an empty
// factory, which tests false.
TFormFactory FabricaDe(const std::string& nome)
{
    auto& registro = Registro();
    std::lock_guard lock(registro.mutex);
    auto it = registro.paginas.find(nome);
    return it == registro.paginas.end() ? TFormFactory{} : it->second;
}

TIWApplication& AplicacaoAtual()
{
    TIWApplication* aplicacao = WebApplication();
    if (aplicacao == nullptr) throw std::logic_error("navigation outside a request of a session");
    return *aplicacao;
}

}  // namespace

// Registering a name again replaces its factory. "Sair" is not in the table, so it never gets a
// factory and always reaches Terminate in AbreFormulario.
bool RegistraPagina(const std::string& NomePagina, TFormFactory Fabrica)
{
    bool conhecida = false;
    for (const char* nome : kPaginas) conhecida = conhecida || NomePagina == nome;
    if (!conhecida) throw std::invalid_argument("\"" + NomePagina + "\" is not a page name of the navigation table");
    auto& registro = Registro();
    std::lock_guard lock(registro.mutex);
    registro.paginas[NomePagina] = std::move(Fabrica);
    return true;
}

bool PaginaRegistrada(const std::string& NomePagina)
{
    return static_cast<bool>(FabricaDe(NomePagina));
}

// The factories come in name order, the order the map keeps.
std::vector<TFormFactory> PaginasRegistradas()
{
    auto& registro = Registro();
    std::lock_guard lock(registro.mutex);
    std::vector<TFormFactory> fabricas;
    for (const auto& [nome, fabrica] : registro.paginas) fabricas.push_back(fabrica);
    return fabricas;
}

void AbreFormulario(const std::string& NomeForm)
{
    TIWApplication& aplicacao = AplicacaoAtual();
    const TFormFactory fabrica = FabricaDe(NomeForm);
    if (!fabrica && NomeForm != "Sair") {
        // A name that opens no page (a menu row naming a page this build does not know, or
        // does not offer yet): the user stays on the page he is on, told so, rather than
        // losing it and his session with it.
        WebLog("navigation: no page opens for \"" + NomeForm + "\"");
        AvisaPaginaIndisponivel();
        return;
    }
    // The active page is released before the next one is created, and also before the session ends
    // for "Sair".
    if (TIWAppForm* ativa = aplicacao.ActiveForm()) ativa->Release();
    if (fabrica)
        aplicacao.CreateForm(fabrica)->Show();
    else
        aplicacao.Terminate();
}

void AvisaPaginaIndisponivel()
{
    AplicacaoAtual().AddToInitProc(NotificaInfo("", kPaginaIndisponivel, "fas fa-info-circle", "4000"));
}

// Every entry is compared, with no early exit; the names differ, so at most one script is added.
std::string FechaBusca(const std::string& NomeBusca, const std::string& Chave)
{
    for (const auto& [nome, script] : kBuscas) {
        if (NomeBusca == nome) AplicacaoAtual().CallBackResponse().AddJavaScriptToExecute(script);
    }
    return Chave;
}

std::string FechaBusca(const std::string& NomeBusca)
{
    TfrmUserSession* sessao = UserSession();
    if (sessao == nullptr) throw std::logic_error("FechaBusca outside a request of a session");
    return FechaBusca(NomeBusca, sessao->Chave);
}

}  // namespace vs
