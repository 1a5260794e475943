/*
 * Turns an input event into text by visiting the variant it is held in. std::visit picks the call
 * operator by the type held, so no switch is needed. Enums are written as their numbers, which
 * ties expected lines in tests to the enum values.
 */
#include "support/input_description.h"

#include <fmt/format.h>

namespace sitework::test {

namespace {

// A new kind of event needs an overload here, or the std::visit in Describe does not compile.
struct Describer {
    std::string operator()(const engine::KeyEvent& event) const {
        // The enum goes to fmt as an int: key 97 with `down` false reads "key 97 up".
        return fmt::format("key {} {}", static_cast<int>(event.key), event.down ? "down" : "up");
    }
    std::string operator()(const engine::TextEvent& event) const { return "text " + event.text; }
    std::string operator()(const engine::MouseMoveEvent& event) const {
        return fmt::format("mouse {} {}", event.position.x, event.position.y);
    }
    std::string operator()(const engine::WheelEvent& event) const {
        return fmt::format("wheel {} {}", event.notches.x, event.notches.y);
    }
    std::string operator()(const engine::TouchEvent& event) const {
        return fmt::format("finger {} phase {} at {} {}", event.fingerId, static_cast<int>(event.phase),
                           event.position.x, event.position.y);
    }
    std::string operator()(const engine::AccelerationEvent& event) const {
        return fmt::format("acceleration {} {} {}", event.acceleration.x, event.acceleration.y, event.acceleration.z);
    }
    std::string operator()(const engine::PadAxisEvent& event) const {
        return fmt::format("axis {} {}", static_cast<int>(event.axis), event.value);
    }
    std::string operator()(const engine::NamedAxisEvent& event) const {
        return fmt::format("named {} {}", event.name, event.value);
    }
};

} // namespace

std::string Describe(const engine::InputEvent& event) {
    return std::visit(Describer{}, event);
}

} // namespace sitework::test
