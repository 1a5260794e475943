// A horizontal strip of equally spaced pages that glides to the page nearest a reference point whenever the player is
// not dragging it.
#include "ui/widgets/page_snap_scroller.h"

#include "engine_api/canvas/rect_transform.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "ui/canvas/interface_root.h"

#include <algorithm>
#include <cmath>

namespace sitework {

void PageSnapScroller::Init() {
    ManagedBehaviour::Init();
    distances.assign(items.size(), 0.0f);
    // With fewer than two pages there is no spacing to measure: the one page, if any, stays where it is.
    itemSpacing = items.size() >= 2
                      ? static_cast<int>(std::abs(items[1]->AnchoredPosition().x - items[0]->AnchoredPosition().x))
                      : 0;
    SubscribeUpdate(InterfaceRoot::UpdateChannel());
}

void PageSnapScroller::OnManagedUpdate() {
    if (items.empty()) {
        return;
    }
    const float referenceX = reference->GetTransform().Position().x;
    for (std::size_t i = 0; i < items.size(); ++i) {
        distances[i] = std::abs(referenceX - items[i]->GetTransform().Position().x);
    }
    // The first of equal distances: the lower page wins a tie.
    nearestIndex = static_cast<int>(std::min_element(distances.begin(), distances.end()) - distances.begin());
    if (!dragging) {
        MoveContentTo(-static_cast<float>(itemSpacing * nearestIndex));
    }
}

void PageSnapScroller::MoveContentTo(float targetX) {
    const Vector2 position = content->AnchoredPosition();
    const float share = std::clamp(Time::UnscaledDeltaTime() * snapSpeed, 0.0f, 1.0f);
    content->SetAnchoredPosition({position.x + (targetX - position.x) * share, position.y});
}

void PageSnapScroller::DescribeFields(FieldTable<PageSnapScroller>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("content", &PageSnapScroller::content);
    fields.Require("reference", &PageSnapScroller::reference);
    fields.Add("items", &PageSnapScroller::items);
    fields.Add("snapSpeed", &PageSnapScroller::snapSpeed);
}

SITEWORK_COMPONENT(PageSnapScroller);

} // namespace sitework
