/*
 * Pins the layout of ColorPalette's entries, mostly by comparing them with one another, so that a
 * base colour can change without breaking the tests.
 */
#include "foundation/graphics/color_palette.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

TEST(ColorPaletteTest, FixedEntriesHoldBlackWhiteAndTheCopy) {
    EXPECT_EQ(ColorPalette::At(53), Color::Black());
    EXPECT_EQ(ColorPalette::At(54), Color::White());
    EXPECT_EQ(ColorPalette::At(55), ColorPalette::At(17));
}

TEST(ColorPaletteTest, EveryBlockRepeatsItsBaseColours) {
    // Entries from 61 on come in steps of ten, each repeating two base colours. The last step, k =
    // 18, has base 18 at 241 and base 37 at 245.
    for (int k = 0; k < 19; ++k) {
        EXPECT_EQ(ColorPalette::At(61 + 10 * k), ColorPalette::At(k)) << k;
        EXPECT_EQ(ColorPalette::At(65 + 10 * k), ColorPalette::At(19 + k)) << k;
    }
    // Past 245 the steps are uneven, so these pairs are listed one by one.
    const std::pair<int, int> tail[] = {{248, 38}, {252, 39}, {256, 40}, {260, 41}, {268, 42}, {304, 51}, {308, 52}};
    for (const auto& [field, base] : tail) {
        EXPECT_EQ(ColorPalette::At(field), ColorPalette::At(base)) << field;
    }
    // A shade is a colour of its own, opaque unless its text gives an alpha.
    EXPECT_NE(ColorPalette::At(62), ColorPalette::At(0));
    EXPECT_EQ(ColorPalette::At(309).a, 1.0f);
    // 309 is the last valid index.
    EXPECT_THROW(ColorPalette::At(310), std::out_of_range);
}

TEST(ColorPaletteTest, FromRgbaKeepsTheColourWithTheNewAlpha) {
    const Color faded = ColorPalette::FromRgba(ColorPalette::At(9), 0.6f);
    EXPECT_EQ(faded.r, ColorPalette::At(9).r);
    EXPECT_EQ(faded.b, ColorPalette::At(9).b);
    EXPECT_EQ(faded.a, 0.6f);
}

} // namespace
} // namespace sitework
