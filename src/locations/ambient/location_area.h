/// The town's people about one part of the world: a pool of pedestrians put on the walk areas below this object near
/// the machine in the player's hands, where the camera does not see them appear; kept apart, out of the machines' way
/// and out of the places closed to them, shown only while the camera can see them, and given back to the pool when
/// they leave by an exit or fall out of range or out of sight.
#pragma once

#include "engine_api/math/bounds.h"
#include "engine_api/math/vector3.h"
#include "foundation/core/managed_behaviour.h"
#include "locations/job_sites/i_site_exclusions.h"

#include <cstdint>
#include <vector>

namespace sitework {

class AmbientCharacter;
class WalkArea;

class LocationArea : public ManagedBehaviour, public ISiteExclusions {
public:
    std::vector<Ref<AmbientCharacter>> prefabs;
    /// People topped up to at once, and no spawning at or above the maximum.
    std::int32_t targetCount = 6;
    std::int32_t maxCount = 10;
    /// One more every this many seconds while below the maximum.
    float spawnInterval = 4;
    /// Walk areas whose middle lies within this (m) of the machine are alive; machines within it are in the way.
    float activeRadius = 180;
    /// No one appears closer to the camera than this (m), nor where it looks within the view test's distance.
    float minSpawnDistance = 30;
    float viewTestDistance = 80;
    /// People within this (m) of the camera are heard.
    float nearRange = 30;

    void Init() override;
    const Ref<WalkArea> GetWalkArea(std::int32_t index) const;
    std::int32_t WalkAreaCount() const { return static_cast<std::int32_t>(walkAreas.size()); }
    const std::vector<Ref<AmbientCharacter>>& GetCharacters() const { return characters; }
    std::size_t PooledCount() const { return pool.size(); }
    /// Into the pool; a character that is not out is left alone.
    void ReleaseCharacter(AmbientCharacter& character);
    void ReleaseAll();
    /// Hands everyone on the walk area back to the place they belong to, the last to come first.
    static void ReleaseSubArea(WalkArea& subArea);
    /// A place closed to people (a site at work): everyone inside it goes at once.
    void AddExclusion(const Bounds& bounds);
    void RemoveExclusion(const Bounds& bounds);
    /// The job sites' objects, whatever their stage area: this crowd is the town's one.
    void AddExclusion(std::int32_t areaId, const Bounds& bounds) override;
    void RemoveExclusion(std::int32_t areaId, const Bounds& bounds) override;
    /// Whether someone may stand at `point`: not inside a machine other than the one in the player's hands.
    bool IsPointBlocked(const Vector3& point) const;
    /// Puts up to `count` people on the road; how many came.
    int Spawn(int count);
    /// One frame of the people's life.
    void Tick(float dt);
    /// Those within `nearRange` of the camera, as the last frame counted them.
    int GetNearCharacterCount() const { return nearCount; }

    static void DescribeFields(FieldTable<LocationArea>& fields);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateBlockers(const Vector3& focus);
    void Separate(WalkArea& walkArea);
    void KeepClear(WalkArea& walkArea, const std::vector<Bounds>& obstacles);
    Ref<AmbientCharacter> TakeCharacter();
    bool SightlessPoint(const Vector3& point) const;

    std::vector<Ref<WalkArea>> walkAreas;
    std::vector<Ref<AmbientCharacter>> characters;
    std::vector<Ref<AmbientCharacter>> pool;
    std::vector<Bounds> blockers;
    std::vector<Bounds> exclusions;
    Bounds controlledBounds;
    bool hasControlled = false;
    float spawnTimer = 0;
    std::size_t occlusionCursor = 0;
    std::int32_t nextId = 0;
    int nearCount = 0;
    bool initialised = false;
};

} // namespace sitework
