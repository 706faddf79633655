#pragma once
// A page as it is drawn: the HTML that the drawing writes (the templates' text, the
// controls' tags), with large texts that controls hold (a label's raw HTML: a listing of
// hundreds of kilobytes) put in their places without being copied. The page goes out as
// that list of pieces, which the HTTP layer writes to the socket as they stand.
//
// While the page is drawn, writers append to Text() and Share() puts a held text at the
// end; once drawn, the page is searched and added to as one text (FindNoCase, Insert),
// whatever pieces a match or a place falls across.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/web/http/HttpTypes.h"

namespace vs {

class TDrawnPage {
public:
    // `room`: the length that the written text is expected to reach.
    explicit TDrawnPage(std::size_t room = 0) { text_.reserve(room); }

    // ---- while drawing --------------------------------------------------------------
    // The written text, to append to.
    std::string& Text() { return text_; }
    // Puts `text` at the end of the page as it stands, shared rather than copied: it must
    // not change afterwards (hold it as a const string that is replaced, never edited).
    void Share(std::shared_ptr<const std::string> text);

    // ---- once drawn -----------------------------------------------------------------
    std::size_t Size() const;
    char At(std::size_t at) const;
    // The first place at or after `from` where `lowerNeedle` stands in letters of either
    // case (ASCII), or npos; the last such place for RFindNoCase.
    std::size_t FindNoCase(std::string_view lowerNeedle, std::size_t from = 0) const;
    std::size_t RFindNoCase(std::string_view lowerNeedle) const;
    // Puts `text` at `at` (0 to Size()), before whatever stood there.
    void Insert(std::size_t at, std::string text);

    // The page's pieces in order, handed over (the page is empty afterwards).
    std::vector<http::SharedBytes> TakePieces();
    // The whole page as one text (a copy).
    std::string Str() const;

private:
    // A stretch of the page: [begin, end) of `shared`, or of the written text when null.
    struct TPiece {
        std::shared_ptr<const std::string> shared;
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    // A shared text as it stood among the written text: after its first `at` bytes.
    struct TShared {
        std::size_t at = 0;
        std::shared_ptr<const std::string> text;
    };

    const std::vector<TPiece>& Pieces() const;
    std::string_view View(const TPiece& piece) const;
    // Up to `count` bytes of the page that follow piece `index`.
    std::string After(std::size_t index, std::size_t count) const;

    std::string text_;
    std::vector<TShared> shared_;
    // Made from text_ and shared_ on the first search, then kept (and split by Insert).
    mutable std::vector<TPiece> pieces_;
    mutable bool drawn_ = false;
};

}  // namespace vs
