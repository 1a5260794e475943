/// A differential with an adjustable split: its input's drive goes to the two outputs in the shares (1 - split) and
/// split, and a lock pulls the two output speeds together. At split 0.5 and lock 0 it is an open differential.
#pragma once

#include "vehicle/drivetrain/sim_node_shapes.h"

namespace sitework {

class DifferentialNode : public SplitSimNode {
public:
    /// Share of the input's drive that goes to the second output.
    float split = 0.5f;
    /// Share of the speed correction that couples the outputs; 0 none.
    float lock = 0.2f;
    /// Weight of each output's external torque in the lock correction.
    float lockGain = 1.0f;

    std::string_view Name() const override { return "split differential"; }
    void PropagateLoad() override;
    void PropagateTorque() override;
    bool TakeStill(StillPicture& picture, float time) const override;
};

} // namespace sitework
