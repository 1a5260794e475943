/// A part that the player works through an on-screen control of its own, named as the axis it reads: its name puts
/// the control on the HUD in the machine states that the part gives.
#pragma once

#include <cstdint>
#include <string_view>

namespace sitework {

class IControlPart {
public:
    virtual ~IControlPart() = default;

    virtual std::string_view GetControlName() const = 0;
    virtual std::int32_t GetControlStates() const = 0;
};

} // namespace sitework
