// The knocks of a cargo piece: a soft, medium or hard clip, louder and lower the harder the piece hits something, and a
// short sound when the piece is set down.
#include "audio/world/impact_sound.h"

#include "audio/core/audio_manager.h"
#include "engine_api/audio/audio_source.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "foundation/core/xor_shift_random.h"

#include <stdexcept>

namespace sitework {

namespace {

/// The random part of the pitch counts in steps of this.
constexpr float kPitchSteps = 200.0f;

/// One generator for every piece, seeded from the clock when first used.
XorShiftRandom& SharedRandom() {
    static XorShiftRandom random;
    return random;
}

} // namespace

void ImpactSound::DescribeFields(FieldTable<ImpactSound>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("soundSetId", &ImpactSound::soundSetId);
    fields.Add("softClip", &ImpactSound::softClip);
    fields.Add("mediumClip", &ImpactSound::mediumClip);
    fields.Add("hardClip", &ImpactSound::hardClip);
    fields.Add("oneShotClip", &ImpactSound::oneShotClip);
    fields.Add("pitchSpread", &ImpactSound::pitchSpread);
}
SITEWORK_COMPONENT(ImpactSound);

void ImpactSound::SetSoundSet(std::int32_t id) {
    soundSetId = id;
    if (const Ref<AudioManager> audio = AudioManager::Instance()) {
        audio->GetSoundSetClips(id, softClip, mediumClip, hardClip, oneShotClip);
    }
}

Ref<AudioSource> ImpactSound::CreateSource(std::shared_ptr<AudioClip> clip) {
    const Ref<AudioManager> audio = AudioManager::Instance();
    if (!audio || !audio->IsReady()) {
        return {};
    }
    const Ref<AudioSource> source = audio->GetPooledSource({}, GetTransform().Position());
    source->settings.outputGroup = AudioManager::GetMixerGroup(AudioMixerGroupId::World);
    source->settings.rolloffMode = AudioRolloffMode::Custom;
    source->SetCustomRolloffCurve(AudioManager::GetRolloffCurve());
    source->settings.minDistance = kMinDistance;
    source->settings.maxDistance = kMaxDistance;
    source->settings.loop = false;
    source->settings.reverbZoneMix = 1.0f;
    source->SetClip(std::move(clip));
    return source;
}

void ImpactSound::PlayOneShot() {
    const Ref<AudioSource> source = CreateSource(oneShotClip);
    if (!source) {
        return;
    }
    source->settings.volume = 1.0f;
    source->settings.pitch = 1.0f;
    source->Play();
    AudioManager::Instance()->ReleaseWhenDone(source);
    lastSource = source;
}

std::optional<ImpactSound::Hit> ImpactSound::ChooseHit(float speed, std::int32_t randomStep) const {
    if (!(speed > kMinImpactSpeed)) {
        return std::nullopt;
    }
    const float share = Mathf::InverseLerp(kMinImpactSpeed, kFullImpactSpeed, speed);
    Hit hit;
    hit.clip = share < kSoftBelow ? softClip : share > kHardAbove ? hardClip : mediumClip;
    hit.volume = Mathf::Lerp(kQuietestVolume, kLoudestVolume, share);
    // Harder hits sound lower; the random part only ever lowers the pitch, by up to the spread.
    hit.pitch =
        Mathf::Lerp(kLightPitch, kHardPitch, share) + static_cast<float>(randomStep) / kPitchSteps - pitchSpread;
    return hit;
}

void ImpactSound::HandleEnter(const Collision& collision) {
    const std::int32_t steps = static_cast<std::int32_t>(pitchSpread * kPitchSteps);
    const std::int32_t randomStep = steps > 0 ? SharedRandom().NextBelow(steps) : 0;
    const std::optional<Hit> hit = ChooseHit(collision.relativeVelocity.Magnitude(), randomStep);
    if (!hit) {
        return;
    }
    // A band without a clip still borrows a source: it plays nothing and goes back when the release looks at it.
    const Ref<AudioSource> source = CreateSource(hit->clip);
    if (!source) {
        return;
    }
    source->settings.volume = hit->volume;
    // A pitch above the fastest that a source plays is surely a fault of the settings; it is played all the same.
    if (hit->pitch > AudioSourceSettings::kHighestPitch) {
        Log::Error(*this, "the impact sound of {} has the pitch {}", GetGameObject().Name(), hit->pitch);
    }
    source->settings.pitch = hit->pitch;
    source->Play();
    AudioManager::Instance()->ReleaseWhenDone(source);
    lastSource = source;
}

void ImpactSound::HandleStay(const Collision& /*collision*/) {
    throw std::logic_error("an impact sound hears only the start of a collision");
}

void ImpactSound::HandleExit(const Collision& /*collision*/) {
    throw std::logic_error("an impact sound hears only the start of a collision");
}

} // namespace sitework
