/*
 * Checks a scrolling list that keeps cells only for the items in view, can loop without end and
 * can scroll to a chosen item. The list asks a data source for the count, the sizes and the cells,
 * and takes the cells from a pool by way of a pattern cell. A loop is built as three copies of the
 * items, and the position jumps by one copy whenever it strays too far. Positions grow from the
 * start of the list, so with cells of 100 and no spacing item 10 begins at 1000.
 */
#include "engine_api/canvas/widgets/scroll_rect.h"
#include "ui/carousel/carousel_cell.h"
#include "ui/carousel/carousel_data_source.h"
#include "ui/carousel/snap_carousel.h"
#include "ui/ui_test_support.h"

#include <cmath>

namespace sitework {
namespace {

/// Items of one size, shown in cells made from a cell on the page.
class SizedItems : public Behaviour, public ICarouselDataSource {
public:
    int GetCount(SnapCarousel&) override { return count; }
    float GetItemSize(SnapCarousel&, int) override { return size; }
    // The carousel hands out the cell, reused or new; the source only names the pattern to make it
    // from.
    Ref<CarouselCell> GetItemCell(SnapCarousel& carousel, int, int) override { return carousel.GetCell(*prefab); }

    int count = 0;
    float size = 100.0f;
    Ref<CarouselCell> prefab;
};

class SnapCarouselTest : public test::UITest {
protected:
    // Spawns a fresh canvas on each call and points both members at it, so a test may build twice.
    // Doubled braces in the text are literal ones for the formatter.
    void Build(int count, float spacing, bool loop, float viewportHeight = 500) {
        GameObject& canvas = SpawnCanvas(fmt::format(R"(
  - name: List
    RectTransform: {{anchor: Center, size: [300, {}]}}
    Image: {{}}
    ScrollRect: {{}}
    SnapCarousel: {{spacing: {}, loop: {}}}
  - name: Cell
    active: false
    RectTransform: {{size: [300, 100]}}
    Image: {{}}
    CarouselCell: {{poolKey: row}}
)",
                                                     viewportHeight, spacing, loop));
        carousel = Find(canvas, "List").GetComponent<SnapCarousel>().Get();
        items = &Find(canvas, "List").AddComponent<SizedItems>();
        items->count = count;
        items->prefab = Find(canvas, "Cell").GetComponent<CarouselCell>();
        carousel->Init();
        // The count and the pattern must be set by now, since the carousel begins to ask for cells
        // once it has a source and is listening.
        carousel->SetDataSource(Ref<ICarouselDataSource>(items));
        carousel->SetListening(true);
        RunFrames(2);
    }

    SnapCarousel* carousel = nullptr;
    SizedItems* items = nullptr;
};

TEST_F(SnapCarouselTest, OnlyTheCellsInTheViewportExist) {
    Build(40, 0, false);
    EXPECT_LE(carousel->ActiveCells().size(), 7u);
    // The view then covers 1550 to 2050, which touches cells 15 to 20.
    carousel->SetScrollPosition(1550);
    RunFrames(2);
    EXPECT_EQ(carousel->FirstActiveIndex(), 15);
    EXPECT_LE(carousel->ActiveCells().size(), 7u);
    for (const Ref<CarouselCell>& cell : carousel->ActiveCells()) {
        EXPECT_GE(cell->cellIndex, 15);
        EXPECT_LE(cell->cellIndex, 20);
    }
}

TEST_F(SnapCarouselTest, ShortLoopIsRepeatedToFillTheViewportThenTripled) {
    Build(3, 0, true);
    // Three cells cover only 300 of the 500, so the list is repeated to 9 cells and then tripled
    // to 27. The middle copy therefore starts at 9.
    EXPECT_EQ(carousel->BuiltCellCount(), 27);
    EXPECT_EQ(carousel->LoopStartIndex(), 9);
}

TEST_F(SnapCarouselTest, WrapJumpsByExactlyOneCopy) {
    Build(6, 10, true, 300);
    // Six cells of 100 with 10 between them: one copy is 660 long.
    const float copy = 6 * 110.0f;
    // With 6 cells in a copy the middle one starts at 6 and ends with cell 11, which is 2 * 6 - 1.
    const float past = carousel->GetPositionOfCell(2 * carousel->LoopStartIndex() - 1, CellEdge::End) +
                       20; // beyond the high limit, half a spacing past that end
    carousel->SetScrollPosition(past);
    RunFrames(2);
    EXPECT_FLOAT_EQ(carousel->ScrollPosition(), past - copy);
    // The jump must not be visible: the first cell shown has to carry the same item as the one at
    // the position before the wrap.
    EXPECT_EQ(carousel->FirstActiveDataIndex(), carousel->GetCellAt(past) % 6);
}

TEST_F(SnapCarouselTest, EmptyLoopsAndListsThatFitDoNotDivideByZero) {
    Build(0, 10, true);
    EXPECT_EQ(carousel->BuiltCellCount(), 0);
    carousel->SetScrollPosition(100);
    EXPECT_EQ(carousel->ScrollPosition(), 0);

    Build(2, 0, false); // 200 in a viewport of 500: nothing to scroll
    carousel->SetScrollPosition(50);
    RunFrames(2);
    // The scrollable length is zero here, and a position taken as a fraction of it would be 0 / 0.
    EXPECT_FALSE(std::isnan(carousel->ScrollPosition()));
    EXPECT_EQ(carousel->ActiveCells().size(), 2u);
}

TEST_F(SnapCarouselTest, ScrollToItemCentresItAndLoopPicksTheNearestCopy) {
    Build(40, 0, false);
    carousel->ScrollToItem(10, 0.5f, 0.5f, false, CarouselTween::QuadOut, 0.3f);
    EXPECT_TRUE(carousel->IsTweening());
    RunSeconds(0.5);
    EXPECT_FALSE(carousel->IsTweening());
    // The middle of item 10 lies at 1050, and half of the view is 250, which gives 800.
    EXPECT_FLOAT_EQ(carousel->ScrollPosition(), 10 * 100 + 50 - 250);

    Build(6, 0, true);
    const float start = carousel->ScrollPosition();
    carousel->ScrollToItem(0, 0, 0, false, CarouselTween::Immediate, 0);
    // A loop opens on its middle copy, so item 0 is already in place. Going to the first or last
    // copy would move by a whole copy.
    EXPECT_NEAR(carousel->ScrollPosition(), start, 1.0f) << "the middle copy is nearest";
}

TEST_F(SnapCarouselTest, NotListeningRecyclesEveryCell) {
    Build(10, 0, false);
    ASSERT_FALSE(carousel->ActiveCells().empty());
    carousel->SetListening(false);
    // The second call finds nothing left to recycle and must change nothing.
    carousel->SetListening(false);
    EXPECT_TRUE(carousel->ActiveCells().empty());
    EXPECT_EQ(carousel->FirstActiveIndex(), 0);
    EXPECT_EQ(carousel->LastActiveIndex(), 0);
}

} // namespace
} // namespace sitework

namespace sitework {
namespace {

// Needs its own fixture because Build makes a vertical list with fixed cell sizes. SizedItems is
// still in reach, as the unnamed namespace is the same one reopened.
class ShortHorizontalCarouselTest : public test::UITest {};

TEST_F(ShortHorizontalCarouselTest, AListShorterThanTheViewStartsAtItsLeftEdge) {
    GameObject& canvas = SpawnCanvas(R"(
  - name: List
    RectTransform: {anchor: Center, size: [600, 120]}
    Image: {}
    ScrollRect: {horizontal: true, vertical: false}
    SnapCarousel: {direction: Horizontal}
  - name: Cell
    active: false
    RectTransform: {size: [100, 120]}
    Image: {}
    CarouselCell: {poolKey: tile}
)");
    SnapCarousel& carousel = *Find(canvas, "List").GetComponent<SnapCarousel>();
    SizedItems& items = Find(canvas, "List").AddComponent<SizedItems>();
    items.count = 2;
    items.prefab = Find(canvas, "Cell").GetComponent<CarouselCell>();
    carousel.Init();
    carousel.SetDataSource(Ref<ICarouselDataSource>(&items));
    carousel.SetListening(true);
    carousel.ReloadData(0);
    RunFrames(2);
    // Stops the test when cells are missing; with none, the search below would keep its starting
    // value of 1e9.
    ASSERT_EQ(carousel.ActiveCells().size(), 2u);
    const float viewLeft = RectTransform::Of(Find(canvas, "List")).WorldCorners()[0].x;
    float firstLeft = 1e9f;
    // Takes the smallest left edge, so the order of the active cells does not matter. The two
    // tiles fill 200 of 600, and centring them would put that edge 200 to the right.
    for (const Ref<CarouselCell>& cell : carousel.ActiveCells()) {
        firstLeft = std::min(firstLeft, RectTransform::Of(cell->GetGameObject()).WorldCorners()[0].x);
    }
    EXPECT_NEAR(firstLeft, viewLeft, 0.5f);
}

} // namespace
} // namespace sitework
