/// Swaps between two sets of colliders as a jointed part opens past a threshold: a tailgate that lies flat needs
/// other colliders than one that stands up.
#pragma once

#include "machines/core/machine_component.h"

#include <vector>

namespace sitework {

class Collider;
class JointedMachinePart;

class ColliderSetSwitch final : public MachineComponent {
public:
    Ref<GameObject> closedSetRoot;
    Ref<GameObject> openSetRoot;
    /// The part whose normalized position is watched.
    Ref<JointedMachinePart> part;
    /// Open above this normalized position.
    float threshold = 0.1f;

    void OnInitialize() override;
    void OnMachineUpdate() override;
    void OnMachineLoaded() override { Apply(); }
    void OnPoseRestored(int mode) override;

    /// Enables the set that fits the part's position.
    void Apply();
    void SetOpen(bool isOpen);
    bool IsOpen() const { return open == 1; }

    static void DescribeFields(FieldTable<ColliderSetSwitch>& fields);

private:
    bool IsPartOpen() const;

    std::vector<Ref<Collider>> closedColliders;
    std::vector<Ref<Collider>> openColliders;
    int open = 0;
};

} // namespace sitework
