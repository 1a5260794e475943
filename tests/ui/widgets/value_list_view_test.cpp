/*
 * Checks how a strip deals entries out to a fixed set of items, in order, until the entries, the
 * items or the width run out, and when it shows its overflow marker. SetEntries does the whole
 * layout at once, so no frames are run before the results are read. The last test needs no canvas,
 * since it only calls static functions that pick an icon for a number.
 */
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/objects/game_object.h"
#include "ui/icons/icon_id.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/value_list_item.h"
#include "ui/widgets/value_list_view.h"

namespace sitework {
namespace {

/// A strip of three items and its overflow marker.
class ValueListViewTest : public test::UITest {
protected:
    ValueListViewTest() {
        GameObject& canvas = SpawnCanvas(R"(
  - name: Strip
    RectTransform: {}
    ValueListView: {items: [A, B, C], overflowMarker: More, overflowEnabled: true}
    children:
      - {name: A, prefab: ui/screens/fleet/value_item}
      - {name: B, prefab: ui/screens/fleet/value_item}
      - {name: C, prefab: ui/screens/fleet/value_item}
      - {name: More, RectTransform: {}}
)");
        strip = Find(canvas, "Strip").GetComponent<ValueListView>();
    }

    // Reads each item's own active flag, in item order, so the result shows what the strip
    // switched on and off.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const Ref<ValueListItem>& item : strip->items) {
            shown.push_back(item->GetGameObject().IsActiveSelf());
        }
        return shown;
    }

    Ref<ValueListView> strip;
};

TEST_F(ValueListViewTest, TheWidthLimitDecidesWhatFitsAndWhetherTheMarkerHasRoom) {
    const std::vector<ValueListView::Entry> entries{{2, 10}, {4, 20}, {8, 30}};
    struct Case {
        std::int32_t limit;
        bool marker;
    };
    // Two items of 128 fit in either; the third does not, and the marker needs 272 + 40.
    for (const Case& c : {Case{320, true}, Case{300, false}}) {
        // Has to come before SetEntries, which works out the fit.
        strip->widthLimit = c.limit;
        strip->SetEntries(entries, true);
        EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false})) << c.limit;
        // A gap is counted after each shown item, the last one too: 2 * (128 + 8) = 272. The
        // marker would then end at 312, inside 320 but past 300.
        EXPECT_EQ(strip->GetUsedWidth(), 272) << c.limit;
        EXPECT_EQ(strip->IsMarkerShown(), c.marker) << c.limit;
    }
}

TEST_F(ValueListViewTest, MoreEntriesThanItemsShowTheMarkerAndFewerHideIt) {
    strip->SetEntries({{2, 1}, {4, 1}, {8, 1}, {16, 1}}, true);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(strip->IsMarkerShown());
    // The strip still shows three items and the marker from the call above, so this one must also
    // switch off what it no longer needs.
    strip->SetEntries({{2, 0}}, true);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(strip->IsMarkerShown());
    EXPECT_EQ(strip->GetUsedWidth(), ValueListItem::kWidthWithoutValue + ValueListView::kItemGap)
        << "a value of 0 shows no figure, even when figures are shown";
}

TEST(ValueListItemIcons, KindAndCategoryPickTheirIcons) {
    EXPECT_EQ(ValueListItem::KindIconId(4), IconId::ValueKind4);
    // A number without an icon of its own falls back to a shared one.
    EXPECT_EQ(ValueListItem::KindIconId(3), IconId::ValueKindOther);
    EXPECT_EQ(ValueListItem::CategoryIconId(131072), IconId::Feature131072);
    EXPECT_EQ(ValueListItem::CategoryIconId(3), IconId::FeatureOther);
}

} // namespace
} // namespace sitework
