/// A part that turns about its own z axis, such as a mixer's drum, a rotor or a brush: its speed follows a target
/// smoothly, and it keeps turning (running down or up to the target) also while the machine's state does not tick
/// it, for then it ticks itself through the fleet's update channel.
#pragma once

#include "machines/core/machine_component.h"

#include <memory>

namespace sitework {

class MachineSoundLink;

class RotatingPart final : public MachineComponent {
public:
    RotatingPart();
    ~RotatingPart() override;

    /// How fast `speed` follows `targetSpeed`: the share of the gap closed per second.
    float response = 1.0f;
    /// Degrees per second.
    float speed = 0;
    float targetSpeed = 0;

    void SetTargetSpeed(float degreesPerSecond) { targetSpeed = degreesPerSecond; }
    /// One step of turning; run by the machine or by the part's own subscription, never both.
    void Tick();
    /// Input 2 carries the absolute speed.
    MachineSoundLink& Sound() { return *sound; }

    void OnInitialize() override;
    void OnMachineUpdate() override { Tick(); }
    void OnMachineStateChanged(int oldState, int newState) override;
    void OnPoseRestored(int mode) override;
    void OnMachineDestroyed() override;

    static void DescribeFields(FieldTable<RotatingPart>& fields);

protected:
    void OnManagedUpdate() override { Tick(); }

private:
    void SubscribeOwnTick();

    std::unique_ptr<MachineSoundLink> sound;
};

} // namespace sitework
