/// Recovers texts that were encoded with the private half of a 1024-bit RSA key.
#pragma once

#include "foundation/io/bytes.h"

#include <string>

namespace sitework {

class RsaTextDecoder {
public:
    static constexpr std::size_t kBlockSize = 128;
    static constexpr std::size_t kKeySize = 148;

    /// The public key holds its exponent in bytes 16 to 18 and its modulus from byte 20, both lowest byte first.
    explicit RsaTextDecoder(ByteSpan publicKey);

    /// Decodes every whole block. `trimEnds` drops the first and the last character of the text.
    std::string Decode(ByteSpan bytes, bool trimEnds) const;

private:
    std::string DecodeBlock(ByteSpan block) const;

    Bytes key;
};

} // namespace sitework
