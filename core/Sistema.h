#pragma once
// What a browser session knows about itself: the system's fixed texts, the signed-in
// user and the subscriber account chosen in the session. Plain values only; the sign-in
// fills them, the side menu and the page tags read them.

#include <cstdint>
#include <memory>
#include <string>

namespace vs {

// The signed-in user; every number 0, every flag false, every text empty until loaded.
struct TUsuario {
    std::int32_t Codigo = 0;
    std::int32_t Tipo = 0;     // 1 administrator, 2 subscriber user
    bool Master = false;
    bool Gestor = false;       // manager of the chosen subscriber account
    std::int32_t Perfil = 0;   // access profile of the side menu
    std::string Nome;
    std::string Email;
    std::string Foto;          // address of the photo as the browser loads it
};

// The subscriber account chosen in the session; code 0 when none is chosen.
struct TAssinante {
    std::int32_t Codigo = 0;
    std::string Nome;
    std::string Fantasia;
    std::string CPFCNPJ;       // digits only
};

class TSistema {
public:
    TSistema();

    std::string Nome;          // display name, the pages' application title
    std::string PastaImagens;  // images folder as the pages address it
    std::string PastaUsuarios; // users' photo folder, relative to the current folder
    // Created in this order by the constructor and freed in the same order.
    std::unique_ptr<TAssinante> Assinante;
    std::unique_ptr<TUsuario> Usuario;

    TSistema(const TSistema&) = delete;
    TSistema& operator=(const TSistema&) = delete;
    ~TSistema();
};

}  // namespace vs
