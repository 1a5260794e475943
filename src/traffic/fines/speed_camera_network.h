/// The speed cameras along the town's roads. Each is a small square place of its own; a machine of the player's that
/// enters one faster than its limit (with 3 km/h to spare) is photographed: a flash at the camera, then a notice of
/// the speed, the excess and the fine, which is taken from the money and booked as an expense.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/vector3.h"
#include "foundation/core/managed_behaviour.h"
#include "foundation/events/machine_events.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace sitework {

/// A machine of the player's that a camera photographed too fast: its speed and the limit there, in km/h.
struct SpeedCameraPhoto {
    float kmh = 0;
    float limit = 0;
};

struct SpeedCameraZone {
    /// Made anew at every start: the name of the zone's place.
    std::string id;
    Vector3 zoneCentre;
    Vector3 flashPosition;
    /// km/h.
    float speedLimit = 50;
    float halfSize = 6;

    static void DescribeFields(FieldTable<SpeedCameraZone>& fields);
};

class SpeedCameraNetwork : public ManagedBehaviour {
public:
    /// km/h over the limit that are let pass.
    static constexpr float kTolerance = 3;

    std::vector<SpeedCameraZone> zones;

    void Init() override;
    void Disable();
    const std::vector<int>& RegisteredZones() const { return registeredZones; }
    const SpeedCameraZone* FindZone(std::string_view name) const;
    static std::array<Vector3, 4> MakeSquare(float x, float y, float z, float h);
    static std::array<Vector3, 4> GetZoneCorners(const SpeedCameraZone& zone);
    /// The fine for `speed` (km/h) through a zone of `limit`: none within the tolerance.
    static std::optional<float> FineFor(float speed, float limit, std::int32_t finePerKmh);
    /// Every photograph that a camera took since the engine started, in the order taken, whatever became of its fine.
    static const std::vector<SpeedCameraPhoto>& Photographs();

    static void DescribeFields(FieldTable<SpeedCameraNetwork>& fields);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnAreaEvent(const MachineLocationChangedArgs& args);
    Routine FineSequence(std::string text, Vector3 flashPosition, float fine);

    std::vector<int> registeredZones;
    bool subscribed = false;
};

} // namespace sitework
