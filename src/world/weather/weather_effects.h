/// The weather's particles about the player: two area effects whose strength comes from zones of the map (each
/// weighs in while the machine in the player's hands stands in it) and which drift with the wind, and the rain in
/// front of the camera. The environment sets it up with its zones and steps it while in game. The same object
/// carries the two rockets of the celebrations' fireworks.
#pragma once

#include "engine_api/objects/ref.h"
#include "foundation/core/managed_behaviour.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace sitework {

class AreaInfluence;
class GameObject;
class ParticleSystem;
class Transform;
class WindSystem;

class WeatherEffects final : public ManagedBehaviour {
public:
    /// The zones that feed one area effect, with the weight that each gave when it was last asked.
    struct ZoneGroup {
        std::vector<Ref<AreaInfluence>> zones;
        std::vector<float> weights;
        std::int32_t cursor = 0;
    };

    static void DescribeFields(FieldTable<WeatherEffects>& fields);

    /// Sorts the zones into their groups by their area kind (0 or 1; a zone of another kind is logged and left
    /// out) and switches the three effects off.
    void Init(std::span<const Ref<AreaInfluence>> zones);
    using ManagedBehaviour::Init;
    /// One frame: asks one zone of each group, moves the effects to the player and sets their rates.
    void Step(const WindSystem& wind, float rain);

    /// Plays the system above the threshold, and stops it, then switches it off, at or below it.
    static void SetParticleRate(ParticleSystem& system, float rate, float threshold);
    static float SumWeights(std::span<const float> weights);

    const ZoneGroup& GetZoneGroup(int index) const { return zoneGroups.at(static_cast<std::size_t>(index)); }
    const Ref<GameObject>& GetRocketPrefab() const { return rocketPrefab; }
    const Ref<GameObject>& GetBigRocketPrefab() const { return bigRocketPrefab; }

    Ref<Transform> anchor;
    Ref<ParticleSystem> effectA; ///< Dust blown over the dry ground of group 0's zones.
    Ref<ParticleSystem> effectB; ///< Leaves blown about in group 1's zones.
    Ref<ParticleSystem> effectC; ///< The rain in front of the camera.
    float rateAMin = 0;
    float rateAMax = 5;
    float windFactorA = 0.5f;
    float rateBMin = 0;
    float rateBMax = 5;
    float windFactorB = 0.5f;
    Ref<GameObject> rocketPrefab;
    Ref<GameObject> bigRocketPrefab;

private:
    std::array<ZoneGroup, 2> zoneGroups;
};

} // namespace sitework
