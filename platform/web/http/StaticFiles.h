#pragma once
// Serves the files below one folder: GET and HEAD, the content type by extension,
// Last-Modified with If-Modified-Since. A path with "." or ".." segments, or one that
// leads outside the folder through a link, is refused; a folder or a missing file is
// a 404.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/web/http/HttpTypes.h"

namespace vs::http {

class StaticFiles {
public:
    explicit StaticFiles(std::filesystem::path root);

    // `segments`: the decoded path below the folder.
    Response Serve(const Request& request, const std::vector<std::string>& segments) const;
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace vs::http
