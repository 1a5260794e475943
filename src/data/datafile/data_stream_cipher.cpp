// The cipher stage of the data files: an entry whose flags ask for enciphering (both bits 0x02 and 0x20) is kept as
// AES-128 in CBC mode with PKCS #7 padding, keyed by the MD5 digest of the pass phrase (UTF-8).
#include "data/datafile/data_stream_cipher.h"

#include "data/crypto/aes_cbc.h"
#include "engine_api/system/preferences.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <utility>

namespace sitework {

namespace {

/// The 16-byte key: the MD5 digest of the pass phrase.
std::array<unsigned char, 16> KeyOf(std::string_view passPhrase) {
    // MD5 gives a digest for empty input too, so without this test a missing pass phrase would
    // quietly yield a usable key.
    if (passPhrase.empty()) {
        throw FormatError("An enciphered entry needs a pass phrase, and none is set");
    }
    std::array<unsigned char, 16> key{};
    unsigned int length = 0;
    if (EVP_Digest(passPhrase.data(), passPhrase.size(), key.data(), &length, EVP_md5(), nullptr) != 1 ||
        length != key.size()) {
        throw FormatError("The cipher's key could not be made");
    }
    return key;
}

// Serves both directions and turns each failure of the cipher into a FormatError. The vector must
// point to 16 bytes.
Bytes Cipher(ByteSpan input, std::string_view passPhrase, const unsigned char* vector, bool encrypt) {
    const auto key = KeyOf(passPhrase);
    AesCbcResult result = AesCbc::Run(128, key.data(), vector, input, encrypt);
    if (result.failure == AesCbcFailure::SetUp) {
        throw FormatError("The cipher could not be set up");
    }
    if (result.failure == AesCbcFailure::Run) {
        // A wrong pass phrase usually shows as bad padding. Now and then the padding fits by
        // chance, and then the checksum in DataFileEntry::GetValueBytes has to catch it.
        throw FormatError(encrypt ? "The entry could not be enciphered"
                                  : "The enciphered entry does not decipher with the pass phrase");
    }
    return std::move(result.output);
}

} // namespace

CipherTransform DataStreamCipher::GetReadTransform(unsigned flags) {
    // Both bits are needed: 0x02 alone passes the bytes through, while 0x23 deciphers.
    return IsEnciphered(flags) ? &OpenDecrypting : &PassThroughRead;
}

CipherTransform DataStreamCipher::GetWriteTransform(unsigned flags) {
    return IsEnciphered(flags) ? &OpenEncrypting : &PassThroughWrite;
}

Bytes DataStreamCipher::PassThroughRead(Bytes bytes, std::string_view) {
    return bytes;
}

Bytes DataStreamCipher::PassThroughWrite(Bytes bytes, std::string_view) {
    return bytes;
}

Bytes DataStreamCipher::OpenEncrypting(Bytes bytes, std::string_view passPhrase) {
    // Starts as the vector alone. The enciphered bytes come in a buffer of their own and are
    // appended afterwards, as growing this one earlier could move the vector during its use.
    Bytes result(kVectorSize);
    if (RAND_bytes(result.data(), static_cast<int>(kVectorSize)) != 1) {
        throw FormatError("No random initialisation vector could be drawn");
    }
    const Bytes enciphered = Cipher(bytes, passPhrase, result.data(), true);
    result.insert(result.end(), enciphered.begin(), enciphered.end());
    return result;
}

Bytes DataStreamCipher::OpenDecrypting(Bytes bytes, std::string_view passPhrase) {
    // Padding adds at least one byte, so even an empty value fills a block: 16 + 16 = 32 is the
    // least length. A 20-byte value takes 16 + 32 = 48.
    if (bytes.size() < 2 * kVectorSize) {
        throw FormatError("The enciphered entry is shorter than its vector and one block");
    }
    // The span and the vector both point into the parameter, which outlives the call.
    return Cipher(ByteSpan(bytes).subspan(kVectorSize), passPhrase, bytes.data(), false);
}

std::string DataStreamCipher::PassPhrase() {
    return Preferences::GetString(kPassPhraseKey);
}

} // namespace sitework
