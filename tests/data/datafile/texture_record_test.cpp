/*
 * Checks the stored form of a texture, a fixed header followed by a PNG. Encode and Decode are run
 * against each other, then Decode is given shortened and altered records. A missing texture or a
 * record of 4 bytes logs an error and returns nothing, while later damage throws FormatError.
 */
#include "data/datafile/texture_record.h"
#include "data/datafile/texture_value_converter.h"
#include "engine_api/rendering/texture2d.h"
#include "support/engine_test.h"

namespace sitework {

namespace {

using TextureRecordTest = test::EngineTest;

TEST_F(TextureRecordTest, StoresAHeaderAndThePng) {
    Texture2D texture(256, 128);
    texture.SetAnisoLevel(1);
    texture.SetFilterMode(FilterMode::Bilinear);
    texture.SetWrapMode(TextureWrapMode::Repeat);
    texture.SetPixel32(3, 4, {10, 20, 30, 255});
    texture.Apply();
    const Bytes record = *TextureRecord::Encode(&texture);
    // Width and height come first, two bytes each with the low byte first: 256 is 0, 1 and 128 is
    // 128, 0.
    EXPECT_EQ(Bytes(record.begin(), record.begin() + 13), (Bytes{0, 1, 128, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}));
    const Bytes png = texture.EncodeToPNG();
    ASSERT_EQ(record.size(), TextureRecord::kHeaderLength + png.size());
    // The PNG's length follows from byte 13; just its low byte is compared.
    EXPECT_EQ(record[13], png.size() % 256);

    const std::shared_ptr<Texture2D> decoded = TextureRecord::Decode(record);
    EXPECT_EQ(decoded->Width(), 256);
    EXPECT_EQ(decoded->Height(), 128);
    EXPECT_EQ(decoded->Sampling(), texture.Sampling());
    // PNG is lossless, so the pixel has to come back exactly.
    EXPECT_EQ(decoded->GetPixel32(3, 4), Color32(10, 20, 30, 255));
}

TEST_F(TextureRecordTest, RefusesShortAndDamagedRecords) {
    Texture2D texture(2, 2);
    Bytes record = *TextureRecord::Encode(&texture);
    EXPECT_EQ(TextureRecord::Decode(ByteSpan(record).first(4)), nullptr);
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_THROW(TextureRecord::Decode(ByteSpan(record).first(5)), FormatError);
    EXPECT_THROW(TextureRecord::Decode(ByteSpan(record).first(record.size() - 1)), FormatError)
        << "the image is longer than what is left";
    // Flips the second byte of the PNG signature, the letter P, and leaves header and lengths
    // valid, so the image itself has to be refused.
    record[TextureRecord::kHeaderLength + 1] ^= 0xFF;
    EXPECT_THROW(TextureRecord::Decode(record), FormatError) << "no PNG";
    TakeWarnings();
    EXPECT_EQ(TextureRecord::Encode(nullptr), std::nullopt);
    EXPECT_EQ(TakeErrors().size(), 1u);
}

} // namespace

} // namespace sitework
