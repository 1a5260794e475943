/// The hidden collectibles of the construction site at run time: a hat standing at every place not yet found, those
/// near the camera shown, the pool of their objects, the reward of a find and the found flags in the save. The places
/// and the models are the location manager's content; this keeps what a game does with them.
///
/// Each hat's tap sphere stands in the physics world from the first frame of play until its place is found, whatever
/// the camera does: the camera shows and hides only what is drawn and what a tap may pick, so that where the player
/// looks never changes how the machines move.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/delegate.h"
#include "engine_api/objects/ref.h"
#include "engine_api/system/engine_static.h"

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
    /// Asks the game for an autosave after a find, so that the find and its reward are kept together; set by the
    /// game while it runs.
    static EngineStatic<Action> autoSaveRequest;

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
    /// Every standing collectible back to the pool; the next frame stands them again.
    void PutBackShown();
    /// A new game starts with the map closed.
    void ResetMapView() { mapViewShown = false; }

private:
    void PutBack(Collectible& collectible);
    /// A hat at every place not found and none at a found one.
    void StandAtPlaces();
    void Stand(std::size_t index);
    void Show(std::size_t index);
    void Hide(Collectible& collectible);

    LocationManager& manager;
    std::size_t collectibleCursor = 0;
    Ref<GameObject> activeCollectiblePrefab;
    std::deque<Ref<Collectible>> collectiblePool;
    std::vector<Ref<Collectible>> shownCollectibles;
    /// The hat standing at each place, by its index; none at a found place.
    std::vector<Ref<Collectible>> standing;
    bool laidOut = false;
    bool mapViewShown = false;
};

} // namespace sitework
