// The scrolling list of the menus, dialogs and HUD: a scroll rect over an ordered list of rows that windows fill,
// empty, fit to their rows up to a largest size and scroll to either end.
#include "ui/widgets/scroll_list_view.h"

#include "engine_api/canvas/linear_layout_group.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "ui/canvas/interface_root.h"
#include "ui/widgets/page_snapper.h"

#include <algorithm>
#include <cmath>

namespace sitework {

void ScrollListView::Initialize() {
    if (initialized) {
        return;
    }
    rectTransform = GetComponent<RectTransform>();
    contentRect = Content();
    if (contentRect) {
        // Spacing stays 0 without a layout group. It is read only here, so a later change to the
        // group does not reach the fits.
        if (const Ref<HorizontalOrVerticalLayoutGroup> group =
                contentRect->GetComponent<HorizontalOrVerticalLayoutGroup>()) {
            spacing = group->Spacing();
        }
    }
    // The drag handlers also test the two flags set from here on, so a snapper or a parent scroll
    // assigned after this call is ignored.
    if (snapController) {
        hasSnapController = true;
        snapController->InitializeSnapper();
    }
    hasParentScroll = static_cast<bool>(parentScroll);
    initialized = true;
}

void ScrollListView::AddItem(Ref<RectTransform> item, bool reparent) {
    if (reparent) {
        item->SetParent(Ref<Transform>(&*contentRect), false);
    }
    // The fits count the rows recorded here, whether or not they were reparented.
    items.push_back(item);
}

void ScrollListView::Clear(bool destroy) {
    if (destroy) {
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            // Rows that are already gone are skipped; for the others the whole game object is
            // destroyed, not just its rect.
            if (*it) {
                Destroy(Ref<Object>(&(*it)->GetGameObject()));
            }
        }
    }
    items.clear();
}

void ScrollListView::FitVertical() {
    const auto n = static_cast<float>(items.size());
    // Gaps lie only between rows, so n rows have n - 1 of them: five rows of 40 with a spacing of
    // 10 give 5 * 40 + 4 * 10 = 240, cut to 200 when maxHeight is 200. An empty list is handled
    // apart, as it has no front row to measure and would count -1 gaps.
    float height = items.empty() ? 0.0f : n * items.front()->SizeDelta().y + (n - 1.0f) * spacing;
    if (maxHeight > 0.0f) {
        height = std::min(height, maxHeight);
    }
    contentRect->SetSizeDelta({contentRect->SizeDelta().x, height});
    fittedSize = {rectTransform->SizeDelta().x, height};
    rectTransform->SetSizeDelta(fittedSize);
}

void ScrollListView::FitHorizontal() {
    const auto n = static_cast<float>(items.size());
    float width = items.empty() ? 0.0f : n * items.front()->SizeDelta().x + (n - 1.0f) * spacing;
    // A largest size of 0 or less sets no limit.
    if (maxWidth > 0.0f) {
        width = std::min(width, maxWidth);
    }
    contentRect->SetSizeDelta({width, contentRect->SizeDelta().y});
    fittedSize = {width, rectTransform->SizeDelta().y};
    rectTransform->SetSizeDelta(fittedSize);
}

// Static, with its own reference to the list, so that another behaviour can run it. The list may
// be destroyed during the wait, hence the test after it.
Routine ScrollListView::ScrollLater(Ref<ScrollListView> list, Vector2 position) {
    co_await NextFrame();
    if (list) {
        list->SetNormalizedPosition(position);
    }
}

void ScrollListView::ScrollToStart(bool immediate) {
    const Vector2 start{0.0f, 1.0f};
    if (immediate) {
        SetNormalizedPosition(start);
        return;
    }
    // Run on the interface host where there is one, so that a list switched off meanwhile does not stop it.
    const Ref<Behaviour> host = InterfaceRoot::Host().As<Behaviour>();
    (host ? *host : static_cast<Behaviour&>(*this)).StartCoroutine(ScrollLater(this, start));
}

void ScrollListView::ScrollToEnd(bool immediate) {
    const Vector2 end{0.0f, 0.0f};
    if (immediate) {
        SetNormalizedPosition(end);
        return;
    }
    const Ref<Behaviour> host = InterfaceRoot::Host().As<Behaviour>();
    (host ? *host : static_cast<Behaviour&>(*this)).StartCoroutine(ScrollLater(this, end));
}

// Both views get this event, because which of them takes the drag is settled only in OnBeginDrag.
void ScrollListView::OnInitializePotentialDrag(PointerEventData& event) {
    if (hasParentScroll && parentScroll) {
        parentScroll->OnInitializePotentialDrag(event);
    }
    ScrollRect::OnInitializePotentialDrag(event);
}

void ScrollListView::OnBeginDrag(PointerEventData& event) {
    if (hasParentScroll && parentScroll) {
        const float x = std::abs(event.delta.x);
        const float y = std::abs(event.delta.y);
        // A list that scrolls only vertically hands a delta of (12, 5) to the parent and keeps one
        // of (5, 12), or one with equal parts. The choice is made once per drag, so a pointer that
        // turns midway stays with the same view.
        routingToParent = (!IsHorizontal() && x > y) || (!IsVertical() && x < y);
        if (routingToParent) {
            parentScroll->OnBeginDrag(event);
            return;
        }
    }
    ScrollRect::OnBeginDrag(event);
    if (hasSnapController && snapController) {
        snapController->SetDragging(true);
    }
}

void ScrollListView::OnDrag(PointerEventData& event) {
    if (routingToParent && parentScroll) {
        parentScroll->OnDrag(event);
    } else {
        ScrollRect::OnDrag(event);
    }
}

void ScrollListView::OnEndDrag(PointerEventData& event) {
    if (routingToParent && parentScroll) {
        parentScroll->OnEndDrag(event);
        // Cleared only after the parent has had its end event. The snapper hears nothing on this
        // path, as it was not told of the beginning either.
        routingToParent = false;
        return;
    }
    ScrollRect::OnEndDrag(event);
    if (hasSnapController && snapController) {
        snapController->SetDragging(false);
    }
}

void ScrollListView::DescribeFields(FieldTable<ScrollListView>& fields) {
    fields.Inherit<ScrollRect>();
    fields.Add("maxHeight", &ScrollListView::maxHeight);
    fields.Add("maxWidth", &ScrollListView::maxWidth);
    fields.Add("parentScroll", &ScrollListView::parentScroll);
    fields.Add("snapController", &ScrollListView::snapController);
}

SITEWORK_COMPONENT(ScrollListView);

} // namespace sitework
