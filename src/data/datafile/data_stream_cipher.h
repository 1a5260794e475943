/// The cipher stage of the data files: an entry whose flags ask for enciphering (both bits 0x02 and 0x20) is kept
/// as AES-128 in CBC mode with PKCS #7 padding, keyed by the MD5 digest of the pass phrase (UTF-8). Each write draws
/// a fresh random initialisation vector and puts it in front of the enciphered bytes, so that the reader finds it.
/// Nothing falls back to plain bytes: a cipher that cannot be set up, an empty pass phrase, or bytes that do not
/// decipher throw a `FormatError`. There is no pass phrase in the program; it is a setting.
#pragma once

#include "foundation/io/bytes.h"

#include <string>
#include <string_view>

namespace sitework {

/// Takes the bytes and the pass phrase, gives the bytes transformed.
using CipherTransform = Bytes (*)(Bytes bytes, std::string_view passPhrase);

class DataStreamCipher {
public:
    static constexpr unsigned kEncipheredBits = 0x22;
    static constexpr std::size_t kVectorSize = 16;
    /// The preference that holds the pass phrase of enciphered entries.
    static constexpr std::string_view kPassPhraseKey = "data.cipherPassPhrase";

    static bool IsEnciphered(unsigned flags) { return (flags & kEncipheredBits) == kEncipheredBits; }
    static CipherTransform GetReadTransform(unsigned flags);
    static CipherTransform GetWriteTransform(unsigned flags);

    /// The bytes as they are; one function for reading, another for writing.
    static Bytes PassThroughRead(Bytes bytes, std::string_view passPhrase);
    static Bytes PassThroughWrite(Bytes bytes, std::string_view passPhrase);
    /// The vector, then the enciphered bytes.
    static Bytes OpenEncrypting(Bytes bytes, std::string_view passPhrase);
    static Bytes OpenDecrypting(Bytes bytes, std::string_view passPhrase);

    /// The pass phrase of the settings; empty when none is set.
    static std::string PassPhrase();
};

} // namespace sitework
