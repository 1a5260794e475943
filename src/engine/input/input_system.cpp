// Reads the queued input events at the start of each frame and keeps what the devices are doing in it.
#include "engine/input/input_system.h"

#include "engine_api/input/input.h"
#include "engine_api/objects/update_waits.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sitework::engine {
namespace {

// Turns a queue of device events into a per-frame picture of keys, touches, pointer and named
// axes. QueueInput only stores an event; BeginFrame clears the last frame's changes, applies
// events in order until one must wait, then derives the fingers and the axes from the result. A
// refused event stays at the front and holds back all behind it, so the order of input is kept
// across frames. The constructor pairs each binding with a state, and UpdateAxes relies on that
// pairing.
constexpr std::string_view kBindingsPath = "input/bindings";

constexpr std::array kMouseButtons{KeyCode::Mouse0, KeyCode::Mouse1, KeyCode::Mouse2};

/// Below the dead zone a stick reads 0; above it the rest of its travel is stretched to the full range.
float ApplyDeadZone(float value, float deadZone) {
    // With a dead zone of 0.19, a stick at 0.595 gives (0.595 - 0.19) / 0.81 = 0.5, so the output
    // grows from 0 without a jump at the edge. A dead zone of 1 or more returns early, as the
    // division would fail at 1.
    const float magnitude = std::abs(value);
    if (magnitude <= deadZone || deadZone >= 1) {
        return 0;
    }
    return std::copysign(std::min(1.0f, (magnitude - deadZone) / (1 - deadZone)), value);
}

// On a tie in magnitude the first argument wins, so the order of arguments matters to callers.
float Stronger(float a, float b) {
    return std::abs(b) > std::abs(a) ? b : a;
}

// Takes an unsigned byte so that the bytes of multi-byte UTF-8 characters, 0x80 and up, pass as
// text instead of comparing as negative.
bool IsControlByte(unsigned char byte) {
    constexpr unsigned char kFirstPrintable = 0x20;
    constexpr unsigned char kDeleteCharacter = 0x7F;
    return byte < kFirstPrintable || byte == kDeleteCharacter;
}

} // namespace

// Without a running InputSystem the event is dropped.
void QueueInput(InputEvent event) {
    if (InputSystem* system = InputSystem::TryGet()) {
        system->Queue(std::move(event));
    }
}

InputSystem::InputSystem() {
    bindings = Resources::Load<InputBindings>(kBindingsPath);
    if (!bindings) {
        Log::Warning("There are no input bindings at content/{}.input.yaml: no named axis is defined", kBindingsPath);
        // An empty set stands in, because the loop below, UpdateAxes and Bindings dereference the
        // pointer unchecked.
        bindings = std::make_shared<InputBindings>();
    }
    for (const AxisBinding& axis : bindings->axes) {
        // Pointers to map entries stay valid as others are added. A repeated name gets the
        // existing entry, so boundAxes still matches the bindings index for index.
        boundAxes.push_back(&axes.try_emplace(axis.name).first->second);
        for (const std::vector<KeyCode>* keys : {&axis.positive, &axis.negative}) {
            for (const KeyCode key : *keys) {
                if (Index(key) < axisKeys.size()) { // no other key is ever held
                    axisKeys[Index(key)] = true;
                }
            }
        }
    }
}

// Entries are added only in the constructor, so the pointer stays good for the life of the system.
const InputSystem::AxisState* InputSystem::Axis(std::string_view name) const {
    const auto found = axes.find(name);
    return found == axes.end() ? nullptr : &found->second;
}

void InputSystem::BeginFrame() {
    StartFrame();
    // If a press and its release are queued together, the press is applied now and the release is
    // refused, then applied in the next frame.
    while (!queue.empty() && Apply(queue.front())) {
        queue.pop_front();
    }
    // Must follow the event loop, which fills wentDown. A waiter leaves the list once its key goes
    // down or its component is gone; the others stay. Fingers and axes still hold the last frame's
    // values while updates are resumed here.
    if (!keyWaiters.empty() && wentDown.any()) {
        std::erase_if(keyWaiters, [this](const KeyWaiter& waiter) {
            Component* component = waiter.component.Get();
            if (component && WentDown(waiter.key)) {
                ResumeWithdrawnUpdates(*component);
                return true;
            }
            return !component;
        });
    }
    UpdateFingers();
    UpdateAxes(Time::UnscaledDeltaTime());
}

// A component waits for one key at a time: a second call replaces the key of the first.
void InputSystem::ResumeOnKeyDown(Component& component, KeyCode key) {
    const auto same =
        std::ranges::find_if(keyWaiters, [&](const KeyWaiter& waiter) { return waiter.component.Get() == &component; });
    if (same != keyWaiters.end()) {
        same->key = key;
    } else {
        keyWaiters.push_back({component, key});
    }
}

// Clears only what belongs to a single frame. Held keys, the pointer position, the pad axes and
// the acceleration carry over until an event changes them.
void InputSystem::StartFrame() {
    wentDown.reset();
    wentUp.reset();
    repeated.reset();
    typed.clear();
    wheel = {};
    // A touch that ended stays for the frame in which it ended, so that readers can see its last
    // phase, and goes here.
    std::erase_if(touches, [](const Touch& touch) { return touch.IsOver(); });
    for (Touch& touch : touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
    }
}

bool InputSystem::Apply(const InputEvent& event) {
    if (const auto* key = std::get_if<KeyEvent>(&event)) {
        return ApplyKey(*key);
    }
    if (const auto* touch = std::get_if<TouchEvent>(&event)) {
        return ApplyTouch(*touch);
    }
    if (const auto* text = std::get_if<TextEvent>(&event)) {
        for (const char byte : text->text) {
            if (!IsControlByte(static_cast<unsigned char>(byte))) {
                typed.push_back(byte);
            }
        }
    } else if (const auto* move = std::get_if<MouseMoveEvent>(&event)) {
        // A mouse button went down or up this frame: the pointer's next move waits for the next frame, so that the
        // press or the release is seen where it happened.
        if (std::ranges::any_of(kMouseButtons, [this](KeyCode button) { return WentDown(button) || WentUp(button); })) {
            return false;
        }
        mousePosition = move->position;
    } else if (const auto* turn = std::get_if<WheelEvent>(&event)) {
        wheel += turn->notches;
    } else if (const auto* pull = std::get_if<AccelerationEvent>(&event)) {
        acceleration = pull->acceleration;
    } else if (const auto* stick = std::get_if<PadAxisEvent>(&event)) {
        // Stored as sent; inversion and the dead zone are applied for each binding in UpdateAxes.
        pad[static_cast<int>(stick->axis)] = stick->value;
    } else if (const auto* named = std::get_if<NamedAxisEvent>(&event)) {
        if (const auto found = axes.find(named->name); found != axes.end()) {
            // The value holds over later frames until another event for the axis. A 0 clears it,
            // and 2.5 is held as 1.
            found->second.held =
                named->value == 0 ? std::nullopt : std::optional(std::clamp(named->value, -1.0f, 1.0f));
        } else {
            Log::Warning("Input for the axis \"{}\", which the bindings do not name", named->name);
        }
    }
    return true;
}

// Returns false where the key already changed the opposite way in this frame, so each press and
// each release is seen in a frame of its own.
bool InputSystem::ApplyKey(const KeyEvent& event) {
    const std::size_t index = Index(event.key);
    if (index >= held.size()) {
        // Consumed without effect; a refusal would block the queue for good.
        return true;
    }
    if (event.down) {
        if (wentUp[index]) {
            return false;
        }
        if (!held[index]) {
            held[index] = true;
            wentDown[index] = true;
            // Set only by a real press, so key repeats after the text field opens or closes do not
            // alter it.
            downWhileTyping[index] = textEntryActive;
        }
        // Set by the first press as well as by its repeats.
        repeated[index] = true;
    } else {
        if (wentDown[index]) {
            return false;
        }
        if (held[index]) {
            held[index] = false;
            wentUp[index] = true;
        }
    }
    return true;
}

// Merges a finger's events of one frame into a single Touch, and refuses an event that would hide
// the start or the end of a touch.
bool InputSystem::ApplyTouch(const TouchEvent& event) {
    const auto found = std::find_if(touches.begin(), touches.end(),
                                    [&](const Touch& touch) { return touch.fingerId == event.fingerId; });
    const bool ends = event.phase == TouchPhase::Ended || event.phase == TouchPhase::Canceled;
    if (found == touches.end()) {
        // An end for a finger that is not tracked is consumed and ignored.
        if (!ends) {
            touches.push_back({event.fingerId, TouchPhase::Began, event.position, {}});
        }
        return true;
    }
    if (found->IsOver()) {
        return false; // lifted in this frame: a new touch of that finger waits
    }
    // The end waits a frame, so that Began is seen first.
    if (ends && found->phase == TouchPhase::Began) {
        return false;
    }
    // Adds up over the frame: moves from 10 to 14 and then to 20 leave a delta of 10. A touch that
    // began in this frame keeps that phase even if it moves.
    found->deltaPosition += event.position - found->position;
    found->position = event.position;
    if (ends) {
        found->phase = event.phase;
    } else if (found->phase != TouchPhase::Began) {
        found->phase = TouchPhase::Moved;
    }
    return true;
}

// Fingers are the touches if there are any; otherwise the left mouse button plays a single finger.
// The previous list tells whether that finger was already down.
void InputSystem::UpdateFingers() {
    const std::vector<Touch> previous = std::move(fingers);
    fingers.clear();
    if (!touches.empty()) {
        fingers = touches;
    } else {
        constexpr int kMouseFinger = 0;
        const std::size_t button = Index(KeyCode::Mouse0);
        const bool wasDown = !previous.empty() && !previous.front().IsOver();
        // The second case starts a finger when the button is held but had none in the last frame,
        // as after real touches have gone.
        if (wentDown[button] || (held[button] && !wasDown)) {
            fingers.push_back({kMouseFinger, TouchPhase::Began, mousePosition, {}});
        } else if (wasDown) {
            const Vector2 delta = mousePosition - previous.front().position;
            const TouchPhase phase = !held[button]              ? TouchPhase::Ended
                                     : delta.SqrMagnitude() > 0 ? TouchPhase::Moved
                                                                : TouchPhase::Stationary;
            fingers.push_back({kMouseFinger, phase, mousePosition, delta});
        }
    }

    pinchScale = 1;
    // A touch that has just begun has no position in the last frame to compare with, so both must
    // be older.
    if (touches.size() >= 2 && touches[0].phase != TouchPhase::Began && touches[1].phase != TouchPhase::Began) {
        const float now = Vector2::Distance(touches[0].position, touches[1].position);
        // Taking off the deltas gives the last frame's distance: fingers that go from 100 to 150
        // apart give a scale of 1.5.
        const float before = Vector2::Distance(touches[0].position - touches[0].deltaPosition,
                                               touches[1].position - touches[1].deltaPosition);
        if (before > 0 && now > 0) {
            pinchScale = now / before;
        }
    } else if (wheel.y != 0) {
        // Each notch multiplies the scale by the step, and a notch the other way divides by it.
        pinchScale = std::pow(Input::kWheelPinchStep, wheel.y);
    }
}

// While text is typed the keys count as released, so axes fall back by gravity, but sticks and
// named-axis events still act.
void InputSystem::UpdateAxes(float deltaTime) {
    // While text is typed, or no axis's key is held, the axes' key lists need no search.
    const bool keysCount = !textEntryActive && (held & axisKeys).any();
    for (std::size_t index = 0; index < boundAxes.size(); ++index) {
        const AxisBinding& binding = bindings->axes[index];
        AxisState& axis = *boundAxes[index];
        const auto anyHeld = [&](const std::vector<KeyCode>& keys) {
            return keysCount && std::ranges::any_of(keys, [&](KeyCode key) { return Held(key); });
        };
        // Keys held on both sides cancel out to 0.
        const float keys = (anyHeld(binding.positive) ? 1.0f : 0.0f) - (anyHeld(binding.negative) ? 1.0f : 0.0f);
        const float stick =
            binding.pad ? ApplyDeadZone(Pad(*binding.pad) * (binding.invertPad ? -1.0f : 1.0f), binding.deadZone) : 0;
        const float direct = Stronger(stick, axis.held.value_or(0.0f));

        // Must come before raw is overwritten, as it keeps the last frame's value.
        axis.previousRaw = axis.raw;
        axis.raw = Stronger(keys, direct);
        // Keys win a tie, so a held key eases the axis even with the stick fully over.
        if (keys != 0 && std::abs(keys) >= std::abs(direct)) {
            // With snap, an axis at 0.6 under a key toward -1 restarts from 0; without it, the
            // axis moves down from 0.6.
            if (binding.snap && axis.value * keys < 0) {
                axis.value = 0;
            }
            // At a sensitivity of 3, a frame of 0.1 seconds moves the axis by 0.3, and MoveTowards
            // stops at the key's value.
            axis.value = Mathf::MoveTowards(axis.value, keys, binding.sensitivity * deltaTime);
        } else if (direct != 0) {
            axis.value = direct;
        } else {
            axis.value = Mathf::MoveTowards(axis.value, 0, binding.gravity * deltaTime);
        }
    }
}

} // namespace sitework::engine
