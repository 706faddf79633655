#include "platform/rtl/Errors.h"

#include <cstring>

namespace vs {

EInOutError MakeInOutError(const std::string& what, int errorCode) {
    char buffer[256];
    // GNU strerror_r returns the message pointer (possibly not `buffer`).
    const char* text = strerror_r(errorCode, buffer, sizeof buffer);
    return EInOutError(what + ": " + text, errorCode);
}

}  // namespace vs
