/*
 * Maps a file name to a Content-Type through a fixed table of extensions. Anything the table does
 * not list, or a name with no dot, is sent as application/octet-stream.
 */
#include "platform/web/http/MimeTypes.h"

#include <array>
#include <utility>

namespace vs::http {

std::string ContentTypeFor(std::string_view fileName)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 26> types{{
        {".html", "text/html; charset=utf-8"},
        {".htm", "text/html; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".json", "application/json; charset=utf-8"},
        {".map", "application/json; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"},
        {".xml", "application/xml"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".webp", "image/webp"},
        {".ico", "image/vnd.microsoft.icon"},
        {".bmp", "image/bmp"},
        {".woff", "font/woff"},
        {".woff2", "font/woff2"},
        {".ttf", "font/ttf"},
        {".otf", "font/otf"},
        {".eot", "application/vnd.ms-fontobject"},
        {".pdf", "application/pdf"},
        {".csv", "text/csv; charset=utf-8"},
        {".zip", "application/zip"},
        {".wasm", "application/wasm"},
    }};
    // Only the text from the last dot is taken, so "app.min.js" looks up ".js" and "archive.tar"
    // falls to the default. A name ending in a dot yields "." and also falls to the default.
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return "application/octet-stream";
    std::string extension(fileName.substr(dot));
    // The extension is lowered before the linear search, so ".PNG" finds ".png"; the table's keys
    // are all lower case.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [ext, type] : types)
        if (ext == extension) return std::string(type);
    return "application/octet-stream";
}

}  // namespace vs::http
