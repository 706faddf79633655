/*
 * Scans the pairs in order, so a repeated name yields its first value and a missing one yields
 * empty text.
 */
#include "platform/web/NameValueList.h"

namespace vs {

std::string TNameValueList::Values(const std::string& name) const
{
    for (const auto& [n, value] : pairs_)
        if (n == name) return value;
    return {};
}

bool TNameValueList::Contains(const std::string& name) const
{
    for (const auto& pair : pairs_)
        if (pair.first == name) return true;
    return false;
}

}  // namespace vs
