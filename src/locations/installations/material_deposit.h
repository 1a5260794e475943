/// A place of a site where the player sells loose material: machines that dump material into it add amounts of one
/// material, and three seconds after the last addition it pays what it collected at the material's sale price. It
/// works only while a machine is inside its location.
#pragma once

#include "engine_api/objects/subscription.h"
#include "locations/installations/location_bound_behaviour.h"
#include "machines/core/i_material_deposit.h"

#include <cstdint>
#include <limits>

namespace sitework {

class MaterialDeposit final : public LocationBoundBehaviour, public IMaterialDeposit {
public:
    /// The pay time while nothing waits to be paid.
    static constexpr float kNever = std::numeric_limits<float>::max();
    /// How the payment notice shows.
    static constexpr float kNoticeSeconds = 4.0f;

    /// Seconds after the last addition before paying.
    float payDelay = 3.0f;

    void Init() override;

    void AddMaterial(std::uint8_t type, float amount) override;
    std::uint8_t GetMaterialType() const override { return materialType; }
    float GetCollectedAmount() const { return collectedAmount; }
    float GetPayTime() const { return payTime; }

    static void DescribeFields(FieldTable<MaterialDeposit>& fields);

protected:
    void OnManagedUpdate() override;
    void OnLocationEvent(const MachineLocationChangedArgs& args) override;
    void Teardown() override;

private:
    /// Pays the collected amount, unless the machine that the running mission gives the player is driven.
    void Pay();
    /// The player drives the machine of the running mission, whose dumping earns nothing.
    static bool IsMissionMachineControlled();

    float collectedAmount = 0;
    std::uint8_t materialType = kNoMaterial;
    float payTime = kNever;
    /// Every save pays what has been collected so far, so that a save never holds the load gone without its price.
    Subscription payBeforeSave;
};

} // namespace sitework
