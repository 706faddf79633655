#pragma once
// The one error type of the data-access layer. Every failure of a connection or a
// query raises it: what() carries the database server's (or client library's) own
// message, ErrorCode() its error number (0 for failures found by this layer itself).

#include <stdexcept>
#include <string>

namespace vs {

class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const std::string& message, unsigned errorCode = 0)
        : std::runtime_error(message), errorCode_(errorCode) {}

    unsigned ErrorCode() const { return errorCode_; }

private:
    unsigned errorCode_;
};

}  // namespace vs
