#pragma once
// The asynchronous events of controls: one table gives each its key in a form text
// ("OnAsyncClick") and its name in the protocol between the page and the server
// ("click"), so the form reader, the page's boot data and the event route agree.

#include <array>
#include <string_view>

namespace vs {

enum class TAsyncEvent { Click, Change, Exit };

struct TAsyncEventNames {
    TAsyncEvent event;
    std::string_view formKey;   // the setting of a component in its form text
    std::string_view wireName;  // vs_event of a posted event, and the boot data's event lists
};

inline constexpr std::array<TAsyncEventNames, 3> kAsyncEvents{{
    {TAsyncEvent::Click, "OnAsyncClick", "click"},
    {TAsyncEvent::Change, "OnAsyncChange", "change"},
    {TAsyncEvent::Exit, "OnAsyncExit", "exit"},
}};

// The entry of an event by its form-text key or by its protocol name; null when none.
inline const TAsyncEventNames* AsyncEventByFormKey(std::string_view key)
{
    for (const auto& names : kAsyncEvents)
        if (names.formKey == key) return &names;
    return nullptr;
}

inline const TAsyncEventNames* AsyncEventByWireName(std::string_view name)
{
    for (const auto& names : kAsyncEvents)
        if (names.wireName == name) return &names;
    return nullptr;
}

}  // namespace vs
