/// Bytes as Base64 text (the standard alphabet, with padding) and back.
#pragma once

#include "foundation/io/bytes.h"

#include <string>
#include <string_view>

namespace sitework {

std::string EncodeBase64(ByteSpan bytes);
/// Throws `FormatError` for a text that is not whole groups of four Base64 characters.
Bytes DecodeBase64(std::string_view text);

} // namespace sitework
