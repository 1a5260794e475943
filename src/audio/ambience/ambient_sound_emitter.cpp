// A placed sound of a streamed cell: a fading loop, or single sounds at random intervals, heard while the camera is
// near and the day phase fits.
#include "audio/ambience/ambient_sound_emitter.h"

#include "audio/core/audio_manager.h"
#include "engine_api/audio/audio_clip.h"
#include "engine_api/audio/audio_source.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/core/xor_shift_random.h"

namespace sitework {

namespace {
/// The emitters' own sequence: how long they wait never moves the seeded game, nor the traffic, whichever cells
/// happen to be streamed in.
struct EmitterSequence {
    XorShiftRandom random{0x3E17};
};
EngineStatic<EmitterSequence> sequence;

float RandomBetween(float low, float high) {
    return low + static_cast<float>(sequence->random.NextFraction()) * (high - low);
}

/// The camera hears an emitter a little inside its source's own maximum distance.
constexpr float kRangeShare = 0.8f;
constexpr float kSilent = 0.01f;
} // namespace

Ref<AmbientSoundEmitter> AmbientSoundEmitter::Create(Ref<Transform> parent) {
    GameObject& object = GameObject::Create("Ambient Emitter", parent);
    return &object.AddComponent<AmbientSoundEmitter>();
}

void AmbientSoundEmitter::Begin(const AmbientEmitterSettings& record) {
    ++useToken;
    settings = record;
    clip = nullptr;
    source = {};
    playing = false;
    inRange = false;
    if (const Ref<AudioManager> manager = AudioManager::Instance()) {
        manager->StartCoroutine(LoadClip(useToken));
    }
    GetTransform().SetPosition(settings.position);
    rangeSquared = kRangeShare * settings.maxDistance * settings.maxDistance;
    SubscribeUpdate(AudioManager::Instance());
    targetVolume = 0;
    countdown = RandomBetween(0, settings.minInterval);
}

Routine AmbientSoundEmitter::LoadClip(std::uint32_t token) {
    const Ref<AmbientSoundEmitter> self = this;
    const AssetRequest<AudioClip> request = Resources::LoadAsync<AudioClip>(settings.clipPath);
    co_await request;
    // Stopped, or started again for another cell, while the clip was on its way: it is no longer this use's clip.
    if (!self || token != useToken) {
        co_return;
    }
    clip = request.Result();
    if (!source) {
        co_return;
    }
    source->SetClip(clip);
    // A loop that began before its clip arrived plays on a silent source: it starts now.
    if (IsLoop() && playing && clip) {
        source->Play();
    }
}

void AmbientSoundEmitter::UpdateRange(const Vector3& camera) {
    inRange = (GetTransform().Position() - camera).SqrMagnitude() < rangeSquared;
}

void AmbientSoundEmitter::OnManagedUpdate() {
    Step(Time::DeltaTime(), AudioManager::CurrentDayPhase());
}

void AmbientSoundEmitter::Step(float deltaTime, int dayPhase) {
    const bool phaseFits = (settings.dayPhaseMask & dayPhase) != 0;
    countdown -= deltaTime;
    if (countdown <= 0 && inRange && phaseFits) {
        Play();
        // Re-armed when the sound ends.
        countdown = kWaiting;
    }
    if (!IsLoop()) {
        return;
    }
    const Ref<AudioManager> manager = AudioManager::Instance();
    const float emitterVolume = manager ? manager->emitterVolume : 1.0f;
    targetVolume = phaseFits ? settings.volume * emitterVolume : 0.0f;
    if (playing && source) {
        source->settings.volume = Mathf::Lerp(source->settings.volume, targetVolume, deltaTime * kLoopFade);
    }
    if (!inRange) {
        StopLoop();
    }
}

void AmbientSoundEmitter::Play() {
    const Ref<AudioManager> manager = AudioManager::Instance();
    if (!manager || !manager->IsReady()) {
        Rearm();
        return;
    }
    source = manager->GetPooledSource(manager->sourceParent, GetTransform().Position());
    playing = true;
    AudioSourceSettings& sound = source->settings;
    sound.outputGroup = AudioManager::GetMixerGroup(mixerGroup);
    sound.rolloffMode = static_cast<AudioRolloffMode>(settings.rolloffMode);
    if (sound.rolloffMode == AudioRolloffMode::Custom) {
        source->SetCustomRolloffCurve(AudioManager::GetRolloffCurve());
    }
    sound.maxDistance = settings.maxDistance;
    sound.loop = IsLoop();
    sound.spatialBlend = 1;
    source->SetClip(clip);
    sound.volume = settings.volume * manager->emitterVolume;
    if (settings.pitch > kMaxPitch) {
        Log::Error(*this, "the ambient sound '{}' has a pitch of {}", settings.clipPath, settings.pitch);
    }
    sound.pitch = settings.pitch;
    sound.dopplerLevel = 0;
    sound.reverbZoneMix = 1;
    source->Play();
    if (IsLoop()) {
        // It rises from silence in the frame update.
        sound.volume = 0;
        return;
    }
    const std::uint32_t token = useToken;
    manager->ReleaseWhenDone(source, Action(this, [this, token] { OnOneShotDone(token); }));
}

void AmbientSoundEmitter::OnOneShotDone(std::uint32_t token) {
    // A one-shot of a use that has stopped since: the source has gone back to the pool, and the emitter is another's.
    if (token != useToken) {
        return;
    }
    Rearm();
    source = {};
    playing = false;
}

void AmbientSoundEmitter::StopLoop() {
    if (const Ref<AudioManager> manager = AudioManager::Instance(); manager && source) {
        manager->ReleasePooledSource(source);
    }
    Rearm();
    source = {};
    playing = false;
}

void AmbientSoundEmitter::Rearm() {
    countdown = RandomBetween(settings.minInterval, settings.maxInterval);
}

void AmbientSoundEmitter::Stop() {
    UnsubscribeUpdate();
    ++useToken;
    const Ref<AudioManager> manager = AudioManager::Instance();
    if (IsLoop() && playing && source && manager) {
        // The manager runs the fade: the emitter's own updates have ended.
        manager->StartCoroutine(FadeOutAndDestroy(this, source));
        return;
    }
    // A one-shot still sounding is released by the manager when it ends.
    source = {};
    playing = false;
    if (manager) {
        manager->ReleaseEmitter(this);
    }
}

Routine AmbientSoundEmitter::FadeOutAndDestroy(Ref<AmbientSoundEmitter> emitter, Ref<AudioSource> source) {
    while (source && source->settings.volume > kSilent) {
        source->settings.volume = Mathf::Lerp(source->settings.volume, 0, Time::DeltaTime());
        co_await NextFrame();
    }
    if (const Ref<AudioManager> manager = AudioManager::Instance(); manager && source) {
        manager->ReleasePooledSource(source);
    }
    if (emitter) {
        emitter->source = {};
        emitter->playing = false;
        Destroy(Ref<Object>(&emitter->GetGameObject()));
    }
}

} // namespace sitework
