/// The knocks of a cargo piece: a soft, medium or hard clip, louder and lower the harder the piece hits something,
/// and a short sound when the piece is set down. It hears collisions only while the piece is a free body.
#pragma once

#include "engine_api/audio/audio_clip.h"
#include "foundation/core/managed_behaviour.h"
#include "foundation/physics/kind_handler.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace sitework {

class AudioSource;

class ImpactSound final : public ManagedBehaviour, public ICollisionKindOwner {
public:
    /// Metres per second of relative speed: at or below the first nothing is heard, from the second on a hit is
    /// as loud as it gets.
    static constexpr float kMinImpactSpeed = 0.5f;
    static constexpr float kFullImpactSpeed = 10.0f;
    /// Below the first share of the speed band a hit is soft, above the second hard.
    static constexpr float kSoftBelow = 0.33f;
    static constexpr float kHardAbove = 0.66f;
    static constexpr float kQuietestVolume = 0.1f;
    static constexpr float kLoudestVolume = 0.85f;
    /// The pitch of the lightest hit and of the hardest.
    static constexpr float kLightPitch = 1.1f;
    static constexpr float kHardPitch = 0.7f;
    /// Metres: full loudness within the first, silence beyond the second.
    static constexpr float kMinDistance = 3.0f;
    static constexpr float kMaxDistance = 200.0f;

    std::int32_t soundSetId = 0;
    std::shared_ptr<AudioClip> softClip;
    std::shared_ptr<AudioClip> mediumClip;
    std::shared_ptr<AudioClip> hardClip;
    std::shared_ptr<AudioClip> oneShotClip;
    /// The widest random lowering of a hit's pitch.
    float pitchSpread = 0.15f;

    static void DescribeFields(FieldTable<ImpactSound>& fields);

    /// Takes the four clips of the audio manager's set with this id; an unknown id keeps the clips there are.
    void SetSoundSet(std::int32_t id);
    /// The set-down sound, flat volume and pitch.
    void PlayOneShot();

    /// The sound a hit at this relative speed makes; none at or below the quietest speed.
    struct Hit {
        std::shared_ptr<AudioClip> clip;
        float volume = 0;
        float pitch = 1;
    };
    /// `randomStep` is the random part: 0 up to the spread times 200, without it.
    std::optional<Hit> ChooseHit(float speed, std::int32_t randomStep) const;
    /// The source of the last sound started; for the tests and the debug view.
    const Ref<AudioSource>& LastSource() const { return lastSource; }

    // ICollisionKindOwner: hits only.
    int GetKind() const override { return kPhysicsEnter; }
    Ref<CollisionKindHandler> GetKindHandler() const override { return kindHandler; }
    void SetKindHandler(Ref<CollisionKindHandler> handler) override { kindHandler = handler; }
    GameObject& GetEventSource() override { return GetGameObject(); }
    void HandleEnter(const Collision& collision) override;
    /// Never asked for by this kind.
    void HandleStay(const Collision& collision) override;
    void HandleExit(const Collision& collision) override;

private:
    Ref<AudioSource> CreateSource(std::shared_ptr<AudioClip> clip);

    Ref<CollisionKindHandler> kindHandler;
    Ref<AudioSource> lastSource;
};

} // namespace sitework
