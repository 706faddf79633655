/*
 * Drives one application session over a single Beast keep-alive connection, as a browser page
 * would. TImpl owns the socket, the read buffer and the session cookie, and every public call goes
 * through its Pede. The constructor starts the session with a GET of / and follows the redirect.
 * Desenha must run after an event that changes the page, so that track_ holds the drawn page's
 * track number. url_, track_ and the event sequence carry the session from call to call.
 */
#include "bench/common/SessaoHttp.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <regex>
#include <stdexcept>

#include "tests/support/FormEncode.h"

namespace vs::bench {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

struct TSessaoHttp::TImpl {
    static constexpr std::size_t kLeitura = 64 * 1024;  // what Beast's read takes at most per call

    asio::io_context io;
    beast::tcp_stream stream{io};
    beast::flat_buffer buffer;
    std::string host;
    std::string cookie;  // the session's cookie, as a browser keeps it

    void Conecta(unsigned short porta, const std::string& origem)
    {
        asio::ip::tcp::resolver resolver(io);
        const asio::ip::tcp::endpoint destino = *resolver.resolve(host, std::to_string(porta)).begin();
        auto& socket = stream.socket();
        // Closing first lets Conecta serve MudaOrigem, which reconnects the same session on a new
        // socket.
        if (socket.is_open()) socket.close();
        // Otherwise bytes left from the old connection would be read as the start of the next
        // response.
        buffer.clear();
        socket.open(destino.protocol());
        // Port 0 lets the system pick the local port; binding before connect fixes only the source
        // address.
        if (!origem.empty()) socket.bind(asio::ip::tcp::endpoint(asio::ip::make_address(origem), 0));
        socket.connect(destino);
    }

    http::response<http::string_body> Pede(http::verb metodo, const std::string& alvo, const std::string& corpo)
    {
        // 11 is HTTP/1.1; with keep_alive the connection stays open for the next request.
        http::request<http::string_body> pedido{metodo, alvo, 11};
        pedido.set(http::field::host, host);
        pedido.keep_alive(true);
        if (!cookie.empty()) pedido.set(http::field::cookie, cookie);
        if (metodo == http::verb::post) {
            pedido.set(http::field::content_type, "application/x-www-form-urlencoded");
            pedido.body() = corpo;
            pedido.prepare_payload();
        }
        http::write(stream, pedido);
        // Beast reads no more than the buffer's free room at a time (at least 512 bytes):
        // without room, a page of a megabyte took some 1,800 receive calls.
        buffer.reserve(kLeitura);
        http::response<http::string_body> resposta;
        http::read(stream, buffer, resposta);
        for (const auto& campo : resposta.base()) {
            const std::string valor(campo.value());
            // A Set-Cookie with Max-Age=0 is skipped, so the session's cookie stays. Otherwise
            // only name=value is kept: "vs=abc; Path=/; HttpOnly" becomes "vs=abc".
            if (campo.name() == http::field::set_cookie && valor.find("Max-Age=0") == std::string::npos)
                cookie = valor.substr(0, valor.find(';'));
        }
        return resposta;
    }
};

bool SeparaEndereco(const std::string& alvo, std::string& host, unsigned short& porta)
{
    const auto doisPontos = alvo.rfind(':');
    if (doisPontos == std::string::npos)
        return false;
    host = alvo.substr(0, doisPontos);
    porta = static_cast<unsigned short>(std::stoi(alvo.substr(doisPontos + 1)));
    return true;
}

TSessaoHttp::TSessaoHttp(const std::string& host, unsigned short porta, const std::string& origem)
    : impl_(std::make_unique<TImpl>()), porta_(porta)
{
    // host is set first because Conecta resolves it.
    impl_->host = host;
    impl_->Conecta(porta, origem);
    const auto inicio = impl_->Pede(http::verb::get, "/", "");
    url_ = std::string(inicio[http::field::location]);
    // A new session answers / with a 302 whose Location is the session's path; every later request
    // goes under it.
    if (inicio.result_int() != 302 || url_.empty())
        throw std::runtime_error("no session: " + std::to_string(inicio.result_int()));
    // The first draw gives track_, which the first event needs.
    Desenha();
}

TSessaoHttp::~TSessaoHttp() = default;

std::string TSessaoHttp::Desenha()
{
    auto pagina = impl_->Pede(http::verb::get, url_, "");
    // The boot script, near the page's end, holds the track number; a regular
    // expression over a page of a megabyte would cost the driver more than the server.
    std::string& corpo = pagina.body();
    const std::string marca = "\"track\":";
    // The search starts from the end, where the boot script is. A page ending in "track":42} gives
    // track_ "42". A marker with no digit after it leaves fim equal to inicio, and the draw
    // throws.
    const auto at = corpo.rfind(marca);
    const auto inicio = at == std::string::npos ? at : at + marca.size();
    const auto fim = at == std::string::npos ? at : corpo.find_first_not_of("0123456789", inicio);
    if (pagina.result_int() != 200 || at == std::string::npos || fim == inicio)
        throw std::runtime_error("page not drawn: " + std::to_string(pagina.result_int()));
    track_ = corpo.substr(inicio, fim - inicio);
    return std::move(corpo);
}

std::string TSessaoHttp::Evento(const std::string& controle, const std::string& evento,
                                const std::vector<std::pair<std::string, std::string>>& valores)
{
    std::vector<std::pair<std::string, std::string>> campos = {
        {"vs_track", track_}, {"vs_seq", std::to_string(++sequencia_)}, {"vs_control", controle}, {"vs_event", evento}};
    campos.insert(campos.end(), valores.begin(), valores.end());
    const auto resposta = impl_->Pede(http::verb::post, url_ + "event", test::FormBody(campos));
    if (resposta.result_int() != 200)
        throw std::runtime_error("event " + controle + " failed: " + resposta.body());
    static const std::regex enderecoNovo("\"url\":\"(/[^\"]+/)\"");
    std::smatch novoEndereco;  // the session moved (a sign-in)
    // On a sign-in the reply names the new session path. Later requests, including the Desenha
    // that follows, go there.
    if (std::regex_search(resposta.body(), novoEndereco, enderecoNovo))
        url_ = novoEndereco[1].str();
    return resposta.body();
}

std::string TSessaoHttp::Acessa(const std::string& usuario, const std::string& senha)
{
    return Evento("BTNACESSAR", "click", {{"EDTUSR_EMAIL", usuario}, {"EDTUSR_SENHA", senha}});
}

void TSessaoHttp::MudaOrigem(const std::string& origem)
{
    // The cookie and url_ survive the reconnect, so the session goes on from the new address.
    impl_->Conecta(porta_, origem);
}

void TSessaoHttp::Entra(const std::string& usuario, const std::string& senha)
{
    Acessa(usuario, senha);
    // Desenha runs after the sign-in, so it reads the page at the possibly new url_ and refreshes
    // track_. Any data-vs-pagina starting with Inicio_ counts as a start page.
    if (Desenha().find("data-vs-pagina=\"Inicio_") == std::string::npos)
        throw std::runtime_error("sign-in of " + usuario + " did not reach a start page");
}

void TSessaoHttp::AbrePagina(const std::string& pagina)
{
    Evento("IWBTNACAO", "click", {{"IWACAO", "Menu|" + pagina}});
    // The drawn page's data-vs-pagina must equal the requested name exactly.
    if (Desenha().find("data-vs-pagina=\"" + pagina + "\"") == std::string::npos)
        throw std::runtime_error("page " + pagina + " did not open");
}

std::string TSessaoHttp::Acao(const std::string& acao)
{
    return Evento("IWBTNACAO", "click", {{"IWACAO", acao}});
}

std::string TSessaoHttp::Clica(const std::string& controle)
{
    return Evento(controle, "click", {});
}

void TSessaoHttp::Escolhe(const std::string& controle, int indice)
{
    Evento(controle, "change", {{controle, std::to_string(indice)}});
}

std::string TSessaoHttp::Callback(const std::string& nome,
                                  const std::vector<std::pair<std::string, std::string>>& campos)
{
    // Callbacks carry neither the track nor a sequence number, so track_ and sequencia_ stay as
    // they are.
    const auto resposta = impl_->Pede(http::verb::post, url_ + "callback/" + nome, test::FormBody(campos));
    if (resposta.result_int() != 200)
        throw std::runtime_error("callback " + nome + ": " + std::to_string(resposta.result_int()));
    return resposta.body();
}

}  // namespace vs::bench
