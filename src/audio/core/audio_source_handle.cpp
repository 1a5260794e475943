// A continuous sound set up on a prefab as an ordinary source, that borrows a pooled source only while it is kept
// audible.
#include "audio/core/audio_source_handle.h"

#include "audio/core/audio_manager.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/time/time.h"
#include "foundation/core/xor_shift_random.h"

namespace sitework {
namespace {

// Below this a sound counts as silent and is left to time out.
constexpr float kAudibleVolume = 0.01f;
constexpr float kLowestHeldPitch = 0.1f;
constexpr float kLowestPitch = 0.01f;

/// One generator for all handles, seeded from the clock when first used.
EngineStatic<XorShiftRandom> startPositions;

int RandomStartSample(const AudioClip& clip) {
    // Anywhere from the first sample to the one before the last.
    return clip.Samples() < 2 ? 0 : startPositions->NextRange(0, clip.Samples() - 1);
}

} // namespace

void AudioSourceHandle::Init() {
    if (const Ref<AudioSource> templateSource = GetComponent<AudioSource>()) {
        if (!clip) {
            clip = templateSource->Clip();
        }
        settings = templateSource->settings;
        DestroyImmediate(templateSource);
    }
    source = {};
    isHeld = false;
    ManagedBehaviour::Init();
}

void AudioSourceHandle::SetClip(std::shared_ptr<AudioClip> value) {
    if (value == clip) {
        return;
    }
    clip = std::move(value);
    if (isHeld && source) {
        source->SetClip(clip);
        JumpToRandomSample();
        // A new clip stops the source; the next `Refresh` starts it again.
    }
}

void AudioSourceHandle::SetVolume(float volume) {
    settings.volume = volume;
    if (isHeld && source) {
        source->settings.volume = volume;
    }
}

void AudioSourceHandle::SetPitch(float pitch) {
    settings.pitch = pitch;
    if (isHeld && source) {
        if (pitch > AudioSourceSettings::kHighestPitch || pitch < kLowestHeldPitch) {
            Log::Error(*this, "a held sound got the pitch {}, outside {} to {}", pitch, kLowestHeldPitch,
                       AudioSourceSettings::kHighestPitch);
        }
        source->settings.pitch = pitch;
    }
}

void AudioSourceHandle::SetDoppler(float level) {
    settings.dopplerLevel = level;
    if (source) {
        source->settings.dopplerLevel = level;
    }
}

void AudioSourceHandle::SetLoop(bool loop) {
    settings.loop = loop;
    if (source) {
        source->settings.loop = loop;
    }
}

void AudioSourceHandle::Refresh() {
    if (settings.volume <= kAudibleVolume) {
        return;
    }
    lastUseTime = Time::Now();
    if (isHeld && source) {
        if (!source->IsPlaying()) {
            source->Play();
        }
        return;
    }
    if (!clip) {
        return;
    }
    const Ref<AudioManager> manager = AudioManager::Instance();
    if (!manager || !manager->IsReady()) {
        return;
    }
    CreateSource();
    JumpToRandomSample();
    source->Play();
    SubscribeUpdate(manager);
}

void AudioSourceHandle::CreateSource() {
    source = AudioManager::Instance()->GetPooledSource(GetTransform(), Vector3::Zero());
    source->SetClip(clip);
    if (settings.pitch > AudioSourceSettings::kHighestPitch || settings.pitch < kLowestPitch) {
        Log::Error(*this, "a sound starts with the pitch {}, outside {} to {}", settings.pitch, kLowestPitch,
                   AudioSourceSettings::kHighestPitch);
    }
    const AudioSourceSettings pooled = source->settings;
    source->settings = settings;
    // What the template of this handle does not set stays as the pool gave it.
    source->settings.priority = pooled.priority;
    source->settings.stereoPan = pooled.stereoPan;
    source->settings.spread = pooled.spread;
    if (settings.rolloffMode == AudioRolloffMode::Custom) {
        source->SetCustomRolloffCurve(AudioManager::GetRolloffCurve());
    }
    isHeld = true;
}

void AudioSourceHandle::JumpToRandomSample() {
    if (source && clip) {
        source->SetTimeSamples(RandomStartSample(*clip));
    }
}

void AudioSourceHandle::OnManagedUpdate() {
    if (source && Time::Now() > lastUseTime + holdTime) {
        Release();
        UnsubscribeUpdate();
    }
    ManagedBehaviour::OnManagedUpdate();
}

void AudioSourceHandle::Release() {
    if (!isHeld) {
        return;
    }
    if (const Ref<AudioManager> manager = AudioManager::Instance(); manager && manager->IsReady()) {
        manager->ReleasePooledSource(source);
    }
    source = {};
    isHeld = false;
}

void AudioSourceHandle::DescribeFields(FieldTable<AudioSourceHandle>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("clip", &AudioSourceHandle::clip);
    fields.Add("holdTime", &AudioSourceHandle::holdTime);
}

SITEWORK_COMPONENT(AudioSourceHandle);

} // namespace sitework
