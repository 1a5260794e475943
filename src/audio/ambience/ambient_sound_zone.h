/// An area of the map, outlined by its corners, in which occasional sounds play round the machine in the player's
/// hands: at no fixed place, but at a random point some way off it. It registers with the audio manager, which ticks
/// it while the machine stands inside and tells it of every change of day phase.
#pragma once

#include "audio/core/i_ambient_sound_zone.h"
#include "engine_api/math/vector3.h"
#include "foundation/core/managed_behaviour.h"
#include "foundation/core/xor_shift_random.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace sitework {

class AudioClip;

class AmbientSoundZone final : public ManagedBehaviour, public IAmbientSoundZone {
public:
    enum class Mode : std::int32_t { Timed = 2, AtDayStart = 4 };

    static void DescribeFields(FieldTable<AmbientSoundZone>& fields);

    /// Copies the outline and registers with the audio manager.
    void Init() override;
    void Unregister();
    void OnDestroy() override { Unregister(); }

    bool Contains(const Vector3& position) const override;
    void Tick(float deltaTime) override;
    /// At the start of a day, a zone of that mode plays once when the machine is inside; answers whether it is.
    bool OnDayPhaseChanged(int phase);

    /// The machine's position and the chosen distance and bearing, for the point of the next sound.
    Vector3 PickPoint(const Vector3& machine);
    float GetCountdown() const { return countdown; }

    std::vector<std::shared_ptr<AudioClip>> clips;
    std::int32_t zoneMode = static_cast<std::int32_t>(Mode::Timed);
    std::int32_t playAtDayStart = 1;
    std::int32_t mixerGroupId = 4;
    std::int32_t rolloffMode = 1;
    float maxDistance = 200;
    float minInterval = 10;
    float maxInterval = 30;
    float minRadius = 10;
    float maxRadius = 50;
    float heightOffset = 5;
    std::int32_t dayPhaseMask = 3;
    std::vector<Vector3> polygonPoints;

private:
    static constexpr float kParked = std::numeric_limits<float>::max();

    void PlayAtRandomPoint(const Vector3& machine);
    void PlayClipAt(const std::shared_ptr<AudioClip>& clip, const Vector3& position);
    void Rearm();
    static std::optional<Vector3> MachinePosition();

    std::vector<Vector3> polygon;
    float countdown = 0;
    /// The zones' own sequence: where their sounds fall never moves the seeded game.
    static XorShiftRandom& Sequence();
};

} // namespace sitework
