/// Enciphers a text with a passphrase into a Base64 text and back: AES with a 256-bit key in CBC mode with PKCS #7
/// padding, the key derived from the passphrase (UTF-8) and the salt by PBKDF2 with HMAC-SHA1. The salt, the
/// initialisation vector and the iteration count are settings, not parts of the program; a text enciphered with the
/// same settings reads back wherever they are the same.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sitework {

struct TextCipherSettings {
    static constexpr std::string_view kSaltKey = "crypto.text.salt";
    static constexpr std::string_view kInitVectorKey = "crypto.text.initVector";
    static constexpr std::string_view kIterationsKey = "crypto.text.iterations";
    static constexpr std::int32_t kDefaultIterations = 2;

    std::int32_t iterations = kDefaultIterations;
    std::int32_t keySize = 256;
    /// At least 8 bytes of text.
    std::string salt;
    /// 16 bytes of text, the cipher's block.
    std::string initVector;

    /// The settings as the preferences hold them.
    static TextCipherSettings FromPreferences();
};

/// The settings are unusable, the text is not Base64, or it does not decipher with this passphrase.
struct TextCipherError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TextCipher {
public:
    static std::string Encrypt(std::string_view plainText, std::string_view passphrase,
                               const TextCipherSettings& settings = TextCipherSettings::FromPreferences());
    static std::string Decrypt(std::string_view cipherText, std::string_view passphrase,
                               const TextCipherSettings& settings = TextCipherSettings::FromPreferences());
};

} // namespace sitework
