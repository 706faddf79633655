#pragma once
// The full draw of a form: its template (inside the master template when it names
// one) with the tags filled, jQuery and the client runtime added to the head, and the
// page's boot script (session URL, track number, events, start-up script, focus,
// alerts) added before </body>.

#include <string>

#include "platform/web/DrawnPage.h"
#include "platform/web/IWApplication.h"
#include "platform/web/TemplateCache.h"

namespace vs {

// The tag of the master template that takes the page template.
inline constexpr const char* kPageContentTag = "PageContent";
inline constexpr const char* kJQueryUrl = "/node_modules/jquery/dist/jquery.min.js";
inline constexpr const char* kRuntimeUrl = "/vsweb.js";

class TPageRenderer {
public:
    explicit TPageRenderer(const TTemplateCache& templates) : templates_(templates) {}

    // Throws std::runtime_error when a template is missing; handlers' errors pass.
    TDrawnPage Render(const TIWAppForm& form, const std::string& sessionUrl, unsigned long track,
                       const TPendingOutput& output) const;

private:
    void Fill(const std::vector<TTemplatePiece>& pieces, const TIWAppForm& form, TDrawnPage& out,
              const TParsedTemplate* page) const;

    const TTemplateCache& templates_;
};

// The boot data of a page as JSON (exposed for tests).
std::string BootData(const TIWAppForm& form, const std::string& sessionUrl, unsigned long track,
                     const TPendingOutput& output);

}  // namespace vs
