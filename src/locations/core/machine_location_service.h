/// The machines' view of the locations, in their own terms: the port that the location manager hands to
/// `MachineServices`, so that a machine finds spots, places and stages without naming the manager.
#pragma once

#include "engine_api/objects/trackable.h"
#include "machines/core/i_machine_locations.h"

namespace sitework {

class LocationManager;

class MachineLocationService final : public Trackable, public IMachineLocations {
public:
    explicit MachineLocationService(LocationManager& manager) : manager(manager) {}

    std::optional<PoseValue> FindMachineSpawnPose(Machine& machine, int mode, const Vector3& near) override;
    std::optional<PoseValue> FindFreeMachinePose(const Ref<Location>& location, Machine& machine, int mode,
                                                 bool withCoupling) override;
    /// The free-spot placement lets an implement go to a spot of its own: the box is the machine's alone.
    std::optional<PoseValue> FindFreePoseAtDefault(Machine& machine) override;
    std::optional<PoseValue> FindFreePoseInLocation(Machine& machine, const std::string& name, int fallback,
                                                    int withCoupling) override;
    bool IsPoseFree(Machine& machine, const PoseValue& pose, bool withCoupling) override;
    std::string LocationName(const Ref<Location>& location) override;
    bool ContainsPoint(const Ref<Location>& location, const Vector3& point) override;
    Ref<Location> Lookup(std::string_view name) override;
    std::optional<PoseValue> FindBoxInLocation(std::string_view name, bool fallback, const Vector3& size,
                                               const Vector3& centre) override;
    void UpdateMachineLocation(MachineRecord& record, Location& location) override;
    bool IsInJobSite(const Vector3& point) override;
    /// A transport to a stage yard is made also when the money does not reach: the company can always go home.
    bool RequiresPayment(const Ref<Location>& location) override;
    std::vector<int> MachineIdsAt(const Ref<Location>& location) override;
    void ApplyStagesToMachine(MachineRecord& record) override;

private:
    LocationManager& manager;
};

} // namespace sitework
