// Sizes and places the rectangles that layout groups and size fitters control, when something about them changed.
#include "engine/canvas/layout_pass.h"

#include "engine_api/canvas/content_size_fitter.h"
#include "engine_api/canvas/graphic.h"
#include "engine_api/canvas/layout_group.h"

namespace sitework::engine {
namespace {

// Lays out trees of rectangles, widths first and heights after, because a height can depend on a
// width already set. MarkDirty climbs from a changed rectangle to the outermost one and queues it;
// Run empties the queue and calls RunNow for each active root. On each axis RunNow measures from
// the leaves up, as a group's needs come from its children, then arranges from the root down, as a
// child's place comes from its group.
constexpr std::array kAxes{RectAxis::Horizontal, RectAxis::Vertical};

bool IsLaidOut(const RectTransform& rect) {
    const CanvasParts& parts = rect.Parts();
    return rect.GetGameObject().IsActiveInHierarchy() && !(parts.layoutElement && parts.layoutElement->IgnoresLayout());
}

/// What the rectangle's own content asks for: its group's needs, or else its graphic's.
LayoutSizes ContentSizes(const RectTransform& rect, RectAxis axis) {
    const CanvasParts& parts = rect.Parts();
    if (parts.layoutGroup) {
        // A group whose children cannot grow has no flexibility of its own, so that its parent may expand it.
        LayoutSizes sizes = parts.layoutGroup->Sizes(axis);
        if (sizes.flexible <= 0) {
            sizes.flexible = LayoutSizes::kUnset;
        }
        return sizes;
    }
    if (parts.graphic) {
        const float preferred = parts.graphic->PreferredSize(axis);
        return {0, preferred, LayoutSizes::kUnset};
    }
    return {0, 0, LayoutSizes::kUnset};
}

/// The laid-out children of `rect` with their sizes along `axis`, written into `children`, the group's reused list.
template <class ChildList>
ChildList& MeasureChildren(const RectTransform& rect, RectAxis axis, ChildList& children) {
    // The list belongs to the group and is filled anew by each call, so a span over an earlier
    // result must not be kept.
    children.clear();
    for (Transform* child : rect.Children()) {
        auto* childRect = dynamic_cast<RectTransform*>(child);
        if (childRect && IsLaidOut(*childRect)) {
            children.push_back({childRect, LayoutPass::SizesOf(*childRect, axis)});
        }
    }
    return children;
}

} // namespace

bool LayoutPass::IsControlled(const RectTransform& rect) {
    const Ref<RectTransform> parent = rect.ParentRect();
    return parent && parent->Parts().layoutGroup;
}

void LayoutPass::MarkDirty(RectTransform& rect) {
    // Marks made during a layout are dropped, so nothing a pass does can queue another one.
    if (running) {
        return;
    }
    RectTransform* root = &rect;
    // A change deep down can alter the size of each group above it, so the climb goes on for as
    // long as the parent has a group.
    while (IsControlled(*root)) {
        root = root->ParentRect().Get();
    }
    const CanvasParts& parts = root->Parts();
    if (!parts.layoutGroup && !parts.fitter) {
        return;
    }
    // The flag keeps a root from being queued twice, however many rectangles below it are marked.
    if (!root->layoutQueued) {
        root->layoutQueued = true;
        queued.push_back(root);
    }
}

// Later sources win: content of 80, a requested 120 and a layout element that prefers 150 give min
// 120, preferred 150 and flexible 0. A requested size of 0 or less counts as none.
LayoutSizes LayoutPass::SizesOf(const RectTransform& rect, RectAxis axis) {
    LayoutSizes sizes = ContentSizes(rect, axis);
    const float requested = Along(rect.RequestedSize(), axis);
    if (requested > 0) {
        sizes.min = sizes.preferred = requested;
        sizes.flexible = 0;
    }
    if (rect.Parts().layoutElement) {
        sizes = rect.Parts().layoutElement->Override(sizes, axis);
    }
    return sizes;
}

void LayoutPass::Place(RectTransform& child, RectAxis axis, float start, float length) {
    const int i = static_cast<int>(axis);
    const bool horizontal = axis == RectAxis::Horizontal;
    Vector2 anchorMin = child.anchorMin;
    Vector2 anchorMax = child.anchorMax;
    // Both anchors go to the left or the top edge, which makes the size delta equal to the length.
    anchorMin[i] = anchorMax[i] = horizontal ? 0.0f : 1.0f;
    Vector2 delta = child.sizeDelta;
    delta[i] = length;
    Vector2 position = child.anchoredPosition;
    // The start counts down from the top while y points up, hence the minus signs: start 10,
    // length 40 and a pivot of 0.5 give -30.
    position[i] = horizontal ? start + length * child.pivot.x : -start - length * (1 - child.pivot.y);
    if (!(anchorMin.Equals(child.anchorMin) && anchorMax.Equals(child.anchorMax) && delta.Equals(child.sizeDelta) &&
          position.Equals(child.anchoredPosition))) {
        child.anchorMin = anchorMin;
        child.anchorMax = anchorMax;
        child.sizeDelta = delta;
        child.anchoredPosition = position;
        child.Resolve();
    }
}

void LayoutPass::Resize(RectTransform& rect, RectAxis axis, float length) {
    const int i = static_cast<int>(axis);
    Vector2 delta = rect.sizeDelta;
    // Anchors that lie apart already supply part of the length: for 150 in a parent of 400 with
    // anchors 0.25 apart, the delta is 50.
    delta[i] = length - rect.ParentArea().Size()[i] * (rect.anchorMax[i] - rect.anchorMin[i]);
    if (!delta.Equals(rect.sizeDelta)) {
        rect.sizeDelta = delta;
        rect.Resolve();
    }
}

int LayoutPass::Run() {
    // The queue is taken over whole, so roots queued from here on wait for the next run. A
    // moved-from vector has no specified content, hence the clear.
    std::vector<Ref<RectTransform>> due = std::move(queued);
    queued.clear();
    int total = 0;
    for (const Ref<RectTransform>& root : due) {
        if (root) {
            // Cleared for inactive roots too; they are skipped below, and with the flag still set
            // they could not be queued again.
            root->layoutQueued = false;
        }
    }
    for (const Ref<RectTransform>& root : due) {
        if (root && root->GetGameObject().IsActiveInHierarchy()) {
            total += RunNow(*root);
        }
    }
    return total;
}

// Lists parents before their children, the order RunNow relies on in both directions. Rectangles
// that ignore layout are included, so groups on or below them are still laid out.
void LayoutPass::Collect(RectTransform& rect, std::vector<RectTransform*>& found) const {
    found.push_back(&rect);
    for (Transform* child : rect.Children()) {
        if (auto* childRect = dynamic_cast<RectTransform*>(child);
            childRect && childRect->GetGameObject().IsActiveInHierarchy()) {
            Collect(*childRect, found);
        }
    }
}

int LayoutPass::RunNow(RectTransform& root) {
    // The earlier value is put back at the end, so a call from within a running layout does not
    // lift the guard of the outer one.
    const bool wasRunning = std::exchange(running, true);
    std::vector<RectTransform*> rects;
    Collect(root, rects);
    for (const RectAxis axis : kAxes) {
        for (auto it = rects.rbegin(); it != rects.rend(); ++it) {
            Measure(**it, axis);
        }
        for (RectTransform* rect : rects) {
            Arrange(*rect, axis);
        }
    }
    running = wasRunning;
    return static_cast<int>(rects.size());
}

void LayoutPass::Measure(RectTransform& rect, RectAxis axis) {
    LayoutGroup* group = rect.Parts().layoutGroup.Get();
    if (!group) {
        return;
    }
    group->sizes[static_cast<int>(axis)] =
        group->CalculateLayoutInput(axis, MeasureChildren(rect, axis, group->measuredChildren));
}

void LayoutPass::Arrange(RectTransform& rect, RectAxis axis) {
    // The fitter comes first, so that the group then shares out the length just set.
    if (const Ref<ContentSizeFitter> fitter = rect.Parts().fitter) {
        const FitMode mode = fitter->Fit(axis);
        if (mode != FitMode::Unconstrained) {
            // Unlike SizesOf, this leaves out the requested size, which would otherwise take the
            // place of the content's length.
            LayoutSizes sizes = ContentSizes(rect, axis);
            if (rect.Parts().layoutElement) {
                sizes = rect.Parts().layoutElement->Override(sizes, axis);
            }
            Resize(rect, axis, mode == FitMode::Min ? sizes.min : sizes.preferred);
        }
    }
    LayoutGroup* group = rect.Parts().layoutGroup.Get();
    if (!group) {
        return;
    }
    // The lengths across were measured before the rectangles along were set; measure again at this point.
    group->SetLayout(axis, MeasureChildren(rect, axis, group->measuredChildren));
}

} // namespace sitework::engine
