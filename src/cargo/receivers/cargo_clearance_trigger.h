/// Keeps a blocking collider off after an attach point let its piece go, until that same piece has left the trigger
/// volume, so that the released piece does not jam in the collider it was dropped through.
#pragma once

#include "engine_api/physics/collision.h"
#include "machines/core/machine_component.h"

#include <string>

namespace sitework {

class Collider;

class CargoClearanceTrigger final : public MachineComponent, public ITriggerListener {
public:
    Ref<Collider> blockingCollider;

    static void DescribeFields(FieldTable<CargoClearanceTrigger>& fields);

    /// Called by the attach point as it lets its piece go.
    void DisableBlockingCollider();

    bool IsTracking() const { return tracking; }
    const std::string& GetTrackedCargoId() const { return trackedCargoId; }

    // ITriggerListener: the first piece that enters is followed until it leaves.
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    bool tracking = false;
    std::string trackedCargoId;
};

} // namespace sitework
