// A rectangle that is anchored in its parent's rectangle.
#include "engine_api/canvas/rect_transform.h"

#include "engine/canvas/canvas_system.h"
#include "engine_api/canvas/canvas.h"
#include "engine_api/canvas/graphic.h"
#include "engine_api/canvas/layout_group.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

// Turns anchors, pivot, anchored position and size delta into a size and a local position, and
// keeps the two sides in step. Content goes through RectContent, whose shorthands write those
// fields; the setters write them directly and call Resolve, which passes a changed size or pivot
// down to the child rectangles. A local position written from outside takes the opposite path and
// is turned back into an anchored position. Changes are also reported to the layout system and to
// the nearest canvas.
enum class AnchorPreset {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
    Stretch,
    StretchTop,
    StretchMiddle,
    StretchBottom,
    StretchLeft,
    StretchCenter,
    StretchRight,
};
SITEWORK_ENUM_NAMES(AnchorPreset, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight, Stretch,
                    StretchTop, StretchMiddle, StretchBottom, StretchLeft, StretchCenter, StretchRight);

namespace engine {

/// How content writes a rectangle: presets and lengths that are turned into anchors, position and size.
struct RectContent {
    struct Anchors {
        Vector2 min;
        Vector2 max;
        Vector2 pivot;
    };

    // The first nine presets are cast to TextAnchor, so their order has to match that enum.
    // LeadingShare measures down from the top while anchors measure up from the bottom, hence the
    // flip: a share of (0, 0) becomes the point (0, 1), the top left corner. Anchors and pivot
    // coincide there, so the rectangle hangs by the same corner or edge that it is tied to.
    static Anchors Of(AnchorPreset preset) {
        if (preset < AnchorPreset::Stretch) {
            const Vector2 share = LeadingShare(static_cast<TextAnchor>(preset));
            const Vector2 point{share.x, 1 - share.y};
            return {point, point, point};
        }
        switch (preset) {
        case AnchorPreset::StretchTop: return {{0, 1}, {1, 1}, {0.5f, 1}};
        case AnchorPreset::StretchMiddle: return {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}};
        case AnchorPreset::StretchBottom: return {{0, 0}, {1, 0}, {0.5f, 0}};
        case AnchorPreset::StretchLeft: return {{0, 0}, {0, 1}, {0, 0.5f}};
        case AnchorPreset::StretchCenter: return {{0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}};
        case AnchorPreset::StretchRight: return {{1, 0}, {1, 1}, {1, 0.5f}};
        default: return {{0, 0}, {1, 1}, {0.5f, 0.5f}};
        }
    }

    static bool Stretches(const RectTransform& rect, int axis) { return rect.anchorMin[axis] != rect.anchorMax[axis]; }

    // Overwrites the pivot together with the anchors, and sets anchorGiven so that a later
    // ReadLength keeps both.
    static void ReadAnchor(RectTransform& rect, const ContentNode& node) {
        const Anchors anchors = Of(node.As<AnchorPreset>());
        rect.anchorMin = anchors.min;
        rect.anchorMax = anchors.max;
        rect.pivot = anchors.pivot;
        rect.anchorGiven = true;
        // Along a stretched axis the rectangle is as long as its parent until a margin or a length says otherwise.
        for (int axis = 0; axis < 2; ++axis) {
            if (Stretches(rect, axis)) {
                rect.sizeDelta[axis] = 0;
                rect.requestedSize[axis] = 0;
            } else {
                // A length read before the anchor survives: requestedSize still holds it, and
                // sizeDelta is set from it again.
                rect.sizeDelta[axis] = rect.requestedSize[axis];
            }
        }
    }

    // Without a given anchor the axis is tied to the parent's centre, so that the length is a
    // plain size. On a stretched axis it goes into sizeDelta alone, where Resolve adds it to the
    // parent's share.
    static void ReadLength(RectTransform& rect, int axis, float length) {
        if (!rect.anchorGiven) {
            rect.anchorMin[axis] = rect.anchorMax[axis] = rect.pivot[axis] = 0.5f;
        }
        rect.sizeDelta[axis] = length;
        if (!Stretches(rect, axis)) {
            rect.requestedSize[axis] = length;
        }
    }

    // Margins add to what the fields already hold, while ReadAnchor and ReadLength overwrite
    // sizeDelta. On a stretched axis a margin therefore counts in full only when it is read after
    // them.
    static void ReadMargin(RectTransform& rect, const ContentNode& node) {
        const RectOffset margin = node.As<RectOffset>();
        const std::array<float, 2> low{static_cast<float>(margin.left), static_cast<float>(margin.bottom)};
        const std::array<float, 2> high{static_cast<float>(margin.right), static_cast<float>(margin.top)};
        for (int axis = 0; axis < 2; ++axis) {
            if (Stretches(rect, axis)) {
                // Starting from zero with margins 10 and 30 and a pivot of 0.5, sizeDelta becomes
                // -40 and the position 10 - 40 * 0.5 = -10. The low edge then lies at -10 + 20 =
                // 10 and the high edge at -10 - 20 = -30, each measured from its own anchor.
                rect.sizeDelta[axis] -= low[axis] + high[axis];
                rect.anchoredPosition[axis] += low[axis] - (low[axis] + high[axis]) * rect.pivot[axis];
            } else if (rect.anchorMin[axis] >= 1) {
                // Tied to the far edge, the rectangle heeds the high margin only, which pushes it
                // inwards.
                rect.anchoredPosition[axis] -= high[axis];
            } else if (rect.anchorMin[axis] <= 0) {
                rect.anchoredPosition[axis] += low[axis];
            } else {
                // Between the edges the two margins pull against each other: 10 and 30 shift the
                // rectangle by -20.
                rect.anchoredPosition[axis] += low[axis] - high[axis];
            }
        }
    }

    static Vector2 ReadPair(const ContentNode& node) {
        if (node.IsScalar()) {
            const float value = node.As<float>();
            return {value, value};
        }
        return node.As<Vector2>();
    }

    /// Content that says nothing about a rectangle gets one that fills its parent.
    static std::unique_ptr<Component> CreateFilling() {
        auto rect = std::make_unique<RectTransform>();
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 0};
        return rect;
    }
};

} // namespace engine

void RectTransform::DescribeFields(FieldTable<RectTransform>& fields) {
    using engine::RectContent;
    fields.Inherit<Transform>();
    fields.Add("anchorMin", &RectTransform::anchorMin);
    fields.Add("anchorMax", &RectTransform::anchorMax);
    fields.Add("pivot", &RectTransform::pivot);
    // In content, position is the distance from the anchor point, not from the parent's origin.
    fields.Add("position", &RectTransform::anchoredPosition);
    fields.Add("sizeDelta", &RectTransform::sizeDelta);
    fields.Add("requestedSize", &RectTransform::requestedSize);
    fields.Shorthand("anchor", &RectContent::ReadAnchor);
    fields.Shorthand("size", [](RectTransform& rect, const ContentNode& node) {
        const Vector2 size = RectContent::ReadPair(node);
        RectContent::ReadLength(rect, 0, size.x);
        RectContent::ReadLength(rect, 1, size.y);
    });
    fields.Shorthand("width", [](RectTransform& rect, const ContentNode& node) {
        RectContent::ReadLength(rect, 0, node.As<float>());
    });
    fields.Shorthand("height", [](RectTransform& rect, const ContentNode& node) {
        RectContent::ReadLength(rect, 1, node.As<float>());
    });
    fields.Shorthand("margin", &RectContent::ReadMargin);
    fields.Shorthand("rotation", [](RectTransform& rect, const ContentNode& node) {
        rect.SetLocalEulerAngles({0, 0, node.As<float>()});
    });
    fields.Shorthand("scale", [](RectTransform& rect, const ContentNode& node) {
        const Vector2 scale = RectContent::ReadPair(node);
        rect.SetLocalScale({scale.x, scale.y, 1});
    });
}
SITEWORK_REGISTER(detail::RegisterComponent(ComponentType{
    {"RectTransform", typeid(RectTransform), &engine::RectContent::CreateFilling, &FieldsOf<RectTransform>},
    true,
    false,
    false}));

// Throws std::logic_error when the object has some other kind of Transform, so callers need no
// null check.
RectTransform& RectTransform::Of(const GameObject& object) {
    auto* rect = dynamic_cast<RectTransform*>(&object.GetTransform());
    if (!rect) {
        throw std::logic_error(fmt::format("{} has no RectTransform", object.Describe()));
    }
    return *rect;
}

void RectTransform::SetAnchorMin(Vector2 value) {
    anchorMin = value;
    Resolve();
    MarkLayoutDirty();
}

void RectTransform::SetAnchorMax(Vector2 value) {
    anchorMax = value;
    Resolve();
    MarkLayoutDirty();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    anchorMin = min;
    anchorMax = max;
    Resolve();
    MarkLayoutDirty();
}

void RectTransform::SetPivot(Vector2 value) {
    pivot = value;
    Resolve();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    if (!anchoredPosition.Equals(value)) {
        anchoredPosition = value;
        Resolve();
    }
}

// requestedSize is brought up to date even when sizeDelta stays the same, because the anchors may
// have changed since. It is 0 on a stretched axis, where sizeDelta is just a difference from the
// parent's share.
void RectTransform::SetSizeDelta(Vector2 value) {
    for (int axis = 0; axis < 2; ++axis) {
        requestedSize[axis] = anchorMin[axis] == anchorMax[axis] ? value[axis] : 0;
    }
    if (!sizeDelta.Equals(value)) {
        sizeDelta = value;
        Resolve();
        MarkLayoutDirty();
    }
}

// Keeps the upper right corner in place: OffsetMax is read before a field changes, the new size is
// the distance to it, and the position is put back at the pivot. With OffsetMax at 100, a value of
// 20 and a pivot of 0.5, sizeDelta is 80 and the position 20 + 40 = 60.
void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 max = OffsetMax();
    sizeDelta = max - value;
    anchoredPosition = value + Vector2::Scale(sizeDelta, pivot);
    Resolve();
    MarkLayoutDirty();
}

// Mirrors SetOffsetMin: the lower left corner stays, so OffsetMin has to be read before sizeDelta
// is written.
void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 min = OffsetMin();
    sizeDelta = value - min;
    anchoredPosition = min + Vector2::Scale(sizeDelta, pivot);
    Resolve();
    MarkLayoutDirty();
}

// Subtracts what the anchors already contribute. In a parent 200 long, with anchors at 0 and 0.5,
// a length of 150 gives a delta of 150 - 100 = 50, and Resolve adds the 100 back.
void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float length) {
    const int i = static_cast<int>(axis);
    Vector2 delta = sizeDelta;
    delta[i] = length - ParentArea().Size()[i] * (anchorMax[i] - anchorMin[i]);
    SetSizeDelta(delta);
    // Has to come after SetSizeDelta, which writes its own value here, 0 on a stretched axis.
    requestedSize[i] = length;
}

// The corners run bottom left, top left, top right, bottom right as seen in local space, also when
// the object is rotated.
std::array<Vector3, 4> RectTransform::WorldCorners() const {
    const Rect rect = GetRect();
    return {TransformPoint({rect.XMin(), rect.YMin(), 0}), TransformPoint({rect.XMin(), rect.YMax(), 0}),
            TransformPoint({rect.XMax(), rect.YMax(), 0}), TransformPoint({rect.XMax(), rect.YMin(), 0})};
}

// Without a parent rectangle the area is empty, so the anchors contribute nothing and the size
// equals sizeDelta.
Rect RectTransform::ParentArea() const {
    return parentRect ? parentRect->GetRect() : Rect{};
}

// Finds the point within the anchor span that the pivot refers to. Anchors 0 and 1 with a pivot of
// 0.25 give a share of 0.25; in a parent area from -100 to 100 that is -100 + 200 * 0.25 = -50.
Vector2 RectTransform::AnchorPoint() const {
    const Rect area = ParentArea();
    const Vector2 share =
        Vector2::LerpUnclamped(anchorMin, anchorMax, 0) + Vector2::Scale(anchorMax - anchorMin, pivot);
    return area.Min() + Vector2::Scale(area.Size(), share);
}

// The old size and pivot are kept for comparison, since the children's results depend on this
// rectangle's area. When just the position changes, the children move along with the transform and
// need no visit.
void RectTransform::Resolve() {
    const Vector2 oldSize = size;
    const Vector2 oldPivot = resolvedPivot;
    size = Vector2::Scale(ParentArea().Size(), anchorMax - anchorMin) + sizeDelta;
    resolvedPivot = pivot;
    const Vector2 point = AnchorPoint() + anchoredPosition;
    const Vector3 local = LocalPosition();
    if (local.x != point.x || local.y != point.y) {
        // Only x and y follow from the anchors; z keeps its stored value.
        StoreLocalPosition({point.x, point.y, local.z});
    }
    if (!oldSize.Equals(size) || !oldPivot.Equals(resolvedPivot)) {
        MarkPictureDirty();
        if (parts.graphic) {
            parts.graphic->MarkMeshDirty();
        }
        if (parts.layoutGroup) {
            MarkLayoutDirty();
        }
        for (Transform* child : Children()) {
            if (auto* rect = dynamic_cast<RectTransform*>(child)) {
                rect->Resolve();
            }
        }
    }
}

void RectTransform::MarkPictureDirty() const {
    // The innermost canvas draws what changed. One that sits on this rectangle itself is placed, faded or clipped by
    // it within the canvas above, so that one changes as well.
    if (parts.canvas) {
        parts.canvas->OnSettingChanged();
        return;
    }
    // Climbs to the nearest ancestor with a canvas and stops there; a chain without one marks
    // nothing.
    for (Ref<RectTransform> node = parentRect; node; node = node->parentRect) {
        if (node->parts.canvas) {
            node->parts.canvas->OnPictureChanged();
            return;
        }
    }
}

void RectTransform::MarkLayoutDirty() {
    if (engine::CanvasSystem* system = engine::CanvasSystem::TryGet()) {
        system->Layout().MarkDirty(*this);
    }
}

void RectTransform::Awake() {
    WatchTransform();
}

void RectTransform::OnEnable() {
    MarkLayoutDirty();
    MarkPictureDirty();
}

// The parent's layout is marked rather than this one, because a layout group there may have given
// this rectangle a place.
void RectTransform::OnDisable() {
    if (parentRect) {
        parentRect->MarkLayoutDirty();
    }
    MarkPictureDirty();
}

void RectTransform::OnChildrenChanged() {
    MarkLayoutDirty();
    MarkPictureDirty();
}

void RectTransform::OnTransformChanged(const Transform&) {
    MarkPictureDirty();
}

// Undoes the sum in Resolve: with the anchor point at 50, a local x of 70 gives an anchored x of
// 20. Without this, the next Resolve would move the object back to its old place.
void RectTransform::OnLocalPositionWritten() {
    const Vector3 local = LocalPosition();
    anchoredPosition = Vector2{local.x, local.y} - AnchorPoint();
    MarkPictureDirty();
}

// parentRect is replaced before positions are computed, as ParentArea and AnchorPoint read it.
// When the world pose was not kept, the anchored position stays and Resolve derives a new local
// position from it.
void RectTransform::OnAttached(bool keptWorldPose) {
    anchorGiven = false;
    parentRect = Parent() ? dynamic_cast<RectTransform*>(Parent().Get()) : nullptr;
    if (keptWorldPose) {
        // The world pose was kept, so the local position is right and the anchored position follows from it.
        const Vector3 local = LocalPosition();
        anchoredPosition = Vector2{local.x, local.y} - AnchorPoint();
    }
    size = {-1, -1}; // so that the children are resolved too
    Resolve();
    MarkLayoutDirty();
}

} // namespace sitework
