// Runs AES in CBC mode with PKCS #7 padding over a whole buffer through the crypto library.
#include "data/crypto/aes_cbc.h"

#include <openssl/evp.h>

#include <memory>

namespace sitework {

namespace {
struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
} // namespace

AesCbcResult AesCbc::Run(int keyBits, const std::uint8_t* key, const std::uint8_t* vector, ByteSpan input,
                         bool encrypt) {
    std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context(EVP_CIPHER_CTX_new());
    const EVP_CIPHER* cipher = keyBits == 256 ? EVP_aes_256_cbc() : EVP_aes_128_cbc();
    if (!context || EVP_CipherInit_ex(context.get(), cipher, nullptr, key, vector, encrypt ? 1 : 0) != 1) {
        return {AesCbcFailure::SetUp, {}};
    }
    // Padding adds at most one block.
    Bytes output(input.size() + kBlockSize);
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), output.data() + written, &last) != 1) {
        return {AesCbcFailure::Run, {}};
    }
    output.resize(static_cast<std::size_t>(written + last));
    return {AesCbcFailure::None, std::move(output)};
}

} // namespace sitework
