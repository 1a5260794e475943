// Enciphers a text with a passphrase into a Base64 text and back: AES with a 256-bit key in CBC mode with PKCS #7
// padding, the key derived from the passphrase (UTF-8) and the salt by PBKDF2 with HMAC-SHA1.
#include "data/crypto/text_cipher.h"

#include "data/crypto/aes_cbc.h"
#include "engine_api/system/preferences.h"
#include "foundation/io/base64.h"

#include <openssl/evp.h>

#include <utility>
#include <vector>

namespace sitework {

namespace {

constexpr std::size_t kBlockSize = AesCbc::kBlockSize;
constexpr std::size_t kMinimumSalt = 8;

// The same passphrase, salt and iteration count give the same key, so a text deciphers only with
// the settings it was enciphered with.
Bytes DeriveKey(std::string_view passphrase, const TextCipherSettings& settings) {
    // AesCbc::Run takes any size other than 256 as 128, so this check keeps the cipher and the
    // key's 32 bytes in step.
    if (settings.keySize != 256) {
        throw TextCipherError("the text cipher's key is 256 bits");
    }
    // The vector is handed on as a bare pointer without a length, so its size must be exactly one
    // block, 16 bytes, before it gets there.
    if (settings.salt.size() < kMinimumSalt || settings.initVector.size() != kBlockSize || settings.iterations < 1) {
        throw TextCipherError("the text cipher's salt, initialisation vector or iteration count is not set up");
    }
    Bytes key(static_cast<std::size_t>(settings.keySize / 8));
    if (PKCS5_PBKDF2_HMAC_SHA1(passphrase.data(), static_cast<int>(passphrase.size()),
                               reinterpret_cast<const unsigned char*>(settings.salt.data()),
                               static_cast<int>(settings.salt.size()), settings.iterations,
                               static_cast<int>(key.size()), key.data()) != 1) {
        throw TextCipherError("the text cipher's key could not be derived");
    }
    return key;
}

Bytes Run(const Bytes& input, std::string_view passphrase, const TextCipherSettings& settings, bool encrypt) {
    // Derived afresh for each text, so every call pays for the full iteration count.
    const Bytes key = DeriveKey(passphrase, settings);
    const auto* vector = reinterpret_cast<const unsigned char*>(settings.initVector.data());
    AesCbcResult result = AesCbc::Run(settings.keySize, key.data(), vector, input, encrypt);
    if (result.failure == AesCbcFailure::SetUp) {
        throw TextCipherError("the text cipher could not start");
    }
    // When deciphering, this covers input that is not made of whole blocks as well as padding that
    // does not check out, which is how a wrong key usually shows.
    if (result.failure == AesCbcFailure::Run) {
        throw TextCipherError(encrypt ? "the text could not be enciphered"
                                      : "the text does not decipher with this passphrase");
    }
    // A member of a local is not moved by a plain return, so without the explicit move the buffer
    // would be copied.
    return std::move(result.output);
}

// Turns the decoder's FormatError into the cipher's own error, so a caller of Decrypt handles bad
// Base64 like its other failures.
Bytes FromBase64(std::string_view text) {
    try {
        return DecodeBase64(text);
    } catch (const FormatError&) {
        throw TextCipherError("the text is not Base64");
    }
}

} // namespace

TextCipherSettings TextCipherSettings::FromPreferences() {
    TextCipherSettings settings;
    // The values are taken over unchecked; DeriveKey tests them when a text is processed.
    settings.iterations = Preferences::GetInt(kIterationsKey, kDefaultIterations);
    settings.salt = Preferences::GetString(kSaltKey);
    settings.initVector = Preferences::GetString(kInitVectorKey);
    return settings;
}

std::string TextCipher::Encrypt(std::string_view plainText, std::string_view passphrase,
                                const TextCipherSettings& settings) {
    // Padding is always added: 20 bytes of text become 32 enciphered bytes, and so do 16, which
    // gain a whole block.
    const Bytes plain(plainText.begin(), plainText.end());
    return EncodeBase64(Run(plain, passphrase, settings, true));
}

std::string TextCipher::Decrypt(std::string_view cipherText, std::string_view passphrase,
                                const TextCipherSettings& settings) {
    // The Base64 is decoded first, so malformed text fails before any key is derived.
    const Bytes plain = Run(FromBase64(cipherText), passphrase, settings, false);
    // The bytes are returned as they are, zero bytes included, with no check that they form valid
    // UTF-8.
    return {plain.begin(), plain.end()};
}

} // namespace sitework
