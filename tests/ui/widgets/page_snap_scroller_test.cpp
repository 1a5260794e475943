#include "engine_api/canvas/rect_transform.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/page_snap_scroller.h"

namespace sitework {
namespace {

class PageSnapScrollerTest : public test::UITest {
protected:
    /// Pages 400 wide at x = 0, 400, 800 ...; the reference sits `referenceX` from the strip's start.
    PageSnapScroller& SpawnStrip(int pages, float referenceX) {
        std::string items;
        std::string children;
        for (int i = 0; i < pages; ++i) {
            items += fmt::format("{}Content/Page{}", i == 0 ? "" : ", ", i);
            children +=
                fmt::format("{}{{name: Page{}, RectTransform: {{anchor: Left, position: [{}, 0], size: [400, 300]}}}}",
                            i == 0 ? "" : ", ", i, i * 400);
        }
        GameObject& root = SpawnCanvas(fmt::format(R"([
  {{name: Strip, RectTransform: {{anchor: Left, size: [400, 300]}}, PageSnapScroller: {{content: Content, reference: Reference, items: [{}]}},
    children: [
      {{name: Reference, RectTransform: {{anchor: Left, position: [{}, 0], size: 1}}}},
      {{name: Content, RectTransform: {{anchor: Left, size: [1200, 300]}}, children: [{}]}}]}}])",
                                                   items, referenceX, children));
        PageSnapScroller& strip = *Find(root, "Strip").GetComponent<PageSnapScroller>();
        strip.Init();
        return strip;
    }
};

TEST_F(PageSnapScrollerTest, GlidesToThePageNearestTheReferenceAndHoldsWhileDragged) {
    PageSnapScroller& strip = SpawnStrip(3, 700);
    EXPECT_EQ(strip.ItemSpacing(), 400);
    strip.dragging = true;
    RunSeconds(0.5);
    EXPECT_EQ(strip.content->AnchoredPosition().x, 0) << "the player holds it";
    strip.dragging = false;
    RunFrames();
    EXPECT_EQ(strip.NearestIndex(), 2);
    RunSeconds(2);
    EXPECT_NEAR(strip.content->AnchoredPosition().x, -800, 1);
}

TEST_F(PageSnapScrollerTest, ATieGoesToTheLowerPage) {
    PageSnapScroller& strip = SpawnStrip(3, 400);
    strip.dragging = true;
    RunFrames();
    EXPECT_EQ(strip.NearestIndex(), 1);
    strip.content->SetAnchoredPosition({200, 0}); // the reference now lies half way between pages 0 and 1
    RunFrames();
    EXPECT_EQ(strip.NearestIndex(), 0);
}

TEST_F(PageSnapScrollerTest, OnePageOrNoneStaysPut) {
    for (const int pages : {1, 0}) {
        PageSnapScroller& strip = SpawnStrip(pages, 300);
        RunSeconds(0.5);
        EXPECT_EQ(strip.content->AnchoredPosition().x, 0) << pages;
        EXPECT_TRUE(TakeErrors().empty()) << pages;
    }
}

} // namespace
} // namespace sitework
