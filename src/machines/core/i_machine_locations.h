/// What a machine asks of the locations: free spots to stand on, which machines a location holds, and the site
/// stages that change a machine's record.
#pragma once

#include "engine_api/objects/ref.h"
#include "foundation/math/pose_value.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

class Location;
class Machine;
class MachineRecord;

class IMachineLocations {
public:
    virtual ~IMachineLocations() = default;

    /// A free pose for the machine near a point; `mode` 1 keeps its implement with it.
    virtual std::optional<PoseValue> FindMachineSpawnPose(Machine& machine, int mode, const Vector3& near) = 0;
    virtual std::optional<PoseValue> FindFreeMachinePose(const Ref<Location>& location, Machine& machine, int mode,
                                                         bool withCoupling) = 0;
    /// In the standard location of the current location kind.
    virtual std::optional<PoseValue> FindFreePoseAtDefault(Machine& machine) = 0;
    virtual std::optional<PoseValue> FindFreePoseInLocation(Machine& machine, const std::string& name, int a,
                                                            int b) = 0;
    virtual bool IsPoseFree(Machine& machine, const PoseValue& pose, bool withCoupling) = 0;
    /// The name of a location; empty for one that does not exist.
    virtual std::string LocationName(const Ref<Location>& location) = 0;
    virtual bool ContainsPoint(const Ref<Location>& location, const Vector3& point) = 0;
    /// A transport into the location is paid.
    virtual bool RequiresPayment(const Ref<Location>& location) = 0;
    /// The machine ids registered at a location; empty for none.
    virtual std::vector<int> MachineIdsAt(const Ref<Location>& location) = 0;
    virtual void ApplyStagesToMachine(MachineRecord& record) = 0;
    /// The place of that name; unset for none.
    virtual Ref<Location> Lookup(std::string_view name) = 0;
    /// A free box of that size in the named place (or near it, with `fallback`); none where none is free.
    virtual std::optional<PoseValue> FindBoxInLocation(std::string_view name, bool fallback, const Vector3& size,
                                                       const Vector3& centre) = 0;
    /// Files the machine of a record as standing in a place.
    virtual void UpdateMachineLocation(MachineRecord& record, Location& location) = 0;
    /// Whether a point lies in one of the town's job sites, where loose material may be poured out.
    virtual bool IsInJobSite(const Vector3& point) = 0;
};

} // namespace sitework
