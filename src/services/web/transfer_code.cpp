// The six-character code by which a company is sent to or fetched from another device.
#include "services/web/transfer_code.h"

#include <algorithm>

namespace sitework {

bool TransferCode::IsValid(std::string_view code) {
    const auto isLetterOrDigit = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    };
    return code.size() == kLength && std::all_of(code.begin(), code.end(), isLetterOrDigit);
}

} // namespace sitework
