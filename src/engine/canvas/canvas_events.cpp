// Turns the pointers and keys of each frame into interface events, in the order that controls rely on.
#include "engine/canvas/canvas_events.h"

#include "engine/canvas/canvas_system.h"
#include "engine_api/canvas/events/event_system.h"
#include "engine_api/canvas/events/execute_events.h"
#include "engine_api/gui/gui.h"
#include "engine_api/input/input.h"
#include "engine_api/time/time.h"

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
        if (selected && FindHandler<ISelectHandler>(current) != selected) {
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

void CanvasEvents::ProcessKeys() {
    if (!selected) {
        return;
    }
    // Keys that a text field read in this frame are its own, also the Return that ends the edit.
    const bool typing = Input::IsTextEntryActive();
    Execute(selected, &IUpdateSelectedHandler::OnUpdateSelected);
    if (typing || Input::IsTextEntryActive() || !selected) {
        return;
    }
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
        Execute(selected, &ISubmitHandler::OnSubmit);
    } else if (Input::GetKeyDown(KeyCode::Escape)) {
        Execute(selected, &ICancelHandler::OnCancel);
    }
    constexpr std::array<std::pair<KeyCode, MoveDirection>, 4> kMoves{{{KeyCode::LeftArrow, MoveDirection::Left},
                                                                       {KeyCode::UpArrow, MoveDirection::Up},
                                                                       {KeyCode::RightArrow, MoveDirection::Right},
                                                                       {KeyCode::DownArrow, MoveDirection::Down}}};
    for (const auto& [key, direction] : kMoves) {
        if (selected && Input::GetKeyRepeat(key)) {
            Execute(selected, &IMoveHandler::OnMove, direction);
        }
    }
}

} // namespace sitework::engine
