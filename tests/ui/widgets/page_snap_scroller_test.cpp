/*
 * Checks a strip that picks the page nearest a reference point and glides until that page lies at
 * the strip's start. Most tests build the strip through SpawnStrip and set its dragging flag by
 * hand; one lets a scroll list on the same object do the set-up and pass on the drag. Positions
 * change only as frames run, so each check follows RunFrames or RunSeconds.
 */
#include "engine_api/canvas/rect_transform.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/page_snap_scroller.h"
#include "ui/widgets/scroll_list_view.h"

namespace sitework {
namespace {

class PageSnapScrollerTest : public test::UITest {
protected:
    /// Pages 400 wide at x = 0, 400, 800 ...; the reference sits `referenceX` from the strip's start.
    PageSnapScroller& SpawnStrip(int pages, float referenceX) {
        // Both strings grow in step, so items names exactly the pages that exist: two pages give
        // "Content/Page0, Content/Page1", and none leaves both strings empty.
        std::string items;
        std::string children;
        for (int i = 0; i < pages; ++i) {
            items += fmt::format("{}Content/Page{}", i == 0 ? "" : ", ", i);
            children +=
                fmt::format("{}{{name: Page{}, RectTransform: {{anchor: Left, position: [{}, 0], size: [400, 300]}}}}",
                            i == 0 ? "" : ", ", i, i * 400);
        }
        // fmt::format takes a single brace for a placeholder, so literal braces are doubled.
        GameObject& root = SpawnCanvas(fmt::format(R"([
  {{name: Strip, RectTransform: {{anchor: Left, size: [400, 300]}}, PageSnapScroller: {{content: Content, reference: Reference, items: [{}]}},
    children: [
      {{name: Reference, RectTransform: {{anchor: Left, position: [{}, 0], size: 1}}}},
      {{name: Content, RectTransform: {{anchor: Left, size: [1200, 300]}}, children: [{}]}}]}}])",
                                                   items, referenceX, children));
        PageSnapScroller& strip = *Find(root, "Strip").GetComponent<PageSnapScroller>();
        // There is no list here to set the strip up, so it is done by hand.
        strip.Init();
        return strip;
    }
};

TEST_F(PageSnapScrollerTest, GlidesToThePageNearestTheReferenceAndHoldsWhileDragged) {
    PageSnapScroller& strip = SpawnStrip(3, 700);
    EXPECT_EQ(strip.ItemSpacing(), 400);
    // Set before the first frame, or the strip would already be gliding when the hold is checked.
    strip.dragging = true;
    RunSeconds(0.5);
    EXPECT_EQ(strip.content->AnchoredPosition().x, 0) << "the player holds it";
    strip.dragging = false;
    RunFrames();
    EXPECT_EQ(strip.NearestIndex(), 2);
    RunSeconds(2);
    // The reference at 700 is 100 from page 2 and 300 from page 1. It only picks the page: the
    // content goes to minus that page's position, -2 * 400 = -800.
    EXPECT_NEAR(strip.content->AnchoredPosition().x, -800, 1);
}

TEST_F(PageSnapScrollerTest, AScrollListThatCarriesTheStripSetsItUpAndHoldsItWhileTheListIsDragged) {
    GameObject& root = SpawnCanvas(R"([
  {name: Strip, RectTransform: {anchor: Left, size: [400, 300]},
   ScrollListView: {content: Content, horizontal: true, vertical: false, snapController: .},
   PageSnapScroller: {content: Content, reference: Reference, items: [Content/Page0, Content/Page1]},
   children: [
     {name: Reference, RectTransform: {anchor: Left, position: [300, 0], size: 1}},
     {name: Content, RectTransform: {anchor: Left, size: [800, 300]}, children: [
       {name: Page0, RectTransform: {anchor: Left, position: [0, 0], size: [400, 300]}},
       {name: Page1, RectTransform: {anchor: Left, position: [400, 0], size: [400, 300]}}]}]}])");
    ScrollListView& list = *Find(root, "Strip").GetComponent<ScrollListView>();
    const PageSnapScroller& strip = *Find(root, "Strip").GetComponent<PageSnapScroller>();
    // Only the list is initialised. It reaches the strip through snapController, which names their
    // shared object, and the spacing of 400 shows that the strip was set up as well.
    list.Initialize();
    EXPECT_EQ(strip.ItemSpacing(), 400) << "set up by the list";
    PointerEventData drag;
    drag.delta = {-8, 0};
    list.OnBeginDrag(drag);
    EXPECT_TRUE(strip.dragging);
    list.OnEndDrag(drag);
    EXPECT_FALSE(strip.dragging);
}

TEST_F(PageSnapScrollerTest, ATieGoesToTheLowerPage) {
    PageSnapScroller& strip = SpawnStrip(3, 400);
    // Holding the strip stops the glide but not the search for the nearest page, so the content
    // stays where the test puts it.
    strip.dragging = true;
    RunFrames();
    EXPECT_EQ(strip.NearestIndex(), 1);
    strip.content->SetAnchoredPosition({200, 0}); // the reference now lies half way between pages 0 and 1
    RunFrames();
    // The pages now start at 200 and 600, each 200 away from the reference at 400, and the lower
    // index wins.
    EXPECT_EQ(strip.NearestIndex(), 0);
}

TEST_F(PageSnapScrollerTest, OnePageOrNoneStaysPut) {
    for (const int pages : {1, 0}) {
        PageSnapScroller& strip = SpawnStrip(pages, 300);
        // Half a second is time enough for a wrong glide to show, and TakeErrors catches anything
        // logged over an empty items list.
        RunSeconds(0.5);
        EXPECT_EQ(strip.content->AnchoredPosition().x, 0) << pages;
        EXPECT_TRUE(TakeErrors().empty()) << pages;
    }
}

} // namespace
} // namespace sitework
