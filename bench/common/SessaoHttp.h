#pragma once
// One browser session of the application driven over HTTP the way the pages' scripts
// drive it: start a session, sign in, open a page through the action channel, change
// the state combo, send actions and clicks, and send the table plug-in's callback
// requests on one keep-alive connection.

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vs::bench {

// Splits a driver's "--http HOST:PORT" into `host` and `porta`; false when there is no port.
bool SeparaEndereco(const std::string& alvo, std::string& host, unsigned short& porta);

class TSessaoHttp {
public:
    // `origem`: the local address to connect from (any of 127.0.0.0/8); empty: any.
    TSessaoHttp(const std::string& host, unsigned short porta, const std::string& origem = "");
    ~TSessaoHttp();
    TSessaoHttp(const TSessaoHttp&) = delete;
    TSessaoHttp& operator=(const TSessaoHttp&) = delete;

    // Signs in with the sign-in page's edits and button; throws when the start page
    // does not follow.
    void Entra(const std::string& usuario, const std::string& senha);
    // Clicks the sign-in page's button with those edits; the event's reply, whatever it says.
    std::string Acessa(const std::string& usuario, const std::string& senha);
    // The requests from here on go on a new connection from the local address `origem`.
    void MudaOrigem(const std::string& origem);
    // "Menu|<pagina>" through IWACAO; throws unless the page is then drawn.
    void AbrePagina(const std::string& pagina);
    // Writes `acao` into IWACAO and clicks IWBTNACAO; the event's reply.
    std::string Acao(const std::string& acao);
    // Clicks the button `controle` (its HTML name); the event's reply.
    std::string Clica(const std::string& controle);
    // Chooses item `indice` of the combo `controle` (its change event).
    void Escolhe(const std::string& controle, int indice);
    // POSTs the fields to the active page's callback; the reply body.
    std::string Callback(const std::string& nome, const std::vector<std::pair<std::string, std::string>>& campos);
    // GETs the active page, drawn in full; its HTML. Throws unless it is drawn.
    std::string Desenha();

private:
    struct TImpl;
    std::string Evento(const std::string& controle, const std::string& evento,
                       const std::vector<std::pair<std::string, std::string>>& valores);

    std::unique_ptr<TImpl> impl_;
    unsigned short porta_;
    std::string url_;    // "/<session>/"
    std::string track_;
    unsigned long long sequencia_ = 0;
};

}  // namespace vs::bench
