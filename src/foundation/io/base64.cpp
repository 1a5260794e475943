// Bytes as Base64 text and back, through the crypto library's block coder.
#include "foundation/io/base64.h"

#include <openssl/evp.h>

namespace sitework {

std::string EncodeBase64(ByteSpan bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

Bytes DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        throw FormatError("Base64 text comes in groups of four characters");
    }
    Bytes bytes(text.size() / 4 * 3);
    const int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    if (length < 0) {
        throw FormatError("The text is not Base64");
    }
    // The block coder counts the padding as bytes.
    const std::size_t padding = text.ends_with("==") ? 2 : (text.ends_with('=') ? 1 : 0);
    bytes.resize(static_cast<std::size_t>(length) - padding);
    return bytes;
}

} // namespace sitework
