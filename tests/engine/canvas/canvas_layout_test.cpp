/*
 * Checks where the layout puts rectangles, using the 800 by 600 screen of CanvasTest so that each
 * expected number can be worked out by hand. Trees are spawned from YAML, and positions and sizes
 * are then read back from their RectTransforms. Later changes take effect either by running a
 * frame or by forcing a rebuild. World y points up from the bottom of the screen, so distances
 * from the top are subtracted from its height.
 */
#include "canvas_test_support.h"
#include "engine_api/canvas/layout_rebuilder.h"
#include "engine_api/canvas/text.h"

namespace sitework {
namespace {

using test::CanvasTest;

TEST_F(CanvasTest, AnchorsPlaceRectanglesInTheirParents) {
    GameObject& canvas = SpawnCanvas(R"([
  {name: Corner, RectTransform: {anchor: TopLeft, position: [24, -24], size: [300, 64]}},
  {name: Bar, RectTransform: {anchor: StretchBottom, height: 40, margin: [10, 0]}},
  {name: Inset, RectTransform: {margin: 20}, children: [{name: Middle, RectTransform: {size: 50}}]},
  {name: Restretched, RectTransform: {size: [320, 44], anchor: Stretch, margin: [100, 0, 0, 0]}}])");

    const auto corners = Find(canvas, "Corner").WorldCorners();
    // Corner 0 is the lower left and corner 2 the upper right. The top edge is 24 below the
    // screen's, at 576, and the bottom edge 64 lower, at 512.
    EXPECT_EQ(Vector2(corners[0].x, corners[0].y), Vector2(24, kScreenHeight - 24 - 64));
    EXPECT_EQ(Vector2(corners[2].x, corners[2].y), Vector2(324, kScreenHeight - 24));

    const RectTransform& bar = Find(canvas, "Bar");
    // The margin of 10 applies to both sides, which leaves 780 of the 800.
    EXPECT_EQ(bar.Size(), Vector2(kScreenWidth - 20, 40));
    EXPECT_EQ(CenterOf(bar), Vector2(kScreenWidth / 2.0f, 20));

    EXPECT_EQ(Find(canvas, "Inset").Size(), Vector2(kScreenWidth - 40, kScreenHeight - 40));
    EXPECT_EQ(CenterOf(Find(canvas, "Inset/Middle")), Vector2(kScreenWidth / 2.0f, kScreenHeight / 2.0f));
    // Stretching drops a length given before, as an instance does that stretches a prefab of fixed size.
    EXPECT_EQ(Find(canvas, "Restretched").Size(), Vector2(kScreenWidth - 100, kScreenHeight));
    EXPECT_EQ(Find(canvas, "Restretched").RequestedSize(), Vector2());
}

// The box starts as (0, 0) to (100, 50). Moving its lower corner to (10, 10) must shrink it to 90
// by 40 rather than shift it, and moving the upper corner must leave the lower one alone.
TEST_F(CanvasTest, OffsetSettersKeepTheOtherCorner) {
    GameObject& canvas = SpawnCanvas("[{name: Box, RectTransform: {anchor: BottomLeft, size: [100, 50]}}]");
    RectTransform& box = Find(canvas, "Box");
    box.SetOffsetMin({10, 10});
    EXPECT_EQ(box.OffsetMax(), Vector2(100, 50));
    EXPECT_EQ(box.SizeDelta(), Vector2(90, 40));
    box.SetOffsetMax({200, 60});
    EXPECT_EQ(box.OffsetMin(), Vector2(10, 10));
    // With this anchor the position is that of the lower left corner, so it equals the lower
    // offset.
    EXPECT_EQ(box.AnchoredPosition(), Vector2(10, 10));
}

TEST_F(CanvasTest, AScaleFactorFitsTheReferenceSize) {
    GameObject& root = Spawn("name: Canvas\nRectTransform: {}\nCanvas: {referenceSize: [400, 400]}\n");
    RunFrames();
    // The screen is 2 times the reference in width and 1.5 times in height. The smaller factor
    // wins, so the whole reference size fits, and the spare room goes to the width: 800 / 1.5 is
    // about 533.
    EXPECT_FLOAT_EQ(root.GetComponent<Canvas>()->ScaleFactor(), 1.5f);
    EXPECT_EQ(RectTransform::Of(root).Size(), Vector2(kScreenWidth / 1.5f, 400));
}

// The padding is left, right, top, bottom. The width is 200 - 5 - 5 = 190, and the growing child
// gets 300 - 20 - 40 - 10 = 230. Only one spacing is taken off, so the hidden and the ignored
// child cost neither height nor a gap.
TEST_F(CanvasTest, ColumnsShareTheirRoomAndSkipInactiveChildren) {
    GameObject& canvas = SpawnCanvas(R"([
  {name: Column, RectTransform: {anchor: TopLeft, size: [200, 300]},
   VerticalLayoutGroup: {spacing: 10, padding: [5, 5, 20, 0]},
   children: [
     {name: Fixed, RectTransform: {height: 40}, HorizontalLayoutGroup: {expandHeight: true},
      children: [{name: Cell, RectTransform: {}}]},
     {name: Hidden, active: false, RectTransform: {height: 500}},
     {name: Grows, RectTransform: {}, LayoutElement: {flexibleHeight: 1}},
     {name: Ignored, RectTransform: {anchor: BottomRight, size: 10}, LayoutElement: {ignoreLayout: true}}]}])");

    const RectTransform& fixed = Find(canvas, "Column/Fixed");
    const RectTransform& grows = Find(canvas, "Column/Grows");
    EXPECT_EQ(fixed.Size(), Vector2(190, 40)) << "stretched across, its own height along, though its cell could grow";
    EXPECT_EQ(grows.Size(), Vector2(190, 300 - 20 - 40 - 10));
    EXPECT_EQ(fixed.WorldCorners()[1].y, kScreenHeight - 20.0f);
    // Corner 1 is the upper left, so this is the gap of 10 between the top of one child and the
    // bottom of the one above.
    EXPECT_EQ(grows.WorldCorners()[1].y, fixed.WorldCorners()[0].y - 10);
    EXPECT_EQ(Find(canvas, "Column/Ignored").Size(), Vector2(10, 10));

    // Showing a child is laid out by the next frame.
    Find(canvas, "Column/Hidden").GetGameObject().SetActive(true);
    RunFrames();
    EXPECT_EQ(Find(canvas, "Column/Hidden").Size().y, 500);
    // The shown child alone wants more than the column's 300, so nothing is left to share out. The
    // growing child ends at zero and not at a negative height.
    EXPECT_EQ(grows.Size().y, 0);
}

TEST_F(CanvasTest, RowsAlignAndTextAsksForItsWidth) {
    GameObject& canvas = SpawnCanvas(R"([
  {name: Row, RectTransform: {anchor: TopLeft, size: [400, 50]},
   HorizontalLayoutGroup: {spacing: 8, align: Right, expandWidth: false},
   children: [
     {name: A, RectTransform: {width: 50}},
     {name: Label, RectTransform: {}, Text: {text: "Hello", size: 20}}]}])");
    const RectTransform& label = Find(canvas, "Row/Label");
    const float width = label.GetComponent<Text>()->PreferredWidth();
    // Guards the checks below, which would also hold for a label that measured no width at all.
    EXPECT_GT(width, 30);
    EXPECT_FLOAT_EQ(label.Size().x, width);
    EXPECT_FLOAT_EQ(label.WorldCorners()[2].x, 400) << "aligned to the right";
    // Working back from the right edge at 400: the label's width, then the spacing of 8, then the
    // end of A. With expandWidth off, the spare room stays on the left.
    EXPECT_FLOAT_EQ(Find(canvas, "Row/A").WorldCorners()[2].x, 400 - width - 8);
}

TEST_F(CanvasTest, AFitterGrowsWithItsText) {
    GameObject& canvas = SpawnCanvas(R"([
  {name: Box, RectTransform: {anchor: TopLeft, width: 120},
   ContentSizeFitter: {height: Preferred},
   Text: {text: "one", size: 20}}])");
    RectTransform& box = Find(canvas, "Box");
    EXPECT_FLOAT_EQ(box.Size().y, 24) << "one line of 1.2 times the size";
    box.GetComponent<Text>()->SetText("a longer text that wraps onto several lines in this box");
    // Lays the box out at once, without a frame, so the new height can be read on the next line.
    LayoutRebuilder::ForceRebuildLayoutImmediate(box);
    // At least three lines of 24, less a little for rounding.
    EXPECT_GT(box.Size().y, 3 * 24 - 0.1f);
}

TEST_F(CanvasTest, NoLayoutRunsWhileNothingChanges) {
    SpawnCanvas(R"([{name: Column, RectTransform: {}, VerticalLayoutGroup: {},
                     children: [{name: A, RectTransform: {}}, {name: B, RectTransform: {}}]}])");
    // Lets the work caused by spawning finish first. The counters must then stand still for ten
    // frames, which shows that an idle canvas costs no layout and no rebuild.
    RunFrames(2);
    const int passes = System().Statistics().layoutPasses;
    const int rebuilt = System().Statistics().rebuiltCanvases;
    RunFrames(10);
    EXPECT_EQ(System().Statistics().layoutPasses, passes);
    EXPECT_EQ(System().Statistics().rebuiltCanvases, rebuilt);
}

} // namespace
} // namespace sitework
