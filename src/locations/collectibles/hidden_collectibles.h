/// The hidden collectibles of the construction site at run time: the places shown near the camera, the pool of their
/// objects, the reward of a find and the found flags in the save. The places and the models are the location
/// manager's content; this keeps what a game does with them.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace sitework {

struct CalendarTime;
class Collectible;
class DataFileSection;
class GameObject;
class LocationManager;

class HiddenCollectibles {
public:
    /// Places looked at each frame, and the squared distance (m²) within which a place ahead of the camera shows.
    static constexpr int kCollectibleChecksPerFrame = 10;
    static constexpr float kCollectibleShowDistanceSquared = 28900.0f;
    /// Paid for each place found.
    static constexpr std::int32_t kCollectibleReward = 1000;

    explicit HiddenCollectibles(LocationManager& manager) : manager(manager) {}

    void Prepare(const CalendarTime& today);
    const std::string& ChoosePrefab(int month, int day) const;
    void Update(const Vector3& camera, const Vector3& forward);
    void Collect(Collectible& collectible);
    void Release(Ref<Collectible> collectible);
    void DrawShown() const;
    const std::vector<Ref<Collectible>>& GetShown() const { return shownCollectibles; }
    void WriteSection(DataFileSection& section) const;
    void ReadSection();
    void ApplyCollectedFlags(const std::vector<bool>& stored);
    /// Every shown collectible back to the pool.
    void PutBackShown();
    /// A new game starts with the map closed.
    void ResetMapView() { mapViewShown = false; }

private:
    void PutBack(Collectible& collectible);
    void Show(const Vector3& position, int index);

    LocationManager& manager;
    std::size_t collectibleCursor = 0;
    Ref<GameObject> activeCollectiblePrefab;
    std::deque<Ref<Collectible>> collectiblePool;
    std::vector<Ref<Collectible>> shownCollectibles;
    bool mapViewShown = false;
};

} // namespace sitework
