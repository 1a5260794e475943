/*
 * Decodes two blocks of 128 bytes with a fixed key and checks how whole blocks, part blocks and
 * the trimming flag work together. The key and the blocks are kept as hexadecimal text and turned
 * into bytes first.
 */
#include "foundation/io/rsa_text_decoder.h"

#include <gtest/gtest.h>

#include <string_view>

namespace sitework {
namespace {

// Takes two digits for each byte; an odd last digit is dropped, and text that does not start with
// a digit makes std::stoi throw.
Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// A key made for this test alone, and two blocks that its private half encoded: "[Grüße]" and "ab".
constexpr std::string_view kKey =
    "000000000000000000000000000000000100010091fd5695c0b82837c40ff449d793894c01bb5167bfb690960783f7a7"
    "7e1fd38a98009f592671ce6a5311e98894da6239f25e76f95208d3c0012ae998f7fe6ca9030062faccba31ebdebeda93"
    "d38c8b3e6e1101e635b3f956f58b9de94a2be2299e66b3c28a43f228b0e935b70087ed239c67de31e4c7832978d6b45a"
    "4d7940bf";
constexpr std::string_view kBlocks =
    "9ba1e94dd92ffb8f06a0294b2626e9e2e120adf6601814680ea20f83bc70e8bbe771bd3b7677243254ed4296214355b5"
    "8040e4f13a10bc25e3579032c57f7c03601bd9c5d8fda47636f8eb52c3d7c34e57eb64487ed32006fc98752ea0b89522"
    "6d8f050d9feab60492c8a532520582e7de4f35f6498c1a62d3f9c5a9aba6c9b2a81d8b1697f66638855066b432c51de5"
    "673f6ee320b6e633db1cb4fc7fc1f0270f5d62c2ad5b38708f6b53ff4f516a0cd056216917c91679142a6d9b909722af"
    "65ee712ba8f2bf056e85bc72d1120beddf52448eb2d0ac8e4ff1750c36463a70a9dfa7b5968d8b2cc7caee6e8c279abb"
    "42da5e77c5b9b113e9e6dfceb37db3ea";

TEST(RsaTextDecoderTest, DecodesWholeBlocksWithTheKeyItIsGiven) {
    const RsaTextDecoder decoder(FromHex(kKey));
    const Bytes blocks = FromHex(kBlocks);
    EXPECT_EQ(decoder.Decode(ByteSpan(blocks).first(128), false), "[Grüße]");
    // Of the 200 bytes, 128 make a block and 72 are ignored. The flag takes off the first and the
    // last character.
    EXPECT_EQ(decoder.Decode(ByteSpan(blocks).first(200), true), "Grüße"); // the part block is left
    EXPECT_EQ(decoder.Decode(blocks, false), "[Grüße]ab");
    // The flag does not look for brackets: "ab" loses both its characters and leaves an empty
    // text.
    EXPECT_EQ(decoder.Decode(ByteSpan(blocks).subspan(128), true), "");
    // A key that is too short is refused by the constructor, before anything is decoded.
    EXPECT_THROW(RsaTextDecoder(ByteSpan(blocks).first(100)), FormatError);
}

} // namespace
} // namespace sitework
