// A horizontal strip of icon-and-value items with a width limit: the entries that fit are shown, and a marker says when
// more did not.
#include "ui/widgets/value_list_view.h"

#include "engine_api/canvas/rect_transform.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "ui/widgets/value_list_item.h"

namespace sitework {

// SetEntries fills the given items in order, adds up the widths they report and stops at the first
// entry that finds no item or no room. The items are a fixed set that is reused by each call; none
// is made here, so their number caps what can be shown whatever the width limit.
void ValueListView::DescribeFields(FieldTable<ValueListView>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("items", &ValueListView::items);
    fields.Add("overflowMarker", &ValueListView::overflowMarker);
    fields.Add("overflowEnabled", &ValueListView::overflowEnabled);
    fields.Add("widthLimit", &ValueListView::widthLimit);
}
SITEWORK_COMPONENT(ValueListView);

void ValueListView::SetMarker(bool shown) {
    if (overflowMarker) {
        overflowMarker->GetGameObject().SetActive(shown);
    }
}

bool ValueListView::IsMarkerShown() const {
    return overflowMarker && overflowMarker->GetGameObject().IsActiveSelf();
}

void ValueListView::SetEntries(const std::vector<Entry>& entries, bool showValues) {
    std::size_t index = 0;
    int width = 0;
    bool markerDecided = false;
    for (; index < entries.size(); ++index) {
        if (index >= items.size()) {
            // More entries than items.
            if (overflowEnabled) {
                SetMarker(true);
                markerDecided = true;
            }
            break;
        }
        const int itemWidth = items[index]->Fill(entries[index].first, entries[index].second, showValues);
        // The item was filled just to learn its width. At a limit of 200, a first item of 128
        // leaves width at 136; another 128 would make 264, so it is dropped, and the marker fits
        // since 136 + 40 = 176.
        if (widthLimit > 0 && width + itemWidth > widthLimit) {
            SetMarker(overflowEnabled && width + kMarkerWidth <= widthLimit);
            markerDecided = true;
            break;
        }
        items[index]->SetVisible(true);
        // The gap is added after the last item too: two icon-only items count 2 * (64 + 8) = 144.
        width += itemWidth + kItemGap;
    }
    if (index < items.size() && !markerDecided && overflowEnabled) {
        SetMarker(false);
    }
    // Index stands at the first item that was not accepted, so this also hides one that was filled
    // above but proved too wide.
    for (std::size_t rest = index; rest < items.size(); ++rest) {
        items[rest]->SetVisible(false);
    }
    usedWidth = width;
}

} // namespace sitework
