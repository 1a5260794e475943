/// Writes the device's tilt into a named virtual axis, so that the steering reads a tilted device exactly as it reads
/// the on-screen steering stick. It shows itself only while the player steers by tilt.
#pragma once

#include "foundation/core/managed_behaviour.h"

#include <string>
#include <string_view>

namespace sitework {

class TiltAxisControl final : public ManagedBehaviour {
public:
    /// The axis that the steering and the camera read.
    static constexpr std::string_view kDefaultAxisName = "Steer";

    std::string axisName{kDefaultAxisName};
    /// Which tilt is written: sideways (true) or forward.
    bool useSideAxis = true;

    static void DescribeFields(FieldTable<TiltAxisControl>& fields);

    /// Shows and enables the control when the player steers by tilt.
    void Init() override;
    /// Hides and disables it when the player steers by tilt.
    void HideInTiltMode();
    /// Activates or deactivates the object; with `alsoEnable` enables or disables the control as well.
    void SetShown(bool show, bool alsoEnable);
    /// Enabled, the axis is registered, written each frame of the player input and starts from 0; disabled, 0 is
    /// written and the axis removed.
    void SetEnabled(bool enable);
    /// Writes 0 into the axis while enabled.
    void ResetAxis();

protected:
    void OnManagedUpdate() override;
};

} // namespace sitework
