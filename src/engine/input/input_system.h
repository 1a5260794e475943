/// Reads the queued input events at the start of each frame and keeps what the devices are doing in it.
#pragma once

#include "engine/core/engine_system.h"
#include "engine/input/input_bindings.h"
#include "engine_api/objects/component.h"
#include "engine_api/objects/ref.h"

#include <bitset>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sitework::engine {

class InputSystem : public SingleSystem<InputSystem> {
public:
    InputSystem();

    void BeginFrame() override;

    /// Events wait here for the next frame.
    void Queue(InputEvent event) { queue.push_back(std::move(event)); }

    struct AxisState {
        float value = 0; ///< Eased.
        float raw = 0;   ///< As the keys or the stick hold it.
        float previousRaw = 0;
        std::optional<float> held; ///< Set by a named-axis event, as an on-screen control does.
    };

    bool Held(KeyCode key) const { return held[Index(key)]; }
    bool WentDown(KeyCode key) const { return wentDown[Index(key)]; }
    bool WentUp(KeyCode key) const { return wentUp[Index(key)]; }
    bool Repeated(KeyCode key) const { return repeated[Index(key)]; }
    bool WentDownWhileTyping(KeyCode key) const { return downWhileTyping[Index(key)]; }
    const std::string& TypedText() const { return typed; }
    Vector2 MousePosition() const { return mousePosition; }
    Vector2 WheelNotches() const { return wheel; }
    const std::vector<Touch>& Touches() const { return touches; }
    const std::vector<Touch>& Fingers() const { return fingers; }
    float PinchScale() const { return pinchScale; }
    Vector3 Acceleration() const { return acceleration; }
    float Pad(PadAxis axis) const { return pad[static_cast<int>(axis)]; }

    const InputBindings& Bindings() const { return *bindings; }
    /// Null for an axis that the bindings do not name.
    const AxisState* Axis(std::string_view name) const;

    bool textEntryActive = false;

    /// Resumes the withdrawn updates of `component` as the next frame in which `key` goes down begins.
    void ResumeOnKeyDown(Component& component, KeyCode key);

private:
    static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }

    void StartFrame();
    /// False if the event must wait for the next frame: a press and its release are never seen in one frame.
    bool Apply(const InputEvent& event);
    bool ApplyKey(const KeyEvent& event);
    bool ApplyTouch(const TouchEvent& event);
    void UpdateAxes(float deltaTime);
    void UpdateFingers();

    std::shared_ptr<const InputBindings> bindings;
    std::deque<InputEvent> queue;

    std::bitset<kKeyCodeCount> held;
    std::bitset<kKeyCodeCount> wentDown;
    std::bitset<kKeyCodeCount> wentUp;
    std::bitset<kKeyCodeCount> repeated;
    /// Each key's last press came while a text field had the keyboard.
    std::bitset<kKeyCodeCount> downWhileTyping;
    struct KeyWaiter {
        Ref<Component> component;
        KeyCode key;
    };
    std::vector<KeyWaiter> keyWaiters;
    std::string typed;
    Vector2 mousePosition;
    Vector2 wheel;
    std::vector<Touch> touches;
    std::vector<Touch> fingers;
    Vector2 previousMouse;
    float pinchScale = 1;
    Vector3 acceleration;
    std::array<float, kPadAxisCount> pad{};
    std::map<std::string, AxisState, std::less<>> axes;
    /// The state of each of the bindings' axes, in their order, found once.
    std::vector<AxisState*> boundAxes;
    /// Every key that moves an axis.
    std::bitset<kKeyCodeCount> axisKeys;
};

} // namespace sitework::engine
