/// Keeps a part pointed at a target: the barrel of a ram at the eye of its rod, the rod back at the barrel, a lamp
/// at a work point. Factors on the local Euler angles keep only the turns wanted, so a ram pinned on one axle
/// only pitches.
#pragma once

#include "machines/core/machine_component.h"

namespace sitework {

class Transform;

class LookAtPart final : public MachineComponent {
public:
    Ref<Transform> target;
    /// Multiply the local Euler angles (degrees) after aiming; 0 clears a turn, 1 keeps it.
    Vector3 axisFactors{1, 1, 1};

    // Aimed in every phase, so that it follows bodies moved by physics as well as by the frame; and at set-up, after a
    // load and at each change of state, so that a machine out of play shows it on its target too.
    void OnInitialize() override { Aim(); }
    void OnMachineStateChanged(int /*oldState*/, int /*newState*/) override { Aim(); }
    void OnMachineUpdate() override { Aim(); }
    void OnMachineLateUpdate() override { Aim(); }
    void OnMachineFixedUpdate() override { Aim(); }
    void OnMachineLoaded() override { Aim(); }

    void Aim();

    static void DescribeFields(FieldTable<LookAtPart>& fields);
};

} // namespace sitework
