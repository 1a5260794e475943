// Turns the pointers and keys of each frame into interface events, in the order that controls rely on.
#include "engine/canvas/canvas_events.h"

#include "engine/canvas/canvas_system.h"
#include "engine_api/canvas/events/event_system.h"
#include "engine_api/canvas/events/execute_events.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/widgets/scroll_rect.h"
#include "engine_api/canvas/widgets/selectable.h"
#include "engine_api/gui/gui.h"
#include "engine_api/input/input.h"
#include "engine_api/time/time.h"

#include <algorithm>
#include <cmath>

namespace sitework::engine {
namespace {

using ExecuteEvents::Execute;
using ExecuteEvents::ExecuteHierarchy;
using ExecuteEvents::FindHandler;

/// The nearest object that has both below it, or itself.
Ref<GameObject> CommonRoot(Ref<GameObject> a, Ref<GameObject> b) {
    if (!a || !b) {
        return {};
    }
    for (Ref<Transform> node = &a->GetTransform(); node; node = node->Parent()) {
        if (b->GetTransform().IsChildOf(*node)) {
            return node->GetGameObject();
        }
    }
    return {};
}

} // namespace

void CanvasEvents::SetSelected(Ref<GameObject> object) {
    if (selecting || object == selected) {
        return;
    }
    selecting = true;
    const Ref<GameObject> previous = std::exchange(selected, object);
    Execute(previous, &IDeselectHandler::OnDeselect);
    Execute(object, &ISelectHandler::OnSelect);
    selecting = false;
}

void CanvasEvents::Process() {
    const std::span<const Touch> touches = Input::Touches();
    for (const Touch& touch : touches) {
        PointerEventData& data = pointers[touch.fingerId];
        data.pointerId = touch.fingerId;
        data.scrollDelta = {};
        ProcessPointer(data, touch.position, touch.phase == TouchPhase::Began, touch.IsOver(), true, {});
    }
    std::erase_if(pointers, [&](const auto& entry) {
        return entry.first != kMousePointerId &&
               std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == entry.first; });
    });
    if (touches.empty()) {
        PointerEventData& mouse = pointers[kMousePointerId];
        mouse.pointerId = kMousePointerId;
        ProcessPointer(mouse, Input::MousePosition(), Input::GetMouseButtonDown(MouseButton::Left),
                       Input::GetMouseButtonUp(MouseButton::Left), false, Input::MouseScrollDelta());
    }
    ProcessKeys();
}

void CanvasEvents::EnterAndExit(PointerEventData& data, Ref<GameObject> target) {
    Ref<GameObject>& current = entered[data.pointerId];
    if (target && current == target) {
        return;
    }
    const Ref<GameObject> root = CommonRoot(current, target);
    for (Ref<Transform> node = current ? &current->GetTransform() : nullptr; node; node = node->Parent()) {
        if (root && &node->GetGameObject() == root.Get()) {
            break;
        }
        Execute(node->GetGameObject(), &IPointerExitHandler::OnPointerExit, data);
    }
    current = target;
    for (Ref<Transform> node = target ? &target->GetTransform() : nullptr; node; node = node->Parent()) {
        if (root && &node->GetGameObject() == root.Get()) {
            break;
        }
        Execute(node->GetGameObject(), &IPointerEnterHandler::OnPointerEnter, data);
    }
}

void CanvasEvents::ProcessPointer(PointerEventData& data, Vector2 position, bool pressed, bool released, bool isFinger,
                                  Vector2 scroll) {
    data.delta = pressed ? Vector2{} : position - data.position;
    data.position = position;
    data.scrollDelta = scroll;
    data.button = MouseButton::Left;
    // A window of the immediate-mode layers lies over every canvas.
    const Ref<GameObject> current = Gui::IsOverWindow(position) ? Ref<GameObject>() : EventSystem::Raycast(position);
    data.pointerOver = current;

    // A finger that comes down arrives there first; the mouse was there already.
    EnterAndExit(data, current);

    bool& isHeld = held[data.pointerId];
    if (pressed && FollowsAClickThatWentAway(data.pointerId, position, current)) {
        isHeld = true;
        data.pressPosition = position;
        data.eligibleForClick = false;
        data.dragging = false;
        data.pointerPress = {};
        data.pointerDrag = {};
        pressed = false;
    }
    if (pressed) {
        isHeld = true;
        data.pressPosition = position;
        data.eligibleForClick = true;
        data.dragging = false;
        data.useDragThreshold = true;
        navigating = false;
        pastGate = false;
        // The press takes the selection away, also from the control that it lands on: a control that keys or the
        // stick went to before would otherwise stay selected out of sight, and the keys that drive the machine would
        // move it and Return press it. A text field being typed into keeps it, for the press that places the caret.
        const bool placesTheCaret = Input::IsTextEntryActive() && FindHandler<ISelectHandler>(current) == selected;
        if (selected && !placesTheCaret) {
            SetSelected({});
        }
        data.pointerPress = {};
        Ref<GameObject> press = ExecuteHierarchy(current, &IPointerDownHandler::OnPointerDown, data);
        if (!press) {
            press = FindHandler<IPointerClickHandler>(current);
        }
        // A handler may have handed the press to another object.
        if (!data.pointerPress) {
            data.pointerPress = press;
        }
        data.pointerDrag = FindHandler<IDragHandler>(current);
        Execute(data.pointerDrag, &IInitializePotentialDragHandler::OnInitializePotentialDrag, data);
    }

    if (isHeld && data.pointerDrag) {
        const bool moved =
            !data.useDragThreshold || (position - data.pressPosition).SqrMagnitude() >= kDragThreshold * kDragThreshold;
        if (!data.dragging && moved) {
            Execute(data.pointerDrag, &IBeginDragHandler::OnBeginDrag, data);
            data.dragging = true;
            if (data.pointerPress != data.pointerDrag) {
                Execute(data.pointerPress, &IPointerUpHandler::OnPointerUp, data);
                data.eligibleForClick = false;
                data.pointerPress = {};
            }
        }
        if (data.dragging && data.delta.SqrMagnitude() > 0) {
            Execute(data.pointerDrag, &IDragHandler::OnDrag, data);
        }
    }

    if (released && isHeld) {
        isHeld = false;
        const Ref<GameObject> press = data.pointerPress;
        Execute(press, &IPointerUpHandler::OnPointerUp, data);
        const Ref<GameObject> clickHandler = FindHandler<IPointerClickHandler>(current);
        if (press && press == clickHandler && data.eligibleForClick) {
            lastClicks[data.pointerId] = {Time::UnscaledTime(), position, press};
            Execute(press, &IPointerClickHandler::OnPointerClick, data);
        }
        if (data.dragging) {
            Execute(data.pointerDrag, &IEndDragHandler::OnEndDrag, data);
        }
        data.pointerPress = {};
        data.pointerDrag = {};
        data.dragging = false;
        data.eligibleForClick = false;
        if (isFinger) {
            EnterAndExit(data, {});
        }
    }

    if (scroll.SqrMagnitude() > 0) {
        ExecuteHierarchy(current, &IScrollHandler::OnScroll, data);
    }
}

bool CanvasEvents::FollowsAClickThatWentAway(int pointerId, Vector2 position, Ref<GameObject> current) const {
    const auto last = lastClicks.find(pointerId);
    if (last == lastClicks.end() || Time::UnscaledTime() - last->second.time >= kDoubleClickSeconds ||
        (position - last->second.position).SqrMagnitude() >= kDoubleClickPixels * kDoubleClickPixels) {
        return false;
    }
    return FindHandler<IPointerClickHandler>(current) != last->second.clicked;
}

bool CanvasEvents::SubmittedThisFrame() const {
    return submittedFrame == Time::FrameCount();
}

void CanvasEvents::ProcessKeys() {
    const std::optional<MoveDirection> move = TakeMove();
    // What the gate lets through on its own needs no pass any more.
    if (pastGate && !IsGateShut()) {
        pastGate = false;
    }
    // The cover that let the keys find a control went away (a pick list closed, the map left) while the rim stood on
    // something still there, such as a button beside the list: over the bare play the keys drive the machine again.
    if (navigating && !pastGate && IsGateShut()) {
        EndNavigation();
    }
    // Where the rim is, for the control that takes its place if it goes away or something comes over it, as the list
    // that a HUD button opens.
    bool covered = false;
    if (navigating && selected) {
        if (const Ref<Selectable> control = selected->GetComponent<Selectable>()) {
            covered = !control->IsReachable();
            if (!covered) {
                focusPoint = control->Center();
                regainUntil = Time::UnscaledTime() + kRegainSeconds;
            }
        }
    }
    if (selected) {
        // Keys that a text field read in this frame are its own, also the Return that ends the edit.
        const bool typing = Input::IsTextEntryActive();
        Execute(selected, &IUpdateSelectedHandler::OnUpdateSelected);
        if (typing || Input::IsTextEntryActive()) {
            return;
        }
    }
    if (move) {
        Navigate(*move);
    } else if ((!selected || covered) && navigating) {
        RegainFocus();
    } else if (pendingMove) {
        RetryPendingMove();
    }
    if (!selected) {
        return;
    }
    // A control that something now covers, such as a popup's backdrop, is not where the player is: the keys go to
    // what covers it.
    if (const Ref<Selectable> control = selected->GetComponent<Selectable>(); control && !control->IsReachable()) {
        return;
    }
    if (Input::GetButtonDown(EventSystem::kSubmitAxis)) {
        if (FindHandler<ISubmitHandler>(selected) == selected) {
            submittedFrame = Time::FrameCount();
        }
        Execute(selected, &ISubmitHandler::OnSubmit);
    } else if (Input::GetButtonDown(EventSystem::kCancelAxis)) {
        Execute(selected, &ICancelHandler::OnCancel);
    }
}

std::optional<MoveDirection> CanvasEvents::TakeMove() {
    const float x = Input::GetAxisRaw(EventSystem::kHorizontalAxis);
    const float y = Input::GetAxisRaw(EventSystem::kVerticalAxis);
    if (std::max(std::abs(x), std::abs(y)) < kMoveThreshold) {
        heldMove.reset();
        return std::nullopt;
    }
    const MoveDirection direction = std::abs(x) >= std::abs(y) ? (x < 0 ? MoveDirection::Left : MoveDirection::Right)
                                                               : (y > 0 ? MoveDirection::Up : MoveDirection::Down);
    const float now = Time::UnscaledTime();
    if (!heldMove || heldMove->direction != direction) {
        heldMove = HeldMove{direction, now + kMoveRepeatDelay};
        return direction;
    }
    if (now >= heldMove->nextTime) {
        heldMove->nextTime = now + kMoveRepeatRate;
        return direction;
    }
    return std::nullopt;
}

void CanvasEvents::Navigate(MoveDirection direction) {
    const Ref<Selectable> control = selected ? selected->GetComponent<Selectable>() : Ref<Selectable>();
    if (selected && (!control || control->IsReachable())) {
        navigating = true;
        pendingMove.reset();
        MoveSelection(control.Get(), direction);
        return;
    }
    // The first move only shows where the player starts.
    if (IsGateShut()) {
        return;
    }
    if (const Ref<Selectable> first = Selectable::FindReachableNearest(Selectable::ScreenMiddle())) {
        NavigateTo(*first);
    }
}

void CanvasEvents::MoveSelection(Selectable* control, MoveDirection direction) {
    pendingMove.reset();
    if (!TryMove(control, direction)) {
        pendingMove = PendingMove{direction, Time::UnscaledTime() + kRegainSeconds};
    }
}

void CanvasEvents::RetryPendingMove() {
    const Ref<Selectable> control = selected ? selected->GetComponent<Selectable>() : Ref<Selectable>();
    if (Time::UnscaledTime() > pendingMove->until || !selected || TryMove(control.Get(), pendingMove->direction)) {
        pendingMove.reset();
    }
}

bool CanvasEvents::TryMove(Selectable* control, MoveDirection direction) {
    // The rows of a list come first: while none lies that way in sight, the list scrolls on, and what lies beyond it
    // comes once it is at its end.
    if (const Ref<ScrollRect> list = control ? control->EnclosingList() : Ref<ScrollRect>()) {
        const Ref<Selectable> next = control->FindSelectable(direction);
        if (!next || !next->GetTransform().IsChildOf(list->GetTransform())) {
            const bool sideways = direction == MoveDirection::Left || direction == MoveDirection::Right;
            const Vector2 size = RectTransform::Of(*control).Size();
            if (list->ScrollToward(direction, sideways ? size.x : size.y)) {
                return false;
            }
        }
    }
    Execute(selected, &IMoveHandler::OnMove, direction);
    return true;
}

void CanvasEvents::NavigateTo(const Selectable& control, bool fromOutside) {
    navigating = true;
    pastGate = fromOutside || pastGate;
    focusPoint = control.Center();
    regainUntil = Time::UnscaledTime() + kRegainSeconds;
    SetSelected(control.GetGameObject());
}

void CanvasEvents::EndNavigation() {
    navigating = false;
    pastGate = false;
    pendingMove.reset();
    SetSelected({});
}

void CanvasEvents::RegainFocus() {
    if (Time::UnscaledTime() > regainUntil || (!pastGate && IsGateShut())) {
        navigating = false;
        pastGate = false;
        return;
    }
    if (const Ref<Selectable> nearest = Selectable::FindReachableNearest(focusPoint)) {
        NavigateTo(*nearest);
    }
}

} // namespace sitework::engine
