// Moves content that is larger than its viewport: by dragging, with inertia and elastic ends, by wheel and by bar.
#include "engine_api/canvas/widgets/scroll_rect.h"

#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/rect_transform_utility.h"
#include "engine_api/canvas/widgets/scrollbar.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"

#include <cmath>

namespace sitework {

SITEWORK_ENUM_NAMES(ScrollMovement, Unrestricted, Elastic, Clamped);

namespace {
/// Below this speed, in units a second, coasting content stops.
constexpr float kRestingSpeed = 1;
/// How quickly the measured speed of a drag follows the pointer.
constexpr float kDragSpeedResponse = 10;
/// How far a drag beyond the end goes compared with the pointer, at its start.
constexpr float kOverstretchResistance = 0.55f;
/// Content that fits and lies closer than this to its start (canvas units) stands there already.
constexpr float kFitTolerance = 0.01f;
} // namespace

/// Along one axis, in the viewport's space.
struct ScrollRect::Span {
    float contentMin = 0;
    float contentMax = 0;
    float viewMin = 0;
    float viewMax = 0;

    /// Of content that fits in the view: how far it must move to stand at the start, the top or the left.
    std::optional<float> fitGap;

    float ContentLength() const { return contentMax - contentMin; }
    float ViewLength() const { return viewMax - viewMin; }
    /// How far the content must move to have no gap at either end; content that fits goes back to the start.
    float Offset() const {
        if (fitGap) {
            return std::abs(*fitGap) < kFitTolerance ? 0 : *fitGap;
        }
        if (contentMin > viewMin) {
            return viewMin - contentMin;
        }
        if (contentMax < viewMax) {
            return viewMax - contentMax;
        }
        return 0;
    }
};

void ScrollRect::DescribeFields(FieldTable<ScrollRect>& fields) {
    fields.Add("content", &ScrollRect::content);
    fields.Add("viewport", &ScrollRect::viewport);
    fields.Add("horizontal", &ScrollRect::horizontal);
    fields.Add("vertical", &ScrollRect::vertical);
    fields.Add("movement", &ScrollRect::movement);
    fields.Add("elasticity", &ScrollRect::elasticity);
    fields.Add("inertia", &ScrollRect::inertia);
    fields.Add("decelerationRate", &ScrollRect::decelerationRate);
    fields.Add("scrollSensitivity", &ScrollRect::scrollSensitivity);
    fields.Add("horizontalScrollbar", &ScrollRect::horizontalScrollbar);
    fields.Add("verticalScrollbar", &ScrollRect::verticalScrollbar);
    fields.Add("autoHideScrollbars", &ScrollRect::autoHideScrollbars);
}
SITEWORK_COMPONENT(ScrollRect);

RectTransform& ScrollRect::Viewport() const {
    return viewport ? *viewport : RectTransform::Of(*this);
}

ScrollRect::Span ScrollRect::Measure(int axis) const {
    Span span;
    const RectTransform& view = Viewport();
    const Rect viewRect = view.GetRect();
    span.viewMin = viewRect.Min()[axis];
    span.viewMax = viewRect.Max()[axis];
    if (!content) {
        span.contentMin = span.viewMin;
        span.contentMax = span.viewMax;
        return span;
    }
    span.contentMin = INFINITY;
    span.contentMax = -INFINITY;
    for (const Vector3& corner : content->WorldCorners()) {
        const Vector3 local = view.InverseTransformPoint(corner);
        const float along = axis == 0 ? local.x : local.y;
        span.contentMin = std::min(span.contentMin, along);
        span.contentMax = std::max(span.contentMax, along);
    }
    // Content shorter than the view counts as if it reached down from its top, so that it stays there.
    if (span.ContentLength() < span.ViewLength()) {
        span.fitGap = axis == 1 ? span.viewMax - span.contentMax : span.viewMin - span.contentMin;
        if (axis == 1) {
            span.contentMin = span.contentMax - span.ViewLength();
        } else {
            span.contentMax = span.contentMin + span.ViewLength();
        }
    }
    return span;
}

Vector2 ScrollRect::NormalizedPosition() const {
    Vector2 position;
    for (int axis = 0; axis < 2; ++axis) {
        const Span span = Measure(axis);
        const float room = span.ContentLength() - span.ViewLength();
        position[axis] = room > 0 ? (span.viewMin - span.contentMin) / room : (axis == 1 ? 1.0f : 0.0f);
    }
    return position;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalized(0, value.x);
    SetNormalized(1, value.y);
}

void ScrollRect::SetNormalized(int axis, float value) {
    const Span span = Measure(axis);
    const float room = span.ContentLength() - span.ViewLength();
    if (room <= 0) {
        return;
    }
    const float wanted = span.viewMin - value * room;
    Shift(axis, wanted - span.contentMin);
    velocity[axis] = 0;
}

void ScrollRect::Shift(int axis, float distance) {
    if (!content || distance == 0) {
        return;
    }
    Vector2 position = content->AnchoredPosition();
    position[axis] += distance;
    content->SetAnchoredPosition(position);
}

void ScrollRect::Reveal(const RectTransform& item) {
    const RectTransform& view = Viewport();
    for (int axis = 0; axis < 2; ++axis) {
        if (!Scrolls(axis)) {
            continue;
        }
        float low = INFINITY;
        float high = -INFINITY;
        for (const Vector3& corner : item.WorldCorners()) {
            const Vector3 local = view.InverseTransformPoint(corner);
            const float along = axis == 0 ? local.x : local.y;
            low = std::min(low, along);
            high = std::max(high, along);
        }
        const Span span = Measure(axis);
        if (low < span.viewMin) {
            Shift(axis, span.viewMin - low);
        } else if (high > span.viewMax) {
            Shift(axis, span.viewMax - high);
        }
        velocity[axis] = 0;
    }
}

bool ScrollRect::ScrollToward(MoveDirection direction, float distance) {
    const int axis = direction == MoveDirection::Left || direction == MoveDirection::Right ? 0 : 1;
    if (!Scrolls(axis) || !content) {
        return false;
    }
    // Toward the right or the top the content moves the other way, its far end coming in.
    const bool towardFarEnd = direction == MoveDirection::Right || direction == MoveDirection::Up;
    const Span span = Measure(axis);
    const float room = towardFarEnd ? span.contentMax - span.viewMax : span.viewMin - span.contentMin;
    const float step = std::min(distance, room);
    if (step <= 0.5f) {
        return false;
    }
    Shift(axis, towardFarEnd ? -step : step);
    velocity[axis] = 0;
    return true;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& event) {
    if (event.IsPrimary()) {
        velocity = {};
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& event) {
    if (!event.IsPrimary() || !IsActiveAndEnabled()) {
        return;
    }
    dragging = true;
    dragStep = {};
    // The content follows the pointer from where it was before this frame's move: a quick flick whose press, moves
    // and release came in one or two frames still moves it the whole way.
    RectTransformUtility::ScreenPointToLocalPointInRectangle(Viewport(), event.position - event.delta, {}, dragPoint);
}

void ScrollRect::OnDrag(PointerEventData& event) {
    if (!dragging || !event.IsPrimary()) {
        return;
    }
    Vector2 point;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(Viewport(), event.position, {}, point)) {
        return;
    }
    const Vector2 moved = point - dragPoint;
    dragPoint = point;
    for (int axis = 0; axis < 2; ++axis) {
        if (!Scrolls(axis)) {
            continue;
        }
        float step = moved[axis];
        const Span span = Measure(axis);
        const float outside = span.Offset();
        if (movement == ScrollMovement::Elastic && outside != 0) {
            // Beyond the end the content follows ever more reluctantly.
            const float stretch = std::abs(outside) / std::max(1.0f, span.ViewLength());
            step *= kOverstretchResistance / (1 + stretch * 4);
        }
        Shift(axis, step);
        if (movement == ScrollMovement::Clamped) {
            Shift(axis, Measure(axis).Offset());
        }
        dragStep[axis] += step;
    }
}

void ScrollRect::OnEndDrag(PointerEventData& event) {
    if (event.IsPrimary() && dragging) {
        // A release in the frame of the last move: that move still counts toward the speed the list coasts on.
        if (dragStep != Vector2{}) {
            TrackDragSpeed(Time::UnscaledDeltaTime());
        }
        dragging = false;
    }
}

void ScrollRect::OnScroll(PointerEventData& event) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    Vector2 notches = event.scrollDelta;
    if (!vertical && horizontal && notches.x == 0) {
        // A wheel turns a row as it turns a page: toward the player it moves on to what comes next, on the right.
        notches.x = -notches.y;
    }
    // Turning the wheel away from the player shows what lies above.
    const Vector2 step{-notches.x * scrollSensitivity, -notches.y * scrollSensitivity};
    for (int axis = 0; axis < 2; ++axis) {
        if (Scrolls(axis) && step[axis] != 0) {
            velocity[axis] = 0;
            Shift(axis, step[axis]);
            if (movement != ScrollMovement::Unrestricted) {
                Shift(axis, Measure(axis).Offset());
            }
        }
    }
}

void ScrollRect::TrackDragSpeed(float deltaTime) {
    if (deltaTime > 0) {
        const Vector2 speed = dragStep / deltaTime;
        velocity = Vector2::Lerp(velocity, speed, deltaTime * kDragSpeedResponse);
    }
    dragStep = {};
}

void ScrollRect::Coast(int axis, float deltaTime) {
    if (!Scrolls(axis)) {
        velocity[axis] = 0;
        return;
    }
    const float outside = Measure(axis).Offset();
    if (movement == ScrollMovement::Elastic && outside != 0) {
        // Spring back to the end within about `elasticity` seconds.
        float speed = velocity[axis];
        const float moved =
            Mathf::SmoothDamp(0, outside, speed, elasticity, std::numeric_limits<float>::infinity(), deltaTime);
        velocity[axis] = std::abs(outside - moved) < 0.01f ? 0 : speed;
        Shift(axis, std::abs(outside - moved) < 0.01f ? outside : moved);
        return;
    }
    if (!inertia) {
        velocity[axis] = 0;
    } else {
        velocity[axis] *= std::pow(decelerationRate, deltaTime);
        if (std::abs(velocity[axis]) < kRestingSpeed) {
            velocity[axis] = 0;
        }
        Shift(axis, velocity[axis] * deltaTime);
    }
    if (movement == ScrollMovement::Clamped) {
        const float offset = Measure(axis).Offset();
        if (offset != 0) {
            Shift(axis, offset);
            velocity[axis] = 0;
        }
    }
}

void ScrollRect::LateUpdate() {
    if (!content) {
        return;
    }
    const float deltaTime = Time::UnscaledDeltaTime();
    if (dragging) {
        TrackDragSpeed(deltaTime);
    } else if (deltaTime > 0) {
        Coast(0, deltaTime);
        Coast(1, deltaTime);
    }
    UpdateScrollbar(0, horizontalScrollbar);
    UpdateScrollbar(1, verticalScrollbar);
    ReportChange();
}

void ScrollRect::UpdateScrollbar(int axis, Ref<Scrollbar> scrollbar) const {
    if (!scrollbar) {
        return;
    }
    const Span span = Measure(axis);
    const float length = span.ContentLength();
    if (autoHideScrollbars) {
        scrollbar->GetGameObject().SetActive(length > span.ViewLength() + 0.5f);
    }
    scrollbar->SetSize(length > 0 ? std::clamp(span.ViewLength() / length, 0.0f, 1.0f) : 1.0f);
    scrollbar->SetValueWithoutNotify(std::clamp(NormalizedPosition()[axis], 0.0f, 1.0f));
}

void ScrollRect::ReportChange() {
    const Reported now{NormalizedPosition(), content ? content->Size() : Vector2{}, Viewport().Size()};
    if (reported && *reported == now) {
        return;
    }
    reported = now;
    onValueChanged.Raise(now.position);
}

void ScrollRect::OnEnable() {
    if (horizontalScrollbar) {
        horizontalBarLink =
            horizontalScrollbar->onValueChanged.Subscribe({this, [this](float value) { SetNormalized(0, value); }});
    }
    if (verticalScrollbar) {
        verticalBarLink =
            verticalScrollbar->onValueChanged.Subscribe({this, [this](float value) { SetNormalized(1, value); }});
    }
}

void ScrollRect::OnDisable() {
    horizontalBarLink = {};
    verticalBarLink = {};
    dragging = false;
    velocity = {};
}

} // namespace sitework
