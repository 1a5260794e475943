/// The lists of the town's traffic that others read: the vehicles on the road, capped when a limit is set, and the
/// spawn markers of the scene that have registered. It switches every vehicle's lamps at once, picks a marker at
/// random, and shows a marker object above each of two chosen targets.
#pragma once

#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/renderer.h"
#include "foundation/core/manager.h"

#include <array>
#include <cstdint>
#include <vector>

namespace sitework {

class TrafficManager;
class TrafficSpawnMarker;
class TrafficVehicle;

class TrafficRegistry final : public Manager<TrafficRegistry> {
public:
    /// Negative: no limit.
    std::int32_t maxVehicles = -1;
    /// The two marked targets, and the objects shown above them.
    std::array<Ref<Renderer>, 2> targets;
    std::array<Ref<GameObject>, 2> markers;

    const std::vector<Ref<TrafficVehicle>>& Vehicles() const { return vehicles; }
    void AddVehicle(TrafficVehicle& vehicle);
    /// Whether it was listed.
    bool RemoveVehicle(const TrafficVehicle& vehicle);
    bool CanAddVehicle() const;
    /// Head lamps on or off for every vehicle, remembered for their next lives.
    void SetAllLights(bool on);

    void Register(TrafficSpawnMarker& marker);
    void Unregister(const TrafficSpawnMarker& marker);
    const std::vector<Ref<TrafficSpawnMarker>>& Registered() const { return registered; }
    /// None when no marker is registered.
    Ref<TrafficSpawnMarker> PickRandomRegistered() const;

    /// Index 0 or 1; others change nothing. A target given places its marker above it.
    void SetTarget(int index, Ref<Renderer> target);
    void SetMarkerActive(int index, bool active);

    /// The traffic manager beside the registry, once the registry has started.
    const Ref<TrafficManager>& Traffic() const { return traffic; }

    static void DescribeFields(FieldTable<TrafficRegistry>& fields);

protected:
    Routine OnInitialize() override;

private:
    /// Caches the traffic manager beside it, unless traffic is switched off; then waits a frame.
    Routine StartRoutine();
    void PlaceMarker(int index);

    std::vector<Ref<TrafficVehicle>> vehicles;
    std::vector<Ref<TrafficSpawnMarker>> registered;
    Ref<TrafficManager> traffic;
};

} // namespace sitework
