#include "engine/canvas/canvas_atlas.h"
#include "engine/canvas/pictures/vector_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace sitework::engine {
namespace {

TEST(CanvasAtlasTest, WhatOverflowsTheFirstPageGoesOntoSmallerPagesWithTheirOwnUvs) {
    CanvasAtlas atlas;
    // White pictures of the largest packed size, 386 pixels with their gutters: five to a shelf and five shelves fill
    // the first page, less the room of the white block's shelf.
    const Bitmap picture(384, 384, Color32(255, 255, 255, 200));
    std::vector<AtlasEntry> entries;
    for (int i = 0; i < 30; ++i) {
        entries.push_back(atlas.Add(picture));
    }
    EXPECT_EQ(entries.front().texture, atlas.FirstPage());
    EXPECT_EQ(atlas.FirstPage()->Width(), CanvasAtlas::kPageSize);
    const AtlasEntry& overflow = entries.back();
    ASSERT_NE(overflow.texture, atlas.FirstPage());
    EXPECT_TRUE(atlas.IsAlphaPage(overflow.texture.get()));
    EXPECT_EQ(overflow.texture->Width(), CanvasAtlas::kOverflowPageSize);
    EXPECT_EQ(overflow.texture->Height(), CanvasAtlas::kOverflowPageSize);
    // The entry covers its own pixels of the smaller page: 384 of its 1024, inside the page.
    EXPECT_NEAR(overflow.uv.width, 384.0f / CanvasAtlas::kOverflowPageSize, 1e-6f);
    EXPECT_NEAR(overflow.uv.height, 384.0f / CanvasAtlas::kOverflowPageSize, 1e-6f);
    EXPECT_GE(overflow.uv.x, 0.0f);
    EXPECT_LE(overflow.uv.x + overflow.uv.width, 1.0f);
    EXPECT_GE(overflow.uv.y, 0.0f);
    EXPECT_LE(overflow.uv.y + overflow.uv.height, 1.0f);
    // Its pixels are on the device only (the picture tests show them there), so none can be read here.
    EXPECT_FALSE(overflow.texture->HoldsPixels());
    EXPECT_THROW(overflow.texture->GetPixel32(0, 0), std::logic_error);
}

TEST(CanvasAtlasTest, WhitePicturesArePackedOnPagesOfAlphaAndTheRestOnPagesInColour) {
    CanvasAtlas atlas;
    EXPECT_TRUE(atlas.IsAlphaPage(atlas.FirstPage().get())) << "the white block is white";
    EXPECT_EQ(atlas.FirstPage()->Format(), TextureFormat::Alpha8);
    Bitmap blackWhereClear(20, 20, Color32(255, 255, 255, 90));
    blackWhereClear.At(3, 3) = Color32(0, 0, 0, 0);
    const AtlasEntry white = atlas.Add(blackWhereClear);
    EXPECT_EQ(white.texture, atlas.FirstPage());

    const AtlasEntry coloured = atlas.Add(Bitmap(20, 20, Color32(255, 254, 255, 255)));
    EXPECT_TRUE(atlas.IsColourPage(coloured.texture.get()));
    EXPECT_FALSE(atlas.IsAlphaPage(coloured.texture.get()));
    EXPECT_EQ(coloured.texture->Format(), TextureFormat::RGBA32);
    EXPECT_EQ(coloured.texture->Width(), CanvasAtlas::kOverflowPageSize);
    EXPECT_EQ(atlas.Add(Bitmap(30, 30, Color32(0, 0, 0, 255))).texture, coloured.texture) << "one page in colour";
    EXPECT_EQ(atlas.Add(Bitmap(30, 30, Color32(255, 255, 255, 255))).texture, atlas.FirstPage())
        << "white goes back to the page of alpha";
    EXPECT_FALSE(atlas.IsColourPage(nullptr));
}

TEST(CanvasAtlasTest, AWhitePictureWithATextureOfItsOwnKeepsItsAlphaAlone) {
    CanvasAtlas atlas;
    const auto alphaOf = [](const AtlasEntry& entry) { return entry.texture->Format() == TextureFormat::Alpha8; };
    // A white picture whose clear pixels are black is white still; one pixel of another colour makes it colour.
    Bitmap white(400, 20, Color32(255, 255, 255, 120));
    white.At(0, 0) = Color32(0, 0, 0, 0);
    Bitmap tinted = white;
    tinted.At(5, 5) = Color32(255, 254, 255, 255);
    EXPECT_TRUE(alphaOf(atlas.Add(white)));
    EXPECT_FALSE(alphaOf(atlas.Add(tinted)));

    // A vector picture is white when all of its paints and shadows are, and is then so at every pixel.
    const auto square = [](Color color, std::optional<DropShadow> shadow) {
        VectorShape shape{
            .path = Path::RoundedRectangle({4, 4}, {12, 12}, {2, 2, 2, 2}), .fill = Paint{{color}}, .shadow = shadow};
        return std::make_shared<const VectorPicture>(VectorPicture{.size = {20, 20}, .shapes = {shape}});
    };
    const auto whiteSquare = square(Color(1, 1, 1, 0.6f), DropShadow{Color(1, 1, 1, 0.5f), {1, 1}, 2});
    ASSERT_TRUE(whiteSquare->IsWhite());
    const Bitmap drawn = whiteSquare->Rasterize(40, 40, 3);
    EXPECT_TRUE(std::ranges::all_of(drawn.pixels, [](Color32 pixel) {
        return pixel.a == 0 || (pixel.r == 255 && pixel.g == 255 && pixel.b == 255);
    }));
    EXPECT_TRUE(std::ranges::any_of(drawn.pixels, [](Color32 pixel) { return pixel.a > 0 && pixel.a < 255; }));
    EXPECT_TRUE(alphaOf(atlas.Picture(whiteSquare, 600, 600, 0)));
    const auto shadowed = square(Color::White(), DropShadow{Color(0, 0, 0, 0.5f), {1, 1}, 2});
    EXPECT_FALSE(shadowed->IsWhite());
    EXPECT_FALSE(alphaOf(atlas.Picture(shadowed, 600, 600, 3)));
    EXPECT_FALSE(alphaOf(atlas.Picture(square(Color(1, 0.5f, 1, 1), std::nullopt), 600, 600, 0)));
}

TEST(CanvasAtlasTest, APictureDrawnInBandsOfRowsIsTheSameAsOneDrawnWhole) {
    // A gradient behind, a star filled even-odd, a stroke across every band, a hole cut through them and edges that
    // fall between rows: what the bands meet at shows in any of them.
    Path star;
    star.MoveTo({50, 5});
    star.LineTo({79, 95});
    star.LineTo({3, 38});
    star.LineTo({97, 38});
    star.LineTo({21, 95});
    star.Close();
    const VectorShape back{.path = Path::RoundedRectangle({0, 0}, {100, 100}, {10, 10, 10, 10}),
                           .fill =
                               Paint{{Color(0.1f, 0.2f, 0.7f, 1), Color(0.9f, 0.6f, 0.1f, 0.5f)}, {0, 0}, {30, 100}}};
    const VectorShape shape{.path = star,
                            .fill = Paint{{Color(1, 1, 0.2f, 0.8f)}},
                            .fillRule = FillRule::EvenOdd,
                            .stroke = Paint{{Color(0.2f, 0.1f, 0, 1)}},
                            .strokeWidth = 1.5f};
    const VectorShape hole{
        .path = Path::Ellipse({50, 52}, {9, 13.3f}), .fill = Paint{{Color::White()}}, .erases = true};
    const VectorPicture picture{.size = {100, 100}, .shapes = {back, shape, hole}};
    const Bitmap whole = picture.Rasterize(301, 197, 2, 1);
    for (const int bands : {2, 7, 300}) {
        const Bitmap banded = picture.Rasterize(301, 197, 2, bands);
        ASSERT_EQ(banded.width, whole.width);
        ASSERT_EQ(banded.height, whole.height);
        EXPECT_TRUE(banded.pixels == whole.pixels) << bands << " bands";
    }
    EXPECT_TRUE(picture.Rasterize(301, 197, 2).pixels == whole.pixels);
    // Large enough for several threads, each taking one band after another.
    EXPECT_TRUE(picture.Rasterize(640, 420, 2, 37).pixels == picture.Rasterize(640, 420, 2, 1).pixels);

    // A shadow's blur reaches across rows: such a picture is drawn whole whatever is asked.
    VectorShape shadowed = shape;
    shadowed.shadow = DropShadow{Color(0, 0, 0, 0.5f), {2, 3}, 4};
    const VectorPicture withShadow{.size = {100, 100}, .shapes = {back, shadowed}};
    EXPECT_TRUE(withShadow.Rasterize(120, 90, 6, 5).pixels == withShadow.Rasterize(120, 90, 6, 1).pixels);
}

TEST(CanvasAtlasTest, APictureWithATextureOfItsOwnIsKeptWhileDrawnAndGivenBackAfter) {
    CanvasAtlas atlas;
    const auto picture = std::make_shared<const VectorPicture>(VectorPicture{.size = {100, 100}});
    std::shared_ptr<Texture2D> drawn = atlas.Picture(picture, 1200, 700, 0).texture;
    ASSERT_NE(drawn, atlas.FirstPage()) << "too large to pack";
    const std::weak_ptr<Texture2D> kept = drawn;
    atlas.Upload();
    EXPECT_EQ(atlas.Picture(picture, 1200, 700, 0).texture, drawn) << "still drawn: the same texture";

    drawn.reset();
    atlas.Upload();
    EXPECT_TRUE(kept.expired()) << "nothing draws it any more";
    std::shared_ptr<Texture2D> again = atlas.Picture(picture, 1200, 700, 0).texture;
    EXPECT_EQ(again->Width(), 1200) << "made again when asked for";
    const std::weak_ptr<Texture2D> keptAgain = again;
    again.reset();
    atlas.Upload();
    EXPECT_TRUE(keptAgain.expired()) << "and given back again once nothing draws it";

    const Rect packed = atlas.Picture(picture, 40, 40, 0).uv;
    atlas.Upload();
    EXPECT_EQ(atlas.Picture(picture, 40, 40, 0).uv, packed) << "a packed picture stays where it was put";
}

TEST(CanvasAtlasTest, APictureIsDrawnOnlyOnceAPageTakesItsPixels) {
    CanvasAtlas atlas;
    int drawn = 0;
    const auto draw = [&drawn] {
        ++drawn;
        return Bitmap(10, 6, Color32(255, 255, 255, 255));
    };
    const AtlasEntry early = atlas.Add(10, 6, draw, true);
    const AtlasEntry own = atlas.Add(500, 6, [&drawn] {
        ++drawn;
        return Bitmap(500, 6, Color32(10, 20, 30, 255));
    });
    EXPECT_EQ(std::pair(early.width, early.height), std::pair(10, 6));
    EXPECT_EQ(own.width, 500);
    EXPECT_EQ(drawn, 0) << "no device copy yet: the first one draws every picture";

    // The renderer makes the first copy of each.
    EXPECT_TRUE(atlas.FirstPage()->AwaitsFirstCopy());
    atlas.Upload();
    atlas.FirstPage()->TakeAppliedBlocks(true);
    own.texture->TakeAppliedBlocks(true);
    EXPECT_EQ(drawn, 2);
    EXPECT_FALSE(atlas.FirstPage()->AwaitsFirstCopy());

    // One placed after the first copy goes up as a block of its own, drawn at once.
    atlas.Add(10, 6, draw, true);
    EXPECT_EQ(drawn, 3);
    atlas.Upload();
    EXPECT_EQ(atlas.FirstPage()->TakeAppliedBlocks(false).size(), 1u);
    EXPECT_EQ(drawn, 3);
}

} // namespace
} // namespace sitework::engine
