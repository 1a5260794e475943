// Plays a clip from its object's position.
#include "engine_api/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine_api/math/mathf.h"
#include "engine_api/resources/field_table.h"

#include <algorithm>
#include <utility>

namespace sitework {

using engine::AudioSystem;

// Keeps the play state of one source and asks AudioSystem to start or stop the sounds that belong
// to it. AudioSystem writes `playing`, `position` and `oneShotCount` back as sounds advance and
// end, so a change to these fields here has to match what it holds. Starting needs an active,
// enabled component, while stopping works at any time.
void AudioSourceSettings::DescribeFields(FieldTable<AudioSourceSettings>& fields) {
    fields.Add("outputGroup", &AudioSourceSettings::outputGroup);
    fields.Add("volume", &AudioSourceSettings::volume);
    fields.Add("pitch", &AudioSourceSettings::pitch);
    fields.Add("loop", &AudioSourceSettings::loop);
    fields.Add("priority", &AudioSourceSettings::priority);
    fields.Add("spatialBlend", &AudioSourceSettings::spatialBlend);
    fields.Add("stereoPan", &AudioSourceSettings::stereoPan);
    fields.Add("spread", &AudioSourceSettings::spread);
    fields.Add("dopplerLevel", &AudioSourceSettings::dopplerLevel);
    fields.Add("reverbZoneMix", &AudioSourceSettings::reverbZoneMix);
    fields.Add("rolloffMode", &AudioSourceSettings::rolloffMode);
    fields.Add("minDistance", &AudioSourceSettings::minDistance);
    fields.Add("maxDistance", &AudioSourceSettings::maxDistance);
}

void AudioSource::DescribeFields(FieldTable<AudioSource>& fields) {
    fields.Add("clip", &AudioSource::clip);
    fields.Add("playOnAwake", &AudioSource::playOnAwake);
    fields.Add("customRolloff", &AudioSource::customRolloff);
    fields.Flatten(&AudioSource::settings);
}

void AudioSource::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> value) {
    // Setting the clip it already has lets it play on. Another clip, or null, stops the old one
    // and does not start by itself.
    if (value != clip) {
        StopClip();
        clip = std::move(value);
    }
}

void AudioSource::Play() {
    // A playing source starts over from 0, because StopClip clears the position; a stopped one
    // starts wherever SetTimeSamples left it.
    if (playing) {
        StopClip();
    }
    if (clip && IsActiveAndEnabled()) {
        playing = true;
        AudioSystem::Get().StartClip(*this);
    }
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (oneShot && IsActiveAndEnabled()) {
        ++oneShotCount;
        AudioSystem::Get().StartOneShot(*this, std::move(oneShot), volumeScale);
    }
}

void AudioSource::Stop() {
    StopClip();
    // Stopped one-shots never reach AudioSystem::End, which counts down the others, so the count
    // is cleared here.
    if (std::exchange(oneShotCount, 0) > 0) {
        AudioSystem::Get().StopOneShots(*this);
    }
}

void AudioSource::StopClip() {
    if (std::exchange(playing, false)) {
        AudioSystem::Get().StopClip(*this);
    }
    // Runs even when nothing played, so a start position chosen beforehand is dropped too.
    position = 0;
}

float AudioSource::PlayTime() const {
    return clip ? static_cast<float>(position / clip->Frequency()) : 0.0f;
}

void AudioSource::SetPlayTime(float seconds) {
    SetTimeSamples(clip ? Mathf::RoundToInt(seconds * static_cast<float>(clip->Frequency())) : 0);
}

void AudioSource::SetTimeSamples(int sample) {
    // In a clip of 1000 samples, 1500 becomes 999, since a position equal to the length counts as
    // ended.
    position = clip ? std::clamp(sample, 0, clip->Samples() - 1) : 0;
    if (playing) {
        // The system's sound has its own copy of the position, so it is replaced by one that
        // starts from the new value. The source's own StopClip would set that value back to 0.
        AudioSystem::Get().StopClip(*this);
        AudioSystem::Get().StartClip(*this);
    }
}

SITEWORK_COMPONENT(AudioSource);

} // namespace sitework
