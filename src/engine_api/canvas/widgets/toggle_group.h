/// Keeps at most one of its toggles on. A toggle is a member while it is active and enabled.
#pragma once

#include "engine_api/objects/component.h"

#include <vector>

namespace sitework {

class Toggle;

class ToggleGroup : public Component {
public:
    /// Whether the toggle that is on can be switched off, leaving none.
    bool AllowsSwitchOff() const { return allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { allowSwitchOff = value; }

    std::vector<Ref<Toggle>> ActiveToggles() const;
    bool AnyTogglesOn() const { return !ActiveToggles().empty(); }

    /// Works whether or not switching off is allowed.
    void SetAllTogglesOff() { SwitchOffAllBut(nullptr, true); }

    static void DescribeFields(FieldTable<ToggleGroup>& fields);

private:
    friend class Toggle;

    void SwitchOffAllBut(const Toggle* kept, bool notify);

    bool allowSwitchOff = false;
    std::vector<Ref<Toggle>> toggles;
};

} // namespace sitework
