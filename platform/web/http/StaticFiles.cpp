/*
 * Resolves a request's decoded segments below the root folder into a Response that names the file
 * for the server to stream; the file is not read here. Each path is resolved through its links
 * with fs::canonical and then checked element by element to lie under the root, so a link pointing
 * outside is a 404. The modification time, as an HTTP date, serves both as Last-Modified and as
 * the value If-Modified-Since must match.
 */
#include "platform/web/http/StaticFiles.h"

#include <chrono>
#include <ctime>
#include <system_error>

#include "platform/web/http/MimeTypes.h"

namespace vs::http {

namespace fs = std::filesystem;

namespace {

std::string HttpDate(fs::file_time_type time)
{
    const auto system = std::chrono::file_clock::to_sys(time);
    const std::time_t seconds = std::chrono::system_clock::to_time_t(system);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
    return text;
}

bool InsideRoot(const fs::path& root, const fs::path& candidate)
{
    auto r = root.begin();
    auto c = candidate.begin();
    // Each element of the root must equal the candidate's element at the same place, so "/srv/www"
    // admits "/srv/www/a" but not "/srv/wwwx/a".
    for (; r != root.end(); ++r, ++c) {
        if (r->empty()) continue;  // a trailing separator of the root
        if (c == candidate.end() || *r != *c) return false;
    }
    return true;
}

}  // namespace

StaticFiles::StaticFiles(fs::path root)
{
    std::error_code ec;
    root_ = fs::weakly_canonical(fs::absolute(root), ec);
    if (ec) root_ = fs::absolute(root);
}

Response StaticFiles::Serve(const Request& request, const std::vector<std::string>& segments) const
{
    if (request.method != "GET" && request.method != "HEAD") {
        Response response = ErrorPage(405, "Este endereço só atende GET e HEAD.");
        response.SetHeader("Allow", "GET, HEAD");
        return response;
    }
    fs::path path = root_;
    for (const auto& segment : segments) {
        // "." and ".." are refused before the path is built. Empty segments from "//" or a final
        // "/" are skipped, so "/a//b/" serves "a/b".
        if (segment == "." || segment == "..") return ErrorPage(400, "O caminho não pode ter \".\" nem \"..\".");
        if (segment.empty()) continue;
        path /= segment;
    }
    std::error_code ec;
    const fs::path real = fs::canonical(path, ec);
    if (ec || !InsideRoot(root_, real) || !fs::is_regular_file(real, ec))
        return ErrorPage(404, kFileNotFound);
    const auto size = fs::file_size(real, ec);
    const auto modified = fs::last_write_time(real, ec);
    if (ec) return ErrorPage(404, kFileNotFound);

    Response response;
    const std::string lastModified = HttpDate(modified);
    response.SetHeader("Last-Modified", lastModified);
    response.SetHeader("Cache-Control", "no-cache");
    // The match is exact text, not a date comparison: only the very string this server sends for
    // the file gives a 304, which carries no Content-Type or file.
    if (request.Header("if-modified-since") == lastModified) {
        response.status = 304;
        return response;
    }
    response.SetHeader("Content-Type", ContentTypeFor(real.filename().string()));
    response.file = real;
    response.fileSize = size;
    response.headOnly = request.method == "HEAD";
    return response;
}

}  // namespace vs::http
