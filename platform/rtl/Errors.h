#pragma once
// The run-time errors that the platform routines raise. All derive from
// std::runtime_error, so a handler that catches std::exception sees their message.

#include <stdexcept>
#include <string>

namespace vs {

// A file could not be created, opened, read or written. ErrorCode is the operating
// system's error number (errno); the message carries the system's text for it.
class EInOutError : public std::runtime_error {
public:
    EInOutError(const std::string& message, int errorCode)
        : std::runtime_error(message), ErrorCode(errorCode) {}

    int ErrorCode;
};

// A text or a set of values could not be converted (a date that does not exist, ...).
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An error whose message is written for the user (in Portuguese, in his terms), so that
// it may be shown as it is where the user is told why something failed.
class EUserFacingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Builds an EInOutError for `what` (usually a path) from the error number `errorCode`.
EInOutError MakeInOutError(const std::string& what, int errorCode);

}  // namespace vs
