/*
 * Checks list rows, sliding panels, marquee labels and scroll lists on small canvases, one tree
 * per test. A test sets its widget up where that is needed, acts on it, lets time pass with
 * RunFrames or RunSeconds, and then reads positions and states. The scroll list tests cover the
 * fitted height, which drags go to the parent, and which row a click reaches when the view cuts
 * rows off.
 */
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/events/event_data.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/time/time.h"
#include "ui/controls/animated_button.h"
#include "ui/controls/marquee_scroller.h"
#include "ui/controls/ui_text.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/list_row.h"
#include "ui/widgets/scroll_list_view.h"
#include "ui/widgets/sliding_panel.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

using testing::ElementsAre;

class WidgetsTest : public test::UITest {};

TEST_F(WidgetsTest, ListRowFillsItsColumnsAndToleratesAMissingButton) {
    GameObject& canvas = SpawnCanvas(R"(
  - name: Row
    RectTransform: {size: [600, 56]}
    Image: {}
    ListRow: {label: Name, columnLabels: [A, B], background: .}
    children:
      - {name: Name, RectTransform: {}, Text: {}}
      - {name: A, RectTransform: {}, Text: {text: keep}}
      - {name: B, RectTransform: {}, Text: {text: keep}}
)");
    auto& row = *Find(canvas, "Row").GetComponent<ListRow>();
    const std::vector<std::string> columns{"12 t"};
    // One text for two columns: the first label takes it and the second keeps what it had.
    row.SetTexts("Tipper", columns);
    EXPECT_EQ(row.label->GetText(), "Tipper");
    EXPECT_EQ(row.columnLabels[0]->GetText(), "12 t");
    EXPECT_EQ(row.columnLabels[1]->GetText(), "keep");
    // The row has no button component, so both calls find nothing to listen to and only have to
    // return.
    row.AddClickListener({[] {}});
    row.RemoveAllClickListeners();
}

TEST_F(WidgetsTest, SlidingPanelSlidesWhilePausedAndReversesWithoutAJump) {
    GameObject& canvas = SpawnCanvas(R"(
  - name: Drawer
    RectTransform: {anchor: Center, size: [200, 100]}
    SlidingPanel: {openOffsetX: -1, content: Content, slideDuration: 0.5, openRotation: [0, 0, 180],
                   indicator: Arrow}
    children:
      - {name: Content, RectTransform: {}, CanvasGroup: {alpha: 0}, Image: {}, AnimatedButton: {}}
      - {name: Arrow, RectTransform: {size: 20}}
)");
    auto& drawer = *Find(canvas, "Drawer").GetComponent<SlidingPanel>();
    auto& rect = RectTransform::Of(Find(canvas, "Drawer"));
    drawer.Init();
    // With the time scale at 0, the panel opens only if its slide runs on unscaled time.
    Time::SetTimeScale(0);
    drawer.Open();
    RunSeconds(0.7);
    // The time scale is shared by everything that runs, so it is put back before the rest of the
    // test.
    Time::SetTimeScale(1);
    EXPECT_EQ(drawer.State(), SlideState::Open);
    // The open offset counts in panel widths: -1 * 200 = -200.
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, -200);
    drawer.Close();
    // Half of the 0.5 s slide, so the panel is caught between its two ends.
    RunSeconds(0.25);
    const float midway = rect.AnchoredPosition().x;
    drawer.Open();
    RunFrames();
    // The 20 allows for the one frame that has run. With the panel near -100, a slide that began
    // again from either end would miss by far more.
    EXPECT_NEAR(rect.AnchoredPosition().x, midway, 20.0f);
    RunSeconds(0.7);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, -200);
}

TEST_F(WidgetsTest, MarqueeSlidesALongLabelAfterAPauseAndLeavesAShortOneAlone) {
    GameObject& canvas = SpawnCanvas(R"(
  - name: View
    RectTransform: {anchor: Center, size: [120, 30]}
    MarqueeScroller: {view: ., content: Label, label: Label, pauseTime: 0.5}
    children:
      - name: Label
        RectTransform: {anchor: Left, size: [600, 30]}
        Text: {text: "Articulated dump truck with a long name", wrap: false, overflow: Visible}
)");
    auto& marquee = *Find(canvas, "View").GetComponent<MarqueeScroller>();
    auto& label = RectTransform::Of(Find(canvas, "View/Label"));
    const float start = label.AnchoredPosition().x;
    marquee.Refresh(true);
    // The direction is set as soon as the marquee starts, even though the label still waits out
    // its pause.
    EXPECT_EQ(marquee.Direction(), MarqueeDirection::Left);
    RunSeconds(0.4);
    // 0.4 s is inside the pause of 0.5 s; the next second takes the total to 1.4 s, well past it.
    EXPECT_EQ(label.AnchoredPosition().x, start) << "it waits at the start";
    RunSeconds(1);
    EXPECT_LT(label.AnchoredPosition().x, start);
    marquee.Stop();
    // Stop puts the label back at 0 instead of leaving it where it had got to.
    EXPECT_EQ(label.AnchoredPosition().x, 0);
    EXPECT_EQ(marquee.Direction(), MarqueeDirection::Stopped);

    Find(canvas, "View/Label").GetComponent<Text>()->SetText("Tipper");
    RunFrames();
    marquee.Refresh(true);
    // The label's rect is still 600 wide in a view of 120, so it is the width of the text, not of
    // the rect, that decides whether to slide.
    EXPECT_EQ(marquee.Direction(), MarqueeDirection::Stopped);
}

TEST_F(WidgetsTest, AMarqueeLabelGivenItsTextWhileHiddenSlidesOnceItIsShown) {
    // As the map's panel beside a tapped mark names a job longer than its header: the name is set, then the panel
    // shows.
    GameObject& canvas = SpawnCanvas(R"(
  - name: Panel
    active: false
    RectTransform: {anchor: Center, size: [120, 30]}
    children:
      - name: View
        RectTransform: {}
        MarqueeScroller: {view: ., content: Label, label: Label, pauseTime: 0.5}
        children:
          - name: Label
            RectTransform: {anchor: StretchLeft, width: 600, pivot: [0, 0.5]}
            UIText: {text: '', wrap: false, overflow: Visible, marquee: ..}
)");
    // The panel is inactive at this point, so the marquee cannot run yet. The test never calls
    // Refresh; the text's marquee link, "..", ties it to the scroller on View.
    Find(canvas, "Panel/View/Label").GetComponent<UIText>()->SetText("Groundwork in the yard, and more of it");
    Find(canvas, "Panel").SetActive(true);
    RunSeconds(0.2);
    auto& marquee = *Find(canvas, "Panel/View").GetComponent<MarqueeScroller>();
    // After 0.2 s the label is still in its pause, but the marquee has already chosen to slide.
    EXPECT_EQ(marquee.Direction(), MarqueeDirection::Left);
    const auto& label = RectTransform::Of(Find(canvas, "Panel/View/Label"));
    RunSeconds(1);
    EXPECT_LT(label.AnchoredPosition().x, 0.0f) << "the name slides to show its end";
}

TEST_F(WidgetsTest, ScrollListFitsItsRowsUpToItsLimitAndHandsCrossDragsToItsParent) {
    GameObject& canvas = SpawnCanvas(R"(
  - name: Outer
    RectTransform: {anchor: Center, size: [800, 400]}
    ScrollRect: {content: Strip, horizontal: true, vertical: false}
    children:
      - name: Strip
        RectTransform: {anchor: TopLeft, size: [1600, 400]}
        children:
          - name: List
            RectTransform: {anchor: TopLeft, size: [300, 100]}
            ScrollListView: {content: Rows, horizontal: false, vertical: true, maxHeight: 250, parentScroll: ../..}
            children:
              - name: Rows
                RectTransform: {anchor: StretchTop, height: 0}
                VerticalLayoutGroup: {spacing: 10}
  - name: Row
    RectTransform: {size: [300, 60]}
)");
    auto& list = *Find(canvas, "Outer/Strip/List").GetComponent<ScrollListView>();
    list.Initialize();
    list.FitVertical();
    // An empty list shrinks to nothing, whatever height it was given.
    EXPECT_EQ(list.FittedSize().y, 0);
    for (int i = 0; i < 3; ++i) {
        list.AddItem(&RectTransform::Of(*Instantiate(Ref<GameObject>(&Find(canvas, "Row")))), true);
    }
    list.FitVertical();
    // Three rows of 60 and two gaps of 10 come to 200, which is under the limit of 250, so the
    // list takes the height of its rows.
    EXPECT_EQ(list.FittedSize().y, 3 * 60 + 2 * 10 > 250 ? 250 : 200);
    list.Clear(false);
    EXPECT_TRUE(list.Items().empty());
    // Clear with false empties the list's items but leaves the row objects under Rows.
    EXPECT_EQ(RectTransform::Of(Find(canvas, "Outer/Strip/List/Rows")).GetTransform().ChildCount(), 3);

    PointerEventData sideways;
    // More sideways than upright, on a list that scrolls only vertically, so the drag belongs to
    // the horizontal parent.
    sideways.delta = {8, 2};
    list.OnBeginDrag(sideways);
    EXPECT_TRUE(list.IsRoutingToParent());
    // The end of a drag must drop the routing, so that the next drag is judged by its own
    // movement.
    list.OnEndDrag(sideways);
    EXPECT_FALSE(list.IsRoutingToParent());
    PointerEventData diagonal;
    diagonal.delta = {5, 5};
    list.OnBeginDrag(diagonal);
    EXPECT_FALSE(list.IsRoutingToParent()) << "equal movement is the list's own";
    list.OnEndDrag(diagonal);
}

TEST_F(WidgetsTest, APressOnTheShownPartOfAListRowActsAndOneBelowTheFoldReachesNoRow) {
    // Five rows of 76 with gaps of 6 in a view 360 high: the fifth shows its upper 32 and hides the rest.
    GameObject& canvas = SpawnCanvas(R"(
  - name: List
    RectTransform: {anchor: Center, size: [500, 400]}
    Image: {color: '#1B222A'}
    ScrollListView: {content: Viewport/Content, viewport: Viewport, horizontal: false}
    children:
      - name: Viewport
        RectTransform: {margin: [8, 8, 8, 32]}
        Mask: {}
        children:
          - name: Content
            RectTransform: {anchor: StretchTop}
            VerticalLayoutGroup: {spacing: 6}
            ContentSizeFitter: {height: Preferred}
  - name: Row
    RectTransform: {height: 76}
    LayoutElement: {preferredHeight: 76}
    Image: {color: '#2A323C'}
    AnimatedButton: {}
)");
    auto& list = *Find(canvas, "List").GetComponent<ScrollListView>();
    list.Initialize();
    GameObject& prefab = Find(canvas, "Row");
    std::vector<int> pressed;
    for (int i = 0; i < 5; ++i) {
        const Ref<GameObject> row = Instantiate(Ref<GameObject>(&prefab));
        // The index is copied into the handler so that each row reports its own; the vector is
        // shared by reference and lives until the test ends.
        row->GetComponent<AnimatedButton>()->GetClickEvent().Add([&pressed, i] { pressed.push_back(i); });
        list.AddItem(&RectTransform::Of(*row), true);
    }
    // The template sits on the same canvas with a button of its own, so it is hidden before any
    // click, once the copies have been made from it.
    prefab.SetActive(false);
    list.ScrollToStart(true);
    // The layout group and the size fitter need frames before the corners can be trusted.
    RunFrames(2);

    // Corner 0 is the bottom left and corner 2 the top right, with y growing upwards.
    const auto corners = RectTransform::Of(Find(canvas, "List/Viewport")).WorldCorners();
    const float left = corners[0].x + 40;
    const float viewBottom = corners[0].y;
    const float viewTop = corners[2].y;
    // The list's 400 less the margins of 8 and 32. The click points below rest on this height, so
    // a mismatch ends the test here.
    ASSERT_NEAR(viewTop - viewBottom, 360, 0.5f);
    // Four rows with their gaps take 4 * 82 = 328 of the 360, and a click 16 further down hits the
    // middle of the 32 that remain.
    const float fifthTop = viewTop - 4 * (76 + 6);
    Click({left, fifthTop - 16});
    EXPECT_THAT(pressed, ElementsAre(4)) << "the half of the fifth row that shows";
    pressed.clear();
    // This is 36 below the fifth row's top and so within its 76, but outside the mask; it lands on
    // the margin of 32 under the view.
    Click({left, viewBottom - 4});
    EXPECT_TRUE(pressed.empty()) << "under the view, where the fifth row's hidden half lies";

    // Scrolled to the end, by 44: the first row shows its lower 32, and its hidden top lies over the list's frame.
    list.ScrollToEnd(true);
    RunFrames(2);
    // The first row's top now lies 44 above the view, so this point is on the row but masked.
    Click({left, viewTop + 4});
    EXPECT_TRUE(pressed.empty()) << "over the view, where the first row's hidden top lies";
    Click({left, viewTop - 16});
    EXPECT_THAT(pressed, ElementsAre(0)) << "the half of the first row that shows";
    pressed.clear();
    // The fifth row now ends at the view's bottom edge, and 38 is half its height.
    Click({left, viewBottom + 38});
    EXPECT_THAT(pressed, ElementsAre(4)) << "the fifth row, now whole";
}

} // namespace
} // namespace sitework
