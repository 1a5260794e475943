/// The six-character code by which a company is sent to or fetched from another device. It names a file and goes
/// into a request, so only letters and digits are accepted, on the way in and on the way out.
#pragma once

#include <cstddef>
#include <string_view>

namespace sitework {

class TransferCode {
public:
    static constexpr std::size_t kLength = 6;
    /// What a request to the transfer service starts with, one that verifies a code and one that fetches what was
    /// sent under it; the code follows.
    static constexpr std::string_view kRequestPrefix = "code=";

    /// Exactly six ASCII letters or digits.
    static bool IsValid(std::string_view code);
};

} // namespace sitework
