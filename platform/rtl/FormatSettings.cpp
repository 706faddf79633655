/*
 * Gives every caller the same default-built settings object, made once.
 */
#include "platform/rtl/FormatSettings.h"

namespace vs {

const TFormatSettings& FormatSettings() {
    static const TFormatSettings brazilian{};
    return brazilian;
}

}  // namespace vs
