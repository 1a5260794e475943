/// AES in CBC mode with PKCS #7 padding, one whole buffer at a time: the data files' cipher stage and the text cipher
/// both run it, each with its own key, vector and words for what went wrong.
#pragma once

#include "foundation/io/bytes.h"

namespace sitework {

/// Where a run stopped: it finished, the cipher could not be set up, or the bytes did not go through (for deciphering,
/// most often a wrong key).
enum class AesCbcFailure { None, SetUp, Run };

struct AesCbcResult {
    AesCbcFailure failure = AesCbcFailure::None;
    Bytes output;
};

class AesCbc {
public:
    static constexpr std::size_t kBlockSize = 16;

    /// `keyBits` is 128 or 256 and `key` that long; `vector` is one block.
    static AesCbcResult Run(int keyBits, const std::uint8_t* key, const std::uint8_t* vector, ByteSpan input,
                            bool encrypt);
};

} // namespace sitework
