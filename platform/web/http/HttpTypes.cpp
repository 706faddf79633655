/*
 * Implements the lookups and builders of the request and response values. Request headers are
 * matched exactly, because their names are stored in lower case. Response headers are matched
 * ignoring ASCII case through SameName, so SetHeader replaces a header however the caller spelled
 * it. A body held as pieces takes precedence over `body` in BodySize and BodyText.
 */
#include "platform/web/http/HttpTypes.h"

#include <utility>
#include <boost/beast/http/status.hpp>

#include "platform/rtl/Escape.h"

namespace vs::http {

namespace {

// Compares the names byte by byte after tolower, so "content-type" and "Content-Type" are one
// name. The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

// Returns the first match only. The name must already be lower case, since the comparison is
// exact.
std::string Request::Header(const std::string& lowerName) const
{
    for (const auto& [name, value] : headers)
        if (name == lowerName) return value;
    return {};
}

std::vector<std::string> Request::Cookies(const std::string& name) const
{
    std::vector<std::string> values;
    for (const auto& [header, value] : headers) {
        if (header != "cookie") continue;
        // Walks the header's "name=value" pairs split at ';'. For "a=1; b=2" and the name "b": the
        // first pair spans 0..3 and its name "a" does not match. The second starts at 4, skips the
        // space to 5, finds '=' at 6 and yields "2". Every Cookie header is searched, so repeated
        // cookies all come back.
        size_t start = 0;
        while (start < value.size()) {
            size_t end = value.find(';', start);
            if (end == std::string::npos) end = value.size();
            const size_t first = value.find_first_not_of(' ', start);
            const size_t equals = value.find('=', start);
            if (first < end && equals < end && value.compare(first, equals - first, name) == 0)
                values.push_back(value.substr(equals + 1, end - equals - 1));
            start = end + 1;
        }
    }
    return values;
}

void Response::SetHeader(const std::string& name, const std::string& value)
{
    // Only the first header with a matching name is replaced; any further ones of that name, added
    // by AddHeader, stay.
    for (auto& header : headers) {
        if (SameName(header.first, name)) {
            header.second = value;
            return;
        }
    }
    headers.emplace_back(name, value);
}

std::string Response::Header(const std::string& name) const
{
    for (const auto& header : headers)
        if (SameName(header.first, name)) return header.second;
    return {};
}

std::size_t SizeOf(const std::vector<SharedBytes>& pieces)
{
    std::size_t size = 0;
    for (const auto& piece : pieces) size += piece.bytes.size();
    return size;
}

std::size_t Response::BodySize() const
{
    return pieces.empty() ? body.size() : SizeOf(pieces);
}

std::string Response::BodyText() const
{
    if (pieces.empty()) return body;
    std::string text;
    text.reserve(BodySize());
    for (const auto& piece : pieces) text.append(piece.bytes);
    return text;
}

Response TextResponse(unsigned status, std::string text, const std::string& contentType)
{
    Response response;
    response.status = status;
    response.body = std::move(text);
    response.SetHeader("Content-Type", contentType);
    return response;
}

Response PiecesResponse(unsigned status, std::vector<SharedBytes> pieces, const std::string& contentType)
{
    Response response;
    response.status = status;
    response.pieces = std::move(pieces);
    response.SetHeader("Content-Type", contentType);
    return response;
}

// The names of the statuses the server answers with; others keep the standard English one.
std::string StatusName(unsigned status)
{
    switch (status) {
    case 400: return "Pedido inválido";
    case 404: return "Não encontrado";
    case 405: return "Método não permitido";
    case 408: return "Tempo esgotado";
    case 413: return "Pedido grande demais";
    case 415: return "Tipo de conteúdo não aceito";
    case 417: return "Expectativa não atendida";
    case 431: return "Cabeçalhos grandes demais";
    case 500: return "Erro no servidor";
    case 503: return "Serviço indisponível";
    // Any other code takes Beast's standard reason phrase for that status.
    default: return std::string(boost::beast::http::obsolete_reason(static_cast<boost::beast::http::status>(status)));
    }
}

Response ErrorPage(unsigned status, const std::string& message)
{
    const std::string title = std::to_string(status) + " " + StatusName(status);
    Response response = TextResponse(status,
                                     "<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\"><title>" + HtmlEscape(title) +
                                         "</title></head><body><h1>" + HtmlEscape(title) + "</h1><p>" +
                                         HtmlEscape(message) + "</p></body></html>\n",
                                     "text/html; charset=utf-8");
    response.SetHeader("Cache-Control", "no-store");
    return response;
}

Response Redirect(unsigned status, const std::string& location)
{
    Response response;
    response.status = status;
    response.SetHeader("Location", location);
    response.SetHeader("Cache-Control", "no-store");
    return response;
}

}  // namespace vs::http
