#pragma once
// A browser for the tests that drive the web layer's dispatcher without a socket: it
// sends each request the way a browser does (a form-encoded body) and keeps the session
// cookie that the answers set, so its session's requests are admitted. Its requests come
// from `endereco` (none when not given).

#include <string>
#include <utility>

#include "platform/web/WebDispatcher.h"

namespace vs::test {

class TNavegador {
public:
    explicit TNavegador(TWebDispatcher& dispatcher, std::string endereco = "")
        : dispatcher_(dispatcher), endereco_(std::move(endereco))
    {
    }

    http::Response Chama(const std::string& metodo, const std::string& alvo, const std::string& corpo = "")
    {
        http::Request pedido;
        pedido.method = metodo;
        pedido.target = alvo;
        pedido.body = corpo;
        pedido.clientAddress = endereco_;
        if (!corpo.empty()) pedido.headers.emplace_back("content-type", "application/x-www-form-urlencoded");
        if (!cookie_.empty()) pedido.headers.emplace_back("cookie", cookie_);
        http::Response resposta = dispatcher_.Handle(pedido);
        // A browser reads the body as one text, however it was sent.
        if (!resposta.pieces.empty()) resposta.body = resposta.BodyText();
        for (const auto& [nome, valor] : resposta.headers)
            if (nome == "Set-Cookie" && valor.find("Max-Age=0") == std::string::npos)
                cookie_ = valor.substr(0, valor.find(';'));
        return resposta;
    }

private:
    TWebDispatcher& dispatcher_;
    std::string endereco_;
    std::string cookie_;
};

}  // namespace vs::test
