/*
 * Checks that the memory overlay turns total and used bytes into a fraction, a bar fill and a
 * percentage text. Only the bar is attached, so showing figures has to work without the other
 * part.
 */
#include "devtools/overlays/memory_overlay.h"
#include "engine_api/canvas/image.h"
#include "engine_api/objects/game_object.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

using MemoryOverlayTest = EngineTest;

TEST_F(MemoryOverlayTest, AFullHeapFillsTheBarAndEitherPartMayBeMissing) {
    GameObject& bar = Spawn("name: Bar\nRectTransform: {}\nImage: {}");
    GameObject& overlay = Spawn("name: Overlay\nMemoryOverlay: {}");
    MemoryOverlay& memory = *overlay.GetComponent<MemoryOverlay>();
    memory.fillImage = bar.GetComponent<Image>();
    memory.Show(1000, 1000);
    EXPECT_FLOAT_EQ(bar.GetComponent<Image>()->FillAmount(), 1.0f);
    EXPECT_EQ(MemoryOverlay::FormatPercent(memory.GetUsedFraction()), "Heap 100.0 %");
    memory.Show(1000, 250);
    EXPECT_FLOAT_EQ(memory.GetUsedFraction(), 0.25f);
    // A total of zero gives 0, not a division by zero.
    EXPECT_FLOAT_EQ(MemoryOverlay::UsedFraction(0, 0), 0.0f);
    // One frame replaces the 250 of 1000 shown by hand.
    RunFrames(1);
    EXPECT_GT(memory.GetUsedFraction(), 0.0f) << "the program's own heap";
    EXPECT_LE(memory.GetUsedFraction(), 1.0f);
}

} // namespace
} // namespace sitework::test
