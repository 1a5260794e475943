/// Switches the suspension of four wheels between their normal setting and a soft one with a longer travel, for a
/// machine that lowers itself to work or to load.
#pragma once

#include "machines/core/machine_component.h"

#include <array>

namespace sitework {

class VehicleWheelCollider;

class SuspensionSwitch final : public MachineComponent {
public:
    /// The suspension a wheel had at set-up, which switching off gives back.
    struct SavedWheel {
        float spring = 0.0f;
        float damper = 0.0f;
        float distance = 0.0f;
    };
    static constexpr std::size_t kWheelCount = 4;

    std::array<Ref<VehicleWheelCollider>, kWheelCount> wheels;
    /// m of travel in the soft setting.
    float softDistance = 0.5f;
    /// m of travel that `ToggleWheel` alternates with the soft one.
    float normalDistance = 1.0f;
    float softSpringFactor = 0.5f;
    float normalSpringFactor = 0.1f;
    float softDamperFactor = 0.5f;
    float normalDamperFactor = 0.1f;

    SuspensionSwitch() { order = 100; }

    void OnInitialize() override { SaveWheels(); }
    void OnResetPlacement() override { Reset(); }

    void SaveWheels();
    void SetSoft(bool on);
    /// Back to the normal setting when the soft one is on.
    void Reset();
    /// Alternates one wheel between the normal and the soft travel, its spring and damper scaled from the values given.
    void ToggleWheel(VehicleWheelCollider& wheel, float spring, float damper);
    bool IsSoft() const { return softOn; }
    const SavedWheel& GetSaved(std::size_t wheel) const { return saved[wheel]; }

    static void DescribeFields(FieldTable<SuspensionSwitch>& fields);

private:
    std::array<SavedWheel, kWheelCount> saved{};
    bool softOn = false;
};

} // namespace sitework
