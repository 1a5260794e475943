/// Opens a pair of hinged bodies in step with a jointed part's travel: it writes the angle of their `JointPairDrive`
/// from the part's position, `minAngle` at `inputMin` of its travel and `maxAngle` at `inputMax`, as a tipping body's
/// tailgate leaves swing open while the body rises.
#pragma once

#include "machines/core/machine_component.h"

namespace sitework {

class JointedMachinePart;
class JointPairDrive;

class JointPairLink final : public MachineComponent {
public:
    Ref<JointedMachinePart> source;
    Ref<JointPairDrive> drive;
    /// Shares of the source's travel between which the pair moves.
    float inputMin = 0.0f;
    float inputMax = 1.0f;
    /// Degrees.
    float minAngle = 0.0f;
    float maxAngle = 90.0f;

    void OnMachineUpdate() override { Apply(); }
    void OnPoseRestored(int /*mode*/) override { Apply(); }
    void OnMachineLoaded() override { Apply(); }

    void Apply();

    static void DescribeFields(FieldTable<JointPairLink>& fields);
};

} // namespace sitework
