// The sound of a machine function that runs for a while: an optional start clip, then a loop whose volume and pitch
// follow the input, and, once the input has been gone for the hold time, an optional stop clip, with optional fades.
#include "audio/machine/machine_loop_sound.h"

#include "audio/core/audio_manager.h"
#include "engine_api/audio/audio_source.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"

namespace sitework {
namespace {

constexpr float kDopplerLevel = 0.3f;
// The start clip hands over to the loop this close to its end, so that no gap is heard.
constexpr float kStartHandOver = 0.95f;
// Serves only as a limit for the error message in `ApplyValue`; a lower pitch is still applied.
constexpr float kLowestPitch = 0.1f;

} // namespace

// The first set with a matching id wins. Without a match the getters below return no clip, and the
// states then act as for a function that lacks that clip. The channel is a byte, so ids outside 0
// to 255 are not found.
const LoopSoundSet* MachineLoopSound::FindSet() const {
    if (!useSoundSets) {
        return nullptr;
    }
    for (const LoopSoundSet& set : loopSoundSets) {
        if (set.id == soundSetId) {
            return &set;
        }
    }
    return nullptr;
}

std::shared_ptr<AudioClip> MachineLoopSound::GetSetStartClip() const {
    const LoopSoundSet* set = FindSet();
    return set ? set->startClip : nullptr;
}

std::shared_ptr<AudioClip> MachineLoopSound::GetSetLoopClip() const {
    const LoopSoundSet* set = FindSet();
    return set ? set->loopClip : nullptr;
}

std::shared_ptr<AudioClip> MachineLoopSound::GetSetStopClip() const {
    const LoopSoundSet* set = FindSet();
    return set ? set->stopClip : nullptr;
}

void MachineLoopSound::SetInput(std::uint8_t channel, float value) {
    if (!AudioManager::Instance()) {
        return; // a scene without the audio manager has no sources to play from: the sound stays silent
    }
    lastInputTime = Time::Now();
    // Has to be stored before `SetState`, because entering Starting already looks up clips by it.
    // A channel that changes while the sound runs restarts nothing: the current clip plays on, and
    // the next lookup, such as that of the stop clip, uses the new set.
    soundSetId = channel;
    // A function that resumes while its sound dies away starts over.
    if (state == LoopSoundState::Off || state == LoopSoundState::FadingOut || state == LoopSoundState::Stopping) {
        SetState(LoopSoundState::Starting);
    }
    SoundInputAggregator::SetInput(channel, value);
}

void MachineLoopSound::Trigger(float value) {
    if (!AudioManager::Instance()) {
        return;
    }
    SoundInputAggregator::Trigger(value);
    // `SetState` ignores the state it is already in, so the way through Off is what restarts a
    // sound that is still Starting. With sound sets, the channel of the last `SetInput` decides,
    // or 0 before the first.
    SetState(LoopSoundState::Off);
    SetState(LoopSoundState::Starting);
}

void MachineLoopSound::SetPosition(float x, float y, float z) {
    // A position that arrives while there is no source is dropped, not kept for the next one.
    if (followPosition && source) {
        source->GetTransform().SetPosition(Vector3{x, y, z});
    }
}

void MachineLoopSound::OnMachineStateChanged(int oldState, int newState) {
    SoundInputAggregator::OnMachineStateChanged(oldState, newState);
    // Every bit of the new state must be in the mask. With mask 6, state 2 passes, while state 3
    // leaves 2 and switches the sound off at once, without stop clip or fade.
    if ((newState & stateMask) != newState) {
        SetState(LoopSoundState::Off);
    }
}

void MachineLoopSound::Release() {
    ReleaseSource(source);
}

float MachineLoopSound::GetVolume() const {
    return source ? source->settings.volume : 0;
}

float MachineLoopSound::GetPitch() const {
    return source ? source->settings.pitch : 0;
}

// Sets the doppler level anew for each clip; the loop flag and `Play` are left to the caller.
void MachineLoopSound::CreateLoopSource(std::shared_ptr<AudioClip> clip) {
    CreateSource(source, std::move(clip));
    source->settings.dopplerLevel = useDoppler ? kDopplerLevel : 0;
}

void MachineLoopSound::SetState(LoopSoundState next) {
    if (next != state) {
        EnterState(next);
    }
}

void MachineLoopSound::EnterState(LoopSoundState next) {
    // Set before the switch, because a branch may call `SetState` again and that compares with the
    // new state. One call can run through several states: with no clips and no fades, Starting
    // leads to Looping, Stopping and Off before it returns.
    state = next;
    switch (next) {
    case LoopSoundState::Off:
        Release();
        triggered = false;
        break;
    case LoopSoundState::Starting:
        if (std::shared_ptr<AudioClip> clip = StartClip()) {
            CreateLoopSource(std::move(clip));
            source->settings.loop = false;
            source->Play();
        } else {
            // Only a function without a start clip gets here and can fade in; after a start clip
            // `StepState` goes straight to Looping.
            SetState(useFades ? LoopSoundState::FadingIn : LoopSoundState::Looping);
        }
        break;
    case LoopSoundState::FadingIn: {
        // The loop that is already playing goes on as it is.
        if (source && source->Clip() == loopClip && source->Clip() == GetSetLoopClip()) {
            break;
        }
        if (std::shared_ptr<AudioClip> clip = LoopClip()) {
            CreateLoopSource(std::move(clip));
            source->settings.loop = loopLoopClip;
            source->Play();
        } else {
            SetState(LoopSoundState::Stopping);
        }
        break;
    }
    case LoopSoundState::Looping:
        if (std::shared_ptr<AudioClip> clip = LoopClip()) {
            CreateLoopSource(std::move(clip));
            // With the flag off the clip plays once, and `StepState` then finds the source silent
            // and moves on to Stopping.
            source->settings.loop = loopLoopClip;
            fadeLevel = 1;
            // A loop begun in FadingIn that is still playing is not started a second time.
            if (!source->IsPlaying()) {
                source->Play();
            }
        } else {
            SetState(LoopSoundState::Stopping);
        }
        break;
    // Nothing to set up: `StepState` lowers the level from wherever it stands, so a fade-in broken
    // off at 0.4 needs only 0.4 of the fade time to die away.
    case LoopSoundState::FadingOut: break;
    case LoopSoundState::Stopping:
        if (std::shared_ptr<AudioClip> clip = StopClip()) {
            CreateLoopSource(std::move(clip));
            source->settings.loop = false;
            source->Play();
            // With fades the stop clip plays under the fade-out and ends with it, since Off
            // releases the source.
            if (useFades) {
                SetState(LoopSoundState::FadingOut);
            }
        } else {
            SetState(useFades ? LoopSoundState::FadingOut : LoopSoundState::Off);
        }
        break;
    }
}

void MachineLoopSound::StepState() {
    const float now = Time::Now();
    const float dt = Time::FixedDeltaTime();
    const bool sounding =
        state == LoopSoundState::Starting || state == LoopSoundState::FadingIn || state == LoopSoundState::Looping;
    // Limited to the sounding states so that a sound already on its way out is not sent to
    // Stopping again. `triggered` keeps a sound going without input until Off clears it.
    if (!triggered && !hasInput && sounding && now > lastInputTime + stopHoldTime) {
        SetState(LoopSoundState::Stopping);
        return;
    }
    const bool playing = source && source->IsPlaying();
    switch (state) {
    case LoopSoundState::Starting:
        // A start clip of 2 s hands over at 1.9 s. If the source has stopped early, the loop
        // follows at once.
        if (playing && source->Clip() && source->PlayTime() / source->Clip()->Length() < kStartHandOver) {
            return;
        }
        SetState(LoopSoundState::Looping);
        break;
    case LoopSoundState::FadingIn:
        // With a fade time of 0.2 s the rate is 5, so a step of 0.02 s adds 0.1 and a full fade
        // takes about ten steps. An overshoot past 1 is corrected when Looping sets the level to
        // 1.
        if (fadeLevel < 1) {
            fadeLevel += fadeRate * dt;
            return;
        }
        SetState(LoopSoundState::Looping);
        break;
    case LoopSoundState::Looping:
        if (!playing) {
            SetState(LoopSoundState::Stopping);
        }
        break;
    case LoopSoundState::FadingOut:
        if (fadeLevel > 0) {
            fadeLevel -= fadeRate * dt;
        }
        // Tested after the lowering, so Off follows in the same step, and a fade that starts at 0
        // ends immediately.
        if (fadeLevel <= 0) {
            SetState(LoopSoundState::Off);
        }
        break;
    case LoopSoundState::Stopping:
        // Only a stop clip without fades waits here; it plays to its end before the source is
        // released.
        if (!playing) {
            SetState(LoopSoundState::Off);
        }
        break;
    case LoopSoundState::Off: break;
    }
}

void MachineLoopSound::ApplyValue() {
    // Worked out on each call, so a changed fade time acts at once. It must be above 0 when fades
    // are used.
    fadeRate = 1 / fadeTime;
    if (state == LoopSoundState::Off) {
        return;
    }
    // Runs before the values are applied, so a clip started in this step gets its volume and pitch
    // straight away. It may also release the source, hence the check further down.
    StepState();
    if (hasInput) {
        volume = useVolumeCurve ? volumeCurve.Evaluate(pendingValue) : Mathf::Lerp(volumeMin, volumeMax, pendingValue);
        pitch = usePitchCurve ? pitchCurve.Evaluate(pendingValue) : Mathf::Lerp(pitchMin, pitchMax, pendingValue);
        // Tested before the clamping, so a curve that goes too high is reported even if pitchMax
        // then lowers it.
        if (pitch > AudioSourceSettings::kHighestPitch) {
            Log::Error(*this, "a machine loop sound got the pitch {}", pitch);
        }
        volumeClamped = false;
        pitchClamped = false;
        // The limits bind the curves too: with volumeMax 1, a curve value of 1.3 becomes 1 and
        // sets the flag. Without input the flags keep their last state.
        if (volume > volumeMax || volume < volumeMin) {
            volume = volume > volumeMax ? volumeMax : volumeMin;
            volumeClamped = true;
        }
        if (pitch > pitchMax || pitch < pitchMin) {
            pitch = pitch > pitchMax ? pitchMax : pitchMin;
            pitchClamped = true;
        }
    }
    // Without input the last values are applied again, so that fades still act.
    if (source) {
        // The fade is applied only to the source; `volume` keeps the unfaded value, so repeated
        // steps without input do not multiply the fade into it again.
        source->settings.volume = useFades ? volume * fadeLevel : volume;
        if (pitch > AudioSourceSettings::kHighestPitch || pitch < kLowestPitch) {
            Log::Error(*this, "a machine loop sound plays at the pitch {}", pitch);
        }
        source->settings.pitch = pitch;
    }
}

void LoopSoundSet::DescribeFields(FieldTable<LoopSoundSet>& fields) {
    fields.Add("id", &LoopSoundSet::id);
    fields.Add("startClip", &LoopSoundSet::startClip);
    fields.Add("loopClip", &LoopSoundSet::loopClip);
    fields.Add("stopClip", &LoopSoundSet::stopClip);
}

// Covers the public settings; the state, the fade level and the last input time are not listed.
void MachineLoopSound::DescribeFields(FieldTable<MachineLoopSound>& fields) {
    fields.Inherit<SoundInputAggregator>();
    fields.Add("useSoundSets", &MachineLoopSound::useSoundSets);
    fields.Add("useDoppler", &MachineLoopSound::useDoppler);
    fields.Add("followPosition", &MachineLoopSound::followPosition);
    fields.Add("stopHoldTime", &MachineLoopSound::stopHoldTime);
    fields.Add("startClip", &MachineLoopSound::startClip);
    fields.Add("loopClip", &MachineLoopSound::loopClip);
    fields.Add("stopClip", &MachineLoopSound::stopClip);
    fields.Add("loopSoundSets", &MachineLoopSound::loopSoundSets);
    fields.Add("loopLoopClip", &MachineLoopSound::loopLoopClip);
    fields.Add("useFades", &MachineLoopSound::useFades);
    fields.Add("fadeTime", &MachineLoopSound::fadeTime);
    fields.Add("pitchMin", &MachineLoopSound::pitchMin);
    fields.Add("pitchMax", &MachineLoopSound::pitchMax);
    fields.Add("volumeMin", &MachineLoopSound::volumeMin);
    fields.Add("volumeMax", &MachineLoopSound::volumeMax);
    fields.Add("useVolumeCurve", &MachineLoopSound::useVolumeCurve);
    fields.Add("volumeCurve", &MachineLoopSound::volumeCurve);
    fields.Add("usePitchCurve", &MachineLoopSound::usePitchCurve);
    fields.Add("pitchCurve", &MachineLoopSound::pitchCurve);
}

SITEWORK_MACHINE_PART(MachineLoopSound);

} // namespace sitework
