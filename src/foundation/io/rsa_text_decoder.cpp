// Recovers texts that were encoded with the private half of a 1024-bit RSA key.
#include "foundation/io/rsa_text_decoder.h"

#include "foundation/text/utf8.h"

#include <openssl/bn.h>

#include <algorithm>
#include <memory>

namespace sitework {

namespace {

// Cuts the input into 128-byte blocks, raises each to the key's public exponent modulo its
// modulus, and joins the resulting bytes as text. The key is checked for size once, on
// construction, so the fixed offsets used for each block stay inside it: the modulus fills bytes
// 20 to 147.
constexpr std::size_t kExponentOffset = 16;
constexpr int kExponentSize = 3;
constexpr std::size_t kModulusOffset = 20;

struct FreeNumber {
    void operator()(BIGNUM* number) const { BN_free(number); }
};
using BigNumber = std::unique_ptr<BIGNUM, FreeNumber>;

std::string WithoutEndCharacters(const std::string& text) {
    // With fewer than two characters the two searches below would cross.
    if (CharacterCount(text) < 2) {
        return {};
    }
    // Cuts at character starts, not bytes. For [ab] the range runs from index 1 up to index 3,
    // leaving ab; base() - 1 is the byte the reverse search found.
    return {std::find_if(text.begin() + 1, text.end(), StartsCharacter),
            std::find_if(text.rbegin(), text.rend(), StartsCharacter).base() - 1};
}

} // namespace

RsaTextDecoder::RsaTextDecoder(ByteSpan publicKey) : key(publicKey.begin(), publicKey.end()) {
    if (key.size() != kKeySize) {
        throw FormatError("An RSA public key has 148 bytes");
    }
}

std::string RsaTextDecoder::Decode(ByteSpan bytes, bool trimEnds) const {
    std::string text;
    // A shorter tail is ignored: 300 bytes give two blocks and leave 44 unread.
    for (; bytes.size() >= kBlockSize; bytes = bytes.subspan(kBlockSize)) {
        text += DecodeBlock(bytes.first(kBlockSize));
    }
    return trimEnds ? WithoutEndCharacters(text) : text;
}

std::string RsaTextDecoder::DecodeBlock(ByteSpan block) const {
    const BigNumber exponent(BN_lebin2bn(&key[kExponentOffset], kExponentSize, nullptr));
    const BigNumber modulus(BN_lebin2bn(&key[kModulusOffset], kBlockSize, nullptr));
    // Unlike the key's numbers, the block is read highest byte first.
    const BigNumber encoded(BN_bin2bn(block.data(), kBlockSize, nullptr));
    const BigNumber plain(BN_new());
    const std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> scratch(BN_CTX_new(), BN_CTX_free);
    if (!exponent || !modulus || !encoded || !plain || !scratch ||
        !BN_mod_exp(plain.get(), encoded.get(), exponent.get(), modulus.get(), scratch.get())) {
        throw FormatError("The RSA key cannot decode this block");
    }
    // A number has no leading zero bytes, so a block can give fewer than 128.
    Bytes text(BN_num_bytes(plain.get()));
    BN_bn2bin(plain.get(), text.data());
    return std::string(AsText(text));
}

} // namespace sitework
