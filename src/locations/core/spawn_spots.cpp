// The scene's spawn spots and the searches that sort them by distance and take the first clear one.
#include "locations/core/spawn_spots.h"

#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "engine_api/resources/field_table.h"
#include "foundation/math/flat_vector.h"
#include "foundation/physics/box_probe_queries.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "machines/core/i_location_cargo.h"
#include "machines/core/i_location_missions.h"
#include "machines/core/machine.h"

#include <cstddef>
#include <utility>

namespace sitework {
namespace {

/// Query flags of the spot searches: leave a footprint, and take traffic in the way out of the world.
constexpr int kSpotQuery = BoxProbeQueries::kFootprintFlag | BoxProbeQueries::kRemoveTrafficFlag;

} // namespace

void SpawnSpots::DescribeFields(FieldTable<SpawnSpots>& fields) {
    fields.Add("spots", &SpawnSpots::spots);
}

PoseValue SpawnSpots::FindCargoPose(const std::string& cargoName, float x, float z) {
    Vector3 size;
    Vector3 offset;
    const Ref<ILocationCargo> cargo = LocationManager::GetCargo();
    // Tested before the sort, so an unknown piece leaves the order of the spots as it was.
    if (!cargo || !cargo->GetFootprint(cargoName, size, offset)) {
        return Location::kNoPose;
    }
    SortByDistance(x, z);
    return Location::FirstClearPose(spots, kSpotQuery, size, offset);
}

// The reached stage itself counts as open: at stage 2, spots in areas 0 to 2 pass and one in area
// 3 is skipped.
bool SpawnSpots::IsOpen(const PoseValue& spot) const {
    return manager.GetStageIdAt(spot.position) <= SaveSlotManager::GetCurrentGameState().GetEvoStage();
}

PoseValue SpawnSpots::FindFreeNear(const Vector3& size, const Vector3& centre, float x, float z) {
    SortByDistance(x, z);
    // The predicate names the spots to pass over, hence the negation.
    return Location::FirstClearPose(spots, kSpotQuery, size, centre,
                                    [this](const PoseValue& spot) { return !IsOpen(spot); });
}

PoseValue SpawnSpots::FindMachinePose(Machine& machine, bool withCoupling, float x, float z) {
    Vector3 size;
    Vector3 centre;
    machine.GetLocalBounds(withCoupling, false, size, centre);
    const Ref<ILocationMissions> missions = LocationManager::GetMissions();
    // Null when no mission manager is registered; then the stage alone rules spots out.
    const Ref<Location> avoided = missions ? missions->GetMissionArea() : Ref<Location>();
    SortByDistance(x, z);
    return Location::FirstClearPose(
        spots, kSpotQuery, size, centre,
        [this, &avoided](const PoseValue& spot) {
            return !IsOpen(spot) || (avoided && avoided->ContainsPoint(spot.position));
        },
        &machine, withCoupling);
}

// Reorders the shared `spots` in place, so the order left by one search is where the next one
// starts. Squared distances rank the same as real ones and need no root.
void SpawnSpots::SortByDistance(float x, float z) {
    spotDistances.resize(spots.size());
    for (std::size_t i = 0; i < spots.size(); ++i) {
        spotDistances[i] = FlatVector::SqrDistanceXZ(spots[i].position, {x, 0, z});
    }
    // The spots and their keys sort together, so an index permutation would cost a second array.
    const auto sort = [this](auto& self, std::ptrdiff_t lo, std::ptrdiff_t hi) -> void {
        if (lo >= hi) {
            return;
        }
        std::ptrdiff_t i = lo;
        std::ptrdiff_t j = hi;
        const float pivot = spotDistances[static_cast<std::size_t>((lo + hi) / 2)];
        while (i <= j) {
            // Both scans compare strictly, so they stop at a key equal to the pivot and stay
            // inside the range.
            while (spotDistances[static_cast<std::size_t>(i)] < pivot) {
                ++i;
            }
            while (pivot < spotDistances[static_cast<std::size_t>(j)]) {
                --j;
            }
            if (i <= j) {
                std::swap(spotDistances[static_cast<std::size_t>(i)], spotDistances[static_cast<std::size_t>(j)]);
                std::swap(spots[static_cast<std::size_t>(i)], spots[static_cast<std::size_t>(j)]);
                ++i;
                // The index can reach -1, as with keys 1, 2, which is why the indices are signed.
                --j;
            }
        }
        self(self, lo, j);
        self(self, i, hi);
    };
    // With no spots the upper bound is -1 and the sort returns at once.
    sort(sort, 0, static_cast<std::ptrdiff_t>(spots.size()) - 1);
}

} // namespace sitework
