/// Switches the suspension of four wheels between their normal setting and a soft one with a longer travel: a loader's
/// ride control, soft while it drives and firm again at work.
#pragma once

#include "machines/core/machine_component.h"

#include <array>

namespace sitework {

class VehicleWheelCollider;

class SuspensionSwitch final : public MachineComponent {
public:
    static constexpr std::size_t kWheelCount = 4;

    Ref<VehicleWheelCollider> wheelA;
    Ref<VehicleWheelCollider> wheelB;
    Ref<VehicleWheelCollider> wheelC;
    Ref<VehicleWheelCollider> wheelD;
    /// Each wheel's spring and damper, taken at set-up.
    float savedSpringA = 0.0f;
    float savedDamperA = 0.0f;
    float savedSpringB = 0.0f;
    float savedDamperB = 0.0f;
    float savedSpringC = 0.0f;
    float savedDamperC = 0.0f;
    float savedSpringD = 0.0f;
    float savedDamperD = 0.0f;
    /// m of travel in the soft setting.
    float softDistance = 0.5f;
    /// m of travel that `ToggleWheel` alternates with the soft one.
    float normalDistance = 1.0f;
    float softSpringFactor = 0.5f;
    float normalSpringFactor = 0.1f;
    float softDamperFactor = 0.5f;
    float normalDamperFactor = 0.1f;

    SuspensionSwitch() { order = 100; }

    /// Soft while the machine drives.
    void OnInitialize() override;
    void OnMachineStateChanged(int oldState, int newState) override;
    /// Set down afresh, the wheels take their normal setting back, and the soft one again if it drives.
    void OnResetPlacement() override;

    void SaveWheels();
    void SetSoft(bool on);
    /// Back to the normal setting when the soft one is on.
    void Reset();
    /// Alternates one wheel between the normal and the soft travel, its spring and damper scaled from the values given.
    void ToggleWheel(VehicleWheelCollider& wheel, float spring, float damper);
    bool IsSoft() const { return softOn; }

    static void DescribeFields(FieldTable<SuspensionSwitch>& fields);

private:
    /// One wheel with the fields that keep its saved setting.
    struct Slot {
        Ref<VehicleWheelCollider>& wheel;
        float& spring;
        float& damper;
        float& distance;
    };
    std::array<Slot, kWheelCount> Slots();

    /// The travel each wheel had at set-up, which switching off gives back with its spring and damper.
    std::array<float, kWheelCount> savedDistances{};
    bool softOn = false;
};

} // namespace sitework
