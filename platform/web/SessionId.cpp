/*
 * Draws random bytes from the kernel and writes each group of three bytes as four characters of a
 * 64-letter alphabet; the check accepts only that length and alphabet.
 */
#include "platform/web/SessionId.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace vs {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr size_t kRandomBytes = 24;
// 24 bytes make 8 groups of 3, each written as 4 characters: 32 in all, with no padding because 24
// divides by 3.
constexpr size_t kIdLength = kRandomBytes / 3 * 4;

}  // namespace

std::string NewSessionId()
{
    std::array<unsigned char, kRandomBytes> bytes{};
    size_t filled = 0;
    while (filled < bytes.size()) {
        // getrandom may fill fewer bytes than asked or be interrupted by a signal; the loop goes
        // on from where it stopped, and any other error throws.
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        filled += static_cast<size_t>(got);
    }
    std::string id;
    id.reserve(kIdLength);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned group = (static_cast<unsigned>(bytes[i]) << 16) | (static_cast<unsigned>(bytes[i + 1]) << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) id.push_back(kAlphabet[(group >> shift) & 0x3Fu]);
    }
    return id;
}

bool LooksLikeSessionId(std::string_view text)
{
    if (text.size() != kIdLength) return false;
    for (char c : text)
        if (kAlphabet.find(c) == std::string_view::npos) return false;
    return true;
}

}  // namespace vs
