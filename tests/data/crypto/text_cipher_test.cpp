/*
 * Checks that TextCipher reverses its own output, and that it throws TextCipherError when the
 * passphrase, the text or the settings do not fit. Passphrase, salt, vector and iteration count
 * all come from the caller, and both directions need the same ones.
 */
#include "data/crypto/text_cipher.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

// The vector has 16 characters, one AES block. With salt and vector fixed, equal input gives equal
// output, which the comparisons of two Encrypt calls rely on.
TextCipherSettings Settings() {
    TextCipherSettings settings;
    settings.salt = "sitework-salt";
    settings.initVector = "0123456789abcdef";
    return settings;
}

TEST(TextCipher, ATextComesBackWithThePassphraseAndTheSettingsItWasEncipheredWith) {
    for (const std::string_view plain : {"", "a", "Crane hook stuck at the quarry", "Grüße, 12 €"}) {
        const std::string cipher = TextCipher::Encrypt(plain, "pass phrase", Settings());
        EXPECT_NE(cipher, plain);
        EXPECT_EQ(cipher.size() % 4, 0u) << "Base64";
        EXPECT_EQ(TextCipher::Decrypt(cipher, "pass phrase", Settings()), plain);
    }
    // The format: PBKDF2 with HMAC-SHA1 over two iterations, AES-256 in CBC, PKCS #7, Base64.
    EXPECT_EQ(TextCipher::Encrypt("abc", "key", Settings()), TextCipher::Encrypt("abc", "key", Settings()));
    TextCipherSettings more = Settings();
    // The count goes into the key derivation, so changing it alone yields another key and another
    // text.
    more.iterations = 1000;
    EXPECT_NE(TextCipher::Encrypt("abc", "key", more), TextCipher::Encrypt("abc", "key", Settings()));
}

TEST(TextCipher, AWrongPassphraseDamagedTextOrUnsetSettingsFail) {
    const std::string cipher = TextCipher::Encrypt("the report", "right", Settings());
    EXPECT_THROW(TextCipher::Decrypt(cipher, "wrong", Settings()), TextCipherError);
    EXPECT_THROW(TextCipher::Decrypt("not*base64", "right", Settings()), TextCipherError);
    // Ten bytes pad to one block of 16, which is 24 Base64 characters. Without the last 4 the text
    // is still well-formed Base64 but decodes to 15 bytes, no whole block.
    EXPECT_THROW(TextCipher::Decrypt(cipher.substr(0, cipher.size() - 4), "right", Settings()), TextCipherError);
    TextCipherSettings unset;
    EXPECT_THROW(TextCipher::Encrypt("the report", "right", unset), TextCipherError) << "no salt or vector is built in";
    TextCipherSettings shortVector = Settings();
    shortVector.initVector = "short";
    EXPECT_THROW(TextCipher::Encrypt("the report", "right", shortVector), TextCipherError);
}

} // namespace
} // namespace sitework
