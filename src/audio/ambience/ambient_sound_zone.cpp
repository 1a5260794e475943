// An area of the map, outlined by its corners, in which occasional sounds play round the machine in the player's hands:
// at no fixed place, but at a random point some way off it.
#include "audio/ambience/ambient_sound_zone.h"

#include "audio/core/audio_manager.h"
#include "engine_api/audio/audio_clip.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "foundation/math/math_util.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/machine.h"

#include <cmath>

namespace sitework {

namespace {
// All zones draw from this one generator, so each draw by one zone changes what the next zone
// gets, and the order of the draws decides the sounds that follow.
struct ZoneSequence {
    XorShiftRandom random{0x2A0B};
};
EngineStatic<ZoneSequence> sequence;

} // namespace

void AmbientSoundZone::DescribeFields(FieldTable<AmbientSoundZone>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("clips", &AmbientSoundZone::clips);
    fields.Add("zoneMode", &AmbientSoundZone::zoneMode);
    fields.Add("playAtDayStart", &AmbientSoundZone::playAtDayStart);
    fields.Add("mixerGroupId", &AmbientSoundZone::mixerGroupId);
    fields.Add("rolloffMode", &AmbientSoundZone::rolloffMode);
    fields.Add("maxDistance", &AmbientSoundZone::maxDistance);
    fields.Add("minInterval", &AmbientSoundZone::minInterval);
    fields.Add("maxInterval", &AmbientSoundZone::maxInterval);
    fields.Add("minRadius", &AmbientSoundZone::minRadius);
    fields.Add("maxRadius", &AmbientSoundZone::maxRadius);
    fields.Add("heightOffset", &AmbientSoundZone::heightOffset);
    fields.Add("dayPhaseMask", &AmbientSoundZone::dayPhaseMask);
    fields.Add("polygonPoints", &AmbientSoundZone::polygonPoints);
}
SITEWORK_COMPONENT(AmbientSoundZone);

XorShiftRandom& AmbientSoundZone::Sequence() {
    return sequence->random;
}

// Contains tests the copied outline, so a later change to polygonPoints has no effect until this
// runs again. Without an audio manager the zone stays unregistered and is never ticked by it.
void AmbientSoundZone::Init() {
    polygon = polygonPoints;
    if (const Ref<AudioManager> manager = AudioManager::Instance()) {
        manager->RegisterZone(this);
    }
}

void AmbientSoundZone::Unregister() {
    if (const Ref<AudioManager> manager = AudioManager::Instance()) {
        manager->UnregisterZone(this);
    }
}

bool AmbientSoundZone::Contains(const Vector3& position) const {
    return MathUtil::PointInPolygonXZ(polygon, position);
}

std::optional<Vector3> AmbientSoundZone::MachinePosition() {
    const Ref<Machine> machine = IMachineFleet::GetCurrentMachine();
    return machine ? std::optional(machine->GetLastPosition()) : std::nullopt;
}

// The manager calls this only while the machine is inside, so time spent outside does not shorten
// the wait. The countdown begins at 0, so the first tick in a fitting phase plays at once. A
// parked countdown is so large that subtracting a frame's time leaves it unchanged.
void AmbientSoundZone::Tick(float deltaTime) {
    if (zoneMode != static_cast<std::int32_t>(Mode::Timed)) {
        return;
    }
    countdown -= deltaTime;
    if (countdown > 0) {
        return;
    }
    // A bit test: mask 3 fits phases 1 and 2, mask 2 only phase 2. In a phase that does not fit,
    // the countdown stays expired, and the sound comes with the first tick of one that does.
    if ((dayPhaseMask & AudioManager::CurrentDayPhase()) == 0) {
        return;
    }
    // Between machines there is no one to play round; the expired countdown waits for the next.
    if (const std::optional<Vector3> machine = MachinePosition()) {
        PlayAtRandomPoint(*machine);
    }
}

// A timed zone answers false at once, even with the machine inside. For the other mode the answer
// is true whenever the machine is inside, whether or not a sound was started.
bool AmbientSoundZone::OnDayPhaseChanged(int phase) {
    if (zoneMode != static_cast<std::int32_t>(Mode::AtDayStart)) {
        return false;
    }
    const std::optional<Vector3> machine = MachinePosition();
    const bool inside = machine && Contains(*machine);
    if (inside && phase == 1 && playAtDayStart == 1) {
        PlayAtRandomPoint(*machine);
    }
    return inside;
}

Vector3 AmbientSoundZone::PickPoint(const Vector3& machine) {
    // The span goes to whole metres before it is scaled: 10 to 10.9 always gives 10.
    const auto span = static_cast<std::int32_t>(maxRadius - minRadius) * 1000;
    // The draw counts in millimetres: radii of 10 and 50 give a span of 40000, and a draw of 12345
    // gives 22.345 m. Equal or reversed radii skip the draw and use minRadius.
    const float distance = minRadius + static_cast<float>(span > 0 ? Sequence().NextBelow(span) : 0) / 1000.0f;
    const auto yaw = static_cast<float>(Sequence().NextBelow(360));
    const Vector3 offset = Quaternion::Euler(0, yaw, 0) * Vector3::Forward() * distance;
    return machine + Vector3{0, heightOffset, 0} + offset;
}

void AmbientSoundZone::PlayAtRandomPoint(const Vector3& machine) {
    const Vector3 position = PickPoint(machine);
    const std::shared_ptr<AudioClip> clip =
        clips.empty() ? nullptr : clips[static_cast<std::size_t>(Sequence().NextBelow(static_cast<int>(clips.size())))];
    if (!clip) {
        // The countdown stays parked: a zone without its clip falls silent.
        Log::Error(*this, "the ambient zone '{}' has no clip to play", GetGameObject().Name());
        countdown = kParked;
        return;
    }
    // Parked before the call, because PlayClipAt may rearm at once when the manager is not ready;
    // parking afterwards would overwrite that new wait and silence the zone.
    countdown = kParked;
    PlayClipAt(clip, position);
}

void AmbientSoundZone::PlayClipAt(const std::shared_ptr<AudioClip>& clip, const Vector3& position) {
    const Ref<AudioManager> manager = AudioManager::Instance();
    if (!manager || !manager->IsReady()) {
        // This sound is dropped and a new wait drawn, so a timed zone tries again later instead of
        // on the next tick.
        Rearm();
        return;
    }
    const Ref<AudioSource> source = manager->GetPooledSource({}, position);
    AudioSourceSettings& settings = source->settings;
    settings.outputGroup = AudioManager::GetMixerGroup(static_cast<AudioMixerGroupId>(mixerGroupId));
    settings.rolloffMode = static_cast<AudioRolloffMode>(rolloffMode);
    if (settings.rolloffMode == AudioRolloffMode::Custom) {
        source->SetCustomRolloffCurve(AudioManager::GetRolloffCurve());
    }
    settings.maxDistance = maxDistance;
    settings.spatialBlend = 1;
    settings.loop = false;
    settings.volume = manager->emitterVolume;
    settings.dopplerLevel = 0;
    source->SetClip(clip);
    source->Play();
    // The wait is drawn only when the sound has ended, so the interval is the silence between
    // sounds: with 10 to 30 seconds and a clip of 4, starts lie at least 14 seconds apart.
    manager->ReleaseWhenDone(source, {this, &AmbientSoundZone::Rearm});
}

void AmbientSoundZone::Rearm() {
    countdown = minInterval + static_cast<float>(Sequence().NextFraction()) * (maxInterval - minInterval);
}

} // namespace sitework
