/// Hands the player's two track axes to a tracked machine's drive as its left and right commands, while the machine
/// is the active one. The HUD's pedals and steering stick of a tracked machine join in as the keys do: the pedals
/// drive both tracks, the steering drives one forward and the other back.
#pragma once

#include "machines/core/machine_component.h"

#include <string>

namespace sitework {

class SimpleTrackedMachine;

class TrackInputRelay final : public MachineComponent {
public:
    static constexpr std::string_view kLeftAxis = "LeftTrack";
    static constexpr std::string_view kRightAxis = "RightTrack";
    /// Written by the HUD's controls alone: no key or stick is bound to them, so the keys are not counted twice.
    static constexpr std::string_view kPedalAxis = "TrackPedal";
    static constexpr std::string_view kSteerAxis = "TrackSteer";

    std::string leftAxis{kLeftAxis};
    std::string rightAxis{kRightAxis};
    /// The drive on this object when unset.
    Ref<SimpleTrackedMachine> target;
    /// -1 to 1, as last read.
    float leftValue = 0.0f;
    float rightValue = 0.0f;

    void OnInitialize() override;
    void OnMachineUpdate() override;
    /// Out of the driving state the tracks stop: the commands go to 0.
    void OnMachineStateChanged(int oldState, int newState) override;

    static void DescribeFields(FieldTable<TrackInputRelay>& fields);
};

} // namespace sitework
