/// An axle or centre differential with a final drive: splits its input between two outputs and adds a locking torque
/// by its type (open, locked, lock fraction, ramp, torque-biasing). Locked with ratio 1 it is a rigid coupling.
#pragma once

#include "vehicle/drivetrain/sim_node_shapes.h"

#include <memory>

namespace sitework {

struct DiffSettings;

class DiffNode : public SplitSimNode {
public:
    std::shared_ptr<DiffSettings> settings;
    float loadTorqueFactor = 1.0f;

    DiffNode();
    explicit DiffNode(std::shared_ptr<DiffSettings> shared);
    ~DiffNode() override;

    std::string_view Name() const override { return "differential"; }
    void PropagateLoad() override;
    void PropagateTorque() override;
    bool TakeStill(StillPicture& picture, float time) const override;

private:
    /// The torque that, added to output 0 and taken from output 1, makes both turn at one speed after `s` seconds.
    float LockingTorque(float s) const;
};

} // namespace sitework
