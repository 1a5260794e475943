// Recycles audio sources, so that in steady play no object is made or destroyed for a sound.
#include "audio/core/audio_source_pool.h"

#include "audio/ambience/ambient_sound_emitter.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/system/log.h"

namespace sitework {

// Takes the most recently released source first. The caller gets it active and placed but not
// playing, and still has to set its clip and settings.
Ref<AudioSource> AudioSourcePool::GetSource(Ref<Transform> parent, const Vector3& position) {
    Ref<AudioSource> source;
    if (!freeSources.empty()) {
        source = freeSources.back();
        freeSources.pop_back();
    }
    // True for an empty list and also for a popped entry whose object is gone; either way a new
    // source is made.
    if (!source) {
        source = CreateSource();
    }
    source->GetGameObject().SetActive(true);

    Transform& transform = source->GetTransform();
    transform.SetParent(parent ? parent : sourceParent, false);
    // Exactly zero means "on the parent", so a sound meant for the world's origin lands at the
    // parent's position instead.
    if (position == Vector3::Zero()) {
        transform.SetLocalPosition(Vector3::Zero());
    } else {
        // Set after the parenting, which keeps local values and would otherwise shift the world
        // position.
        transform.SetPosition(position);
    }
    return source;
}

Ref<AudioSource> AudioSourcePool::CreateSource() const {
    const Ref<AudioSource> source = Instantiate(sourceTemplate);
    source->settings.volume = 0;
    return source;
}

void AudioSourcePool::ReleaseSource(Ref<AudioSource> source) {
    if (!source) {
        return;
    }
    source->Stop();
    source->SetClip(nullptr);

    Transform& transform = source->GetTransform();
    transform.SetParent(sourceParent, false);
    transform.SetLocalPosition(Vector3::Zero());
    // Parenting keeps the local scale, so one left by the last borrower would pass to the next.
    transform.SetLocalScale(Vector3::One());

    if (sourceTemplate->settings.pitch > AudioSourceSettings::kHighestPitch) {
        Log::Error(*sourceTemplate, "The template of the sound sources has a pitch above {}.",
                   AudioSourceSettings::kHighestPitch);
    }
    // Replaces every setting, so the group and loop overrides must follow it.
    source->settings = sourceTemplate->settings;
    source->settings.outputGroup = releasedGroup;
    source->settings.loop = false;
    source->GetGameObject().SetActive(false);
    // Duplicates are not checked: release once per borrow, or two borrowers would get the same
    // source.
    freeSources.push_back(source);
}

Ref<AmbientSoundEmitter> AudioSourcePool::GetEmitter(const AmbientEmitterSettings& settings) {
    Ref<AmbientSoundEmitter> emitter;
    // Drops entries whose object is gone: with one live emitter below two gone ones, the third pop
    // finds it.
    while (!emitter && !freeEmitters.empty()) {
        emitter = freeEmitters.back();
        freeEmitters.pop_back();
    }
    if (emitter) {
        emitter->GetGameObject().SetActive(true);
    } else {
        emitter = AmbientSoundEmitter::Create(sourceParent);
    }
    emitter->Begin(settings);
    return emitter;
}

void AudioSourcePool::ReleaseEmitter(Ref<AmbientSoundEmitter> emitter) {
    if (!emitter) {
        Log::Error("a sound emitter that is gone was handed back to the pool");
        return;
    }
    emitter->GetGameObject().SetActive(false);
    freeEmitters.push_back(emitter);
}

} // namespace sitework
