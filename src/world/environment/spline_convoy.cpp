// A line of vehicles that drives round a path through the town: its members keep even shares of the path behind the
// convoy's phase.
#include "world/environment/spline_convoy.h"

#include "audio/core/audio_manager.h"
#include "audio/core/audio_mixer_group_id.h"
#include "camera_input/camera/game_camera_controller.h"
#include "data/config/game_flags.h"
#include "engine_api/audio/audio_source.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "foundation/splines/spline_path.h"

#include <algorithm>
#include <cmath>

namespace sitework {

void SplineConvoy::DescribeFields(FieldTable<SplineConvoy>& fields) {
    // Required because Start and PlaceMembers use the path without a null check. A missing clip
    // only leaves the convoy silent, and empty member slots are skipped.
    fields.Require("path", &SplineConvoy::path);
    fields.Add("members", &SplineConvoy::members);
    fields.Add("spacing", &SplineConvoy::spacing);
    fields.Add("speed", &SplineConvoy::speed);
    fields.Add("phase", &SplineConvoy::phase);
    fields.Add("headClip", &SplineConvoy::headClip);
    fields.Add("audibleRadius", &SplineConvoy::audibleRadius);
}

void SplineConvoy::Start() {
    // The length must be known before the first placement, as PlaceMembers does nothing while it
    // is zero.
    pathLength = path->BuildDistanceTable(kPathSamples);
    PlaceMembers();
}

// While hidden the phase stands still, so the convoy later goes on from where it was.
void SplineConvoy::Update() {
    if (!hidden) {
        Step();
    }
}

// Gives the source back at once, without the fade used when the camera moves away.
void SplineConvoy::OnDisable() {
    if (const Ref<AudioManager> audio = AudioManager::Instance(); audio && headSource) {
        audio->ReleasePooledSource(headSource);
    }
    headSource = nullptr;
}

void SplineConvoy::SetPhase(float value) {
    // Keeps only the fraction of a round: 1.25 becomes 0.25 and -0.25 becomes 0.75.
    phase = value - std::floor(value);
}

void SplineConvoy::Step() {
    if (!GameFlags::IsPaused()) {
        // Speed is in rounds of the path per second: 0.01 takes 100 seconds for one lap, whatever
        // the path's length.
        SetPhase(phase + speed * Time::DeltaTime());
    }
    // Runs in a pause as well, so the head's sound still follows the camera's distance.
    PlaceMembers();
}

void SplineConvoy::PlaceMembers() {
    if (pathLength <= 0) {
        return;
    }
    const Transform& frame = path->GetTransform();
    for (std::size_t i = 0; i < members.size(); ++i) {
        // The share depends on the index, so an empty slot leaves a gap and the vehicles behind do
        // not close up.
        if (!members[i]) {
            continue;
        }
        // With phase 0.05 and spacing 0.1 the third member gets 0.05 - 0.2 = -0.15, which wraps to
        // 0.85; on a path of 400 that is distance 340.
        float share = phase - spacing * static_cast<float>(i);
        share -= std::floor(share);
        const SplineSample sample = path->GetPointAndTangentAtDistance(share * pathLength);
        Transform& member = *members[i];
        member.SetPosition(frame.TransformPoint(sample.position));
        const Vector3 heading = frame.TransformDirection(sample.tangent);
        // A tangent of almost no length gives no direction to look in, so the member keeps its
        // last rotation.
        if (heading.SqrMagnitude() > 1e-6f) {
            member.SetRotation(Quaternion::LookRotation(heading));
        }
        if (i == 0) {
            UpdateHeadSound(member.Position());
        }
    }
}

void SplineConvoy::UpdateHeadSound(const Vector3& head) {
    const Ref<AudioManager> audio = AudioManager::Instance();
    if (!headClip || !audio || !GameCameraController::Instance()) {
        return;
    }
    if ((GameCameraController::GetCameraPosition() - head).SqrMagnitude() < audibleRadius * audibleRadius) {
        if (!headSource) {
            // This may yield no source; the next update within the radius then tries again.
            StartHeadSound();
        }
        if (headSource) {
            headSource->GetTransform().SetPosition(head);
            // The sound swells in over some seconds rather than starting at full strength.
            headSource->settings.volume =
                std::lerp(headSource->settings.volume, audio->emitterVolume, std::min(Time::DeltaTime() * 0.2f, 1.0f));
        }
    } else if (headSource) {
        // The fade holds its own reference and the field is cleared at once, so a camera that
        // comes back meanwhile gets a new source.
        StartCoroutine(FadeOutAndRelease(headSource));
        headSource = nullptr;
    }
}

// The caller has already checked the audio manager and the clip.
void SplineConvoy::StartHeadSound() {
    const Ref<AudioManager> audio = AudioManager::Instance();
    headSource = audio->GetPooledSource(audio->sourceParent, Vector3::Zero());
    if (!headSource) {
        return;
    }
    AudioSourceSettings& settings = headSource->settings;
    settings.outputGroup = AudioManager::GetMixerGroup(AudioMixerGroupId::Surroundings);
    settings.rolloffMode = AudioRolloffMode::Linear;
    // Silent before Play, so that UpdateHeadSound can raise the volume from nothing.
    settings.volume = 0;
    // The same radius at which UpdateHeadSound lets the source go.
    settings.maxDistance = audibleRadius;
    settings.loop = true;
    headSource->SetClip(headClip);
    settings.spatialBlend = 1;
    settings.pitch = 1;
    settings.dopplerLevel = 0.3f;
    settings.reverbZoneMix = 1;
    headSource->Play();
}

// The volume loses a share of itself equal to the frame time, so from 1 it takes about 4.6 seconds
// to reach 0.01. The source is tested again after each wait because it may have gone in between.
Routine SplineConvoy::FadeOutAndRelease(Ref<AudioSource> source) {
    while (source && source->settings.volume > 0.01f) {
        source->settings.volume = std::lerp(source->settings.volume, 0.0f, std::min(Time::DeltaTime(), 1.0f));
        co_await NextFrame();
    }
    if (const Ref<AudioManager> audio = AudioManager::Instance(); audio && source) {
        audio->ReleasePooledSource(source);
    }
}

SITEWORK_COMPONENT(SplineConvoy);

} // namespace sitework
