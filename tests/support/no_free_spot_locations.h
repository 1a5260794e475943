/// The places as a test of a machine asks them when it needs none of its own: no spot is free and none is found in a
/// place or a box, every pose is free, no place holds a point, a machine or a job site, none asks for pay, and a name
/// is looked up among the location manager's places. A test names the place that it shows and overrides what else it
/// needs.
#pragma once

#include "locations/core/location_manager.h"
#include "machines/core/i_machine_locations.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitework::test {

class NoFreeSpotLocations : public IMachineLocations {
public:
    std::optional<PoseValue> FindMachineSpawnPose(Machine&, int, const Vector3&) override { return std::nullopt; }
    std::optional<PoseValue> FindFreeMachinePose(const Ref<Location>&, Machine&, int, bool) override {
        return std::nullopt;
    }
    std::optional<PoseValue> FindFreePoseAtDefault(Machine&) override { return std::nullopt; }
    std::optional<PoseValue> FindFreePoseInLocation(Machine&, const std::string&, int, int) override {
        return std::nullopt;
    }
    bool IsPoseFree(Machine&, const PoseValue&, bool) override { return true; }
    bool ContainsPoint(const Ref<Location>&, const Vector3&) override { return false; }
    bool RequiresPayment(const Ref<Location>&) override { return false; }
    std::vector<int> MachineIdsAt(const Ref<Location>&) override { return {}; }
    void ApplyStagesToMachine(MachineRecord&) override {}
    Ref<Location> Lookup(std::string_view name) override { return LocationManager::Lookup(name); }
    std::optional<PoseValue> FindBoxInLocation(std::string_view, bool, const Vector3&, const Vector3&) override {
        return std::nullopt;
    }
    void UpdateMachineLocation(MachineRecord&, Location&) override {}
    bool IsInJobSite(const Vector3&) override { return false; }
};

} // namespace sitework::test
