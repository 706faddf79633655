/*
 * Holds a drawn page as its own written text (text_) with shared texts spliced in at recorded
 * offsets. Share records the offset text_ has reached. The first call that needs content runs
 * Pieces, which turns text_ and those records into an ordered list of byte ranges, each of text_
 * or of one shared text, and caches it. Size, At, the searches and Str read the page through these
 * pieces without joining it. Insert splits a piece to add text, and TakePieces hands the pieces
 * out as owned byte ranges and empties the page.
 */
#include "platform/web/DrawnPage.h"

#include <algorithm>

#include "platform/rtl/Text.h"

namespace vs {

void TDrawnPage::Share(std::shared_ptr<const std::string> text)
{
    // An empty shared text is never recorded, so it never becomes a piece. The offset is where
    // text_ ends at this moment, so share a text right after writing what comes before it.
    if (!text->empty()) shared_.push_back({text_.size(), std::move(text)});
}

const std::vector<TDrawnPage::TPiece>& TDrawnPage::Pieces() const
{
    // The list is built only on the first call; later calls return the cached list as it stands.
    if (drawn_) return pieces_;
    drawn_ = true;
    std::size_t written = 0;
    for (const auto& shared : shared_) {
        // Example: text_ "abcdef" with X shared at 2 and Y at 4 gives [0,2), X, [2,4), Y, [4,6).
        // Two texts shared at one offset follow each other with no written piece between them.
        if (shared.at > written) pieces_.push_back({nullptr, written, shared.at});
        pieces_.push_back({shared.text, 0, shared.text->size()});
        written = shared.at;
    }
    if (text_.size() > written) pieces_.push_back({nullptr, written, text_.size()});
    return pieces_;
}

std::string_view TDrawnPage::View(const TPiece& piece) const
{
    const std::string_view whole = piece.shared ? std::string_view(*piece.shared) : std::string_view(text_);
    return whole.substr(piece.begin, piece.end - piece.begin);
}

std::string TDrawnPage::After(std::size_t index, std::size_t count) const
{
    std::string bytes;
    const auto& pieces = Pieces();
    // Takes bytes from the pieces after `index` until `count` are gathered or the pieces run out,
    // so the result may be shorter near the end of the page.
    for (std::size_t i = index + 1; i < pieces.size() && bytes.size() < count; ++i)
        bytes.append(View(pieces[i]).substr(0, count - bytes.size()));
    return bytes;
}

std::size_t TDrawnPage::Size() const
{
    std::size_t size = 0;
    for (const auto& piece : Pieces()) size += piece.end - piece.begin;
    return size;
}

char TDrawnPage::At(std::size_t at) const
{
    for (const auto& piece : Pieces()) {
        const std::size_t length = piece.end - piece.begin;
        if (at < length) return View(piece)[at];
        at -= length;
    }
    // A position past the end gives '\0'.
    return '\0';
}

// A match lies inside one piece, or begins in the last bytes of a piece and ends in the
// ones after it: those are looked for in a short text made of both sides of the seam.
std::size_t TDrawnPage::FindNoCase(std::string_view lowerNeedle, std::size_t from) const
{
    if (lowerNeedle.empty()) return from <= Size() ? from : std::string::npos;
    const auto& pieces = Pieces();
    std::size_t start = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string_view view = View(pieces[i]);
        const std::size_t end = start + view.size();
        if (end > from) {
            // `local` is where `from` falls inside this piece; pieces that end at or before `from`
            // are skipped.
            const std::size_t local = from > start ? from - start : 0;
            const std::size_t inside = vs::FindNoCase(view, lowerNeedle, local);
            if (inside != std::string_view::npos) return start + inside;
            // `tail` is the last needle-minus-one bytes of the piece, but starting no earlier than
            // `local`. A match starting there can run into the next pieces; one starting earlier
            // lies wholly inside the piece and was already sought. Example: "</body>" split as
            // "</bo" and "dy>" is found here.
            const std::size_t tail = std::min(lowerNeedle.size() - 1, view.size() - local);
            if (tail > 0) {
                const std::string seam = std::string(view.substr(view.size() - tail)) + After(i, lowerNeedle.size() - 1);
                const std::size_t across = vs::FindNoCase(seam, lowerNeedle);
                // Only a match that starts in the tail counts. One starting further into the seam
                // lies in a later piece and is found when that piece is searched.
                if (across < tail) return end - tail + across;
            }
        }
        start = end;
    }
    return std::string::npos;
}

std::size_t TDrawnPage::RFindNoCase(std::string_view lowerNeedle) const
{
    const auto& pieces = Pieces();
    std::size_t end = Size();
    if (lowerNeedle.empty()) return end;
    for (std::size_t i = pieces.size(); i-- > 0;) {
        const std::string_view view = View(pieces[i]);
        const std::size_t start = end - view.size();
        // A match across the seam after this piece begins after any match inside it.
        const std::size_t tail = std::min(lowerNeedle.size() - 1, view.size());
        if (tail > 0) {
            const std::string seam = std::string(view.substr(view.size() - tail)) + After(i, lowerNeedle.size() - 1);
            // The seam is searched forward and the last start inside the tail is kept, because the
            // latest match wins.
            std::size_t last = std::string::npos;
            for (std::size_t at = vs::FindNoCase(seam, lowerNeedle); at < tail; at = vs::FindNoCase(seam, lowerNeedle, at + 1))
                last = at;
            if (last != std::string::npos) return end - tail + last;
        }
        const std::size_t inside = vs::RFindNoCase(view, lowerNeedle);
        if (inside != std::string_view::npos) return start + inside;
        end = start;
    }
    return std::string::npos;
}

void TDrawnPage::Insert(std::size_t at, std::string text)
{
    if (text.empty()) return;
    Pieces();
    auto place = pieces_.begin();
    std::size_t start = 0;
    for (; place != pieces_.end(); ++place) {
        const std::size_t length = place->end - place->begin;
        // An `at` at or past the end leaves `place` at the end, so the text is appended.
        if (at < start + length) break;
        start += length;
    }
    // Splitting makes both halves point at the same bytes with adjusted ranges, so nothing is
    // copied; at a piece boundary no split is needed. Example: a written piece [0,10) with `at` 4
    // becomes [0,4) and [4,10), and the new text goes between them.
    if (place != pieces_.end() && at > start) {
        TPiece rest = *place;
        rest.begin = place->begin + (at - start);
        place->end = rest.begin;
        place = pieces_.insert(place + 1, rest);
    }
    const std::size_t length = text.size();
    // An inserted piece owns its text, so later changes to text_ leave it intact.
    pieces_.insert(place, TPiece{std::make_shared<const std::string>(std::move(text)), 0, length});
}

std::vector<http::SharedBytes> TDrawnPage::TakePieces()
{
    Pieces();
    // text_ moves into a shared string, so the views into written pieces stay valid while any
    // handed-out SharedBytes still owns it.
    const auto written = std::make_shared<const std::string>(std::move(text_));
    std::vector<http::SharedBytes> taken;
    taken.reserve(pieces_.size());
    for (const auto& piece : pieces_) {
        const std::string_view whole = piece.shared ? std::string_view(*piece.shared) : std::string_view(*written);
        std::shared_ptr<const void> owner = piece.shared ? std::shared_ptr<const void>(piece.shared) : written;
        taken.push_back({std::move(owner), whole.substr(piece.begin, piece.end - piece.begin)});
    }
    // A moved-from string is left in an unspecified state, so text_ is cleared. With the other
    // resets, the page starts empty and rebuilds its pieces on next use.
    text_.clear();
    shared_.clear();
    pieces_.clear();
    drawn_ = false;
    return taken;
}

std::string TDrawnPage::Str() const
{
    std::string whole;
    whole.reserve(Size());
    for (const auto& piece : Pieces()) whole.append(View(piece));
    return whole;
}

}  // namespace vs
