// The sounds of a wheeled machine made from its physics state: the engine (through its engine sound), gear shifts, the
// reverse beeper, brakes, turbo, tyre skid and rough ground, gravel, suspension knocks, body scraping, wind and
// impacts; also the machine's start-up sound and a rate-limited event sound.
#include "audio/vehicle/vehicle_audio.h"

#include "audio/core/audio_manager.h"
#include "audio/core/audio_source_handle.h"
#include "audio/machine/engine_sound.h"
#include "data/config/game_flags.h"
#include "engine_api/audio/audio_source.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/core/xor_shift_random.h"
#include "machines/core/i_machine_vehicle.h"
#include "machines/core/i_vehicle_sound_source.h"
#include "machines/core/machine.h"

#include <algorithm>
#include <cmath>

namespace sitework {
namespace {

// Data bus channels and slots that the sounds read and write.
constexpr int kInputChannel = 0;
constexpr int kStateChannel = 1;
constexpr int kBrakeSlot = 2;
constexpr int kHandbrakeSlot = 3;
constexpr int kSpeedSlot = 0;
constexpr int kRpmSlot = 1;
constexpr int kLoadSlot = 5;
constexpr int kTorqueSlot = 6;
constexpr int kGearSlot = 11;
constexpr int kExtraRpmSlot = 18;
constexpr int kExtraLoadSlot = 19;
// Fixed point of the bus: analogue inputs x 10000, physical values x 1000.
constexpr std::int32_t kInputScale = 10000;
constexpr float kStateScale = 1000;
// The downhill loop needs 3 m/s and a nose pointing down.
constexpr std::int32_t kDownhillMinSpeed = 3000;
constexpr float kDownhillSlope = -0.02f;
// The least volume and the least pitch at which a one-shot is played, and the brake effort above
// which the downhill loop may sound.
constexpr float kAudible = 0.01f;
constexpr float kKnockInterval = 0.03f;
constexpr float kEventInterval = 0.2f;
constexpr float kStartDelay = 0.3f;
// The engine takes over just before the start-up clip ends.
constexpr float kStartClipShare = 0.98f;
// Shares of the way from the impacts' minimum to their maximum speed: below the first an impact is
// soft, above the second hard, between them medium.
constexpr float kSoftImpact = 0.33f;
constexpr float kHardImpact = 0.66f;

/// One generator for all vehicles, seeded from the clock when first used.
EngineStatic<XorShiftRandom> randomSource;

XorShiftRandom& SoundRandom() {
    return *randomSource;
}

// Equal bounds give exactly that bound, so a random width of 0 in content turns the variation off.
float RandomRange(float low, float high) {
    return low + static_cast<float>(SoundRandom().NextFraction()) * (high - low);
}

// The list must not be empty; callers check that first. The result refers into the list.
const std::shared_ptr<AudioClip>& RandomClip(const ClipList& clips) {
    return clips[static_cast<std::size_t>(SoundRandom().NextBelow(static_cast<std::int32_t>(clips.size())))];
}

// Callers set pitch and volume first, because `Refresh` goes by the loudness. As the loops are
// played again on every update, one that was too quiet starts by itself once it is loud enough.
void Play(AudioSourceHandle& handle) {
    handle.SetLoop(true);
    handle.Refresh(); // starts once louder than 0.01
}

void PlayLoop(const Ref<AudioSourceHandle>& handle, float t, float pitchMin, float pitchMax, float volumeMin,
              float volumeMax) {
    if (!handle) {
        return;
    }
    handle->SetPitch(Mathf::Lerp(std::max(pitchMin, 0.01f), pitchMax, t));
    handle->SetVolume(Mathf::Lerp(volumeMin, volumeMax, t));
    Play(*handle);
}

// Changes the pitch alone and starts nothing, so it can follow `PlayLoop` to replace the pitch
// that was set there.
void SetLoopPitch(const Ref<AudioSourceHandle>& handle, float pitchMin, float pitchMax, float t) {
    if (handle) {
        handle->SetPitch(Mathf::Lerp(pitchMin, pitchMax, t));
    }
}

// The pitch is `b` over `a`, so 1 and 1 play the clip as recorded; `a` must not be 0. The volume
// stays as it was set before.
void PlayLoopAtPitch(const Ref<AudioSourceHandle>& handle, float a, float b) {
    if (handle) {
        handle->SetPitch(std::max(b / a, 0.001f));
        Play(*handle);
    }
}

// Two ramps that meet at `mid`: the volume rises from 0 to `volumeMid`, then on to `volumeMax`.
// With start 1, mid 3 and end 7, a value of 2 gives half of `volumeMid`, and 5 gives the middle
// between `volumeMid` and `volumeMax`. Below `start` the source is given back, not just turned
// down.
void PlayBandLoop(const Ref<AudioSourceHandle>& handle, float value, float start, float mid, float end,
                  float pitchStart, float pitchMid, float pitchEnd, float volumeMid, float volumeMax) {
    if (!handle) {
        return;
    }
    if (value < start) {
        handle->Release();
        return;
    }
    if (value < mid) {
        const float t = Mathf::InverseLerp(start, mid, value);
        handle->SetPitch(Mathf::Lerp(std::max(pitchStart, 0.1f), pitchMid, t));
        handle->SetVolume(Mathf::Lerp(0, volumeMid, t));
    } else {
        const float t = Mathf::InverseLerp(mid, end, value);
        handle->SetPitch(Mathf::Lerp(std::max(pitchMid, 0.1f), pitchEnd, t));
        handle->SetVolume(Mathf::Lerp(volumeMid, volumeMax, t));
    }
    Play(*handle);
}

void StopLoop(const Ref<AudioSourceHandle>& handle) {
    // Called on every update while the sound is not wanted, so a handle that holds nothing is left
    // alone.
    if (handle && handle->IsHeld()) {
        handle->Release();
    }
}

} // namespace

// The raw fixed-point number; callers divide by the scale. `vehicle` must be set, which the update
// methods check at their start.
std::int32_t VehicleAudio::Input(int slot) const {
    return vehicle->GetBusValue(kInputChannel, slot);
}

std::int32_t VehicleAudio::State(int slot) const {
    return vehicle->GetBusValue(kStateChannel, slot);
}

void VehicleAudio::OnInitialize() {
    // The machine's vehicle controller, else one on this part's own object.
    if (const Ref<IMachineVehicle> driver = GetMachine().GetVehicle()) {
        vehicle = driver->VehiclePart().GetComponent<IVehicleSoundSource>();
    }
    if (!vehicle) {
        vehicle = GetComponent<IVehicleSoundSource>();
    }
    if (vehicle) {
        vehicle->SetImpactListener([this] { OnImpact(); });
        // Sized once, here; `UpdateKnocks` walks this list and so covers the wheels counted at
        // this moment.
        wheelStates.assign(static_cast<std::size_t>(vehicle->GetWheelCount()), {});
    }
    if (engine.reverseBeeper) {
        engine.reverseBeeper->SetVolume(engine.reverseBeeperVolume);
    }
    if (!engine.engineSound) {
        Log::Warning(*this, "the machine {} has no engine sound", GetMachine().GetGameObject().Name());
    } else {
        // This part's rpm and load limits replace those that the engine sound had, and they are in
        // place before its rpm is reset.
        engine.engineSound->minRpm = engine.idleRpm;
        engine.engineSound->maxRpm = engine.maxRpm;
        engine.engineSound->maxLoad = engine.maxLoad;
        engine.engineSound->ResetRpm();
    }
    // `PlayEventSound` tests just this flag before it uses the clip and the source, so the flag
    // has to stand for both.
    engine.eventEnabled = engine.eventClip && engine.eventSource;
    brakes.downhillEnabled = static_cast<bool>(brakes.downhillLoop);
}

// Plays a clip once at a fixed place. A mixer group of 0 means the default group. Without a clip
// or a manager, or with volume or pitch under 0.01, the result is empty; this is tested before a
// source is borrowed, so nothing has to be given back.
Ref<AudioSource> VehicleAudio::PlayOneShot(const std::shared_ptr<AudioClip>& clip, int mixerGroup,
                                           const Vector3& position, float volume, float pitch) {
    const Ref<AudioManager> manager = AudioManager::Instance();
    if (!clip || !manager || volume < kAudible || pitch < kAudible) {
        return {};
    }
    const Ref<AudioSource> source = manager->GetPooledSource({}, position);
    source->settings.outputGroup =
        AudioManager::GetMixerGroup(static_cast<AudioMixerGroupId>(mixerGroup == 0 ? defaultMixerGroup : mixerGroup));
    source->SetClip(clip);
    source->settings.volume = volume;
    // A pitch that is too high is reported but still set, and the sound plays.
    if (pitch > AudioSourceSettings::kHighestPitch) {
        Log::Error(*this, "a vehicle one-shot got the pitch {}", pitch);
    }
    source->settings.pitch = pitch;
    source->settings.dopplerLevel = 0;
    source->settings.maxDistance = AudioManager::kMachineSoundRange;
    source->settings.reverbZoneMix = 1;
    source->settings.rolloffMode = AudioRolloffMode::Custom;
    source->SetCustomRolloffCurve(AudioManager::GetRolloffCurve());
    source->Play();
    // From here the manager sees to the return of the source, so callers may ignore the result.
    manager->ReleaseWhenDone(source);
    return source;
}

void VehicleAudio::OnMachineUpdate() {
    if (!vehicle || !GetMachine().IsStarted()) {
        return;
    }
    // The order matters: the brakes write the extra load that the engine reads, and the engine
    // pushes the rpm and load that the turbo reads.
    UpdateBrakes();
    UpdateEngine();
    UpdateTurbo();
    UpdateKnocks();
    UpdateBodyDrag();
    UpdateWind();
    // Cleared last, so an extra rpm or load counts for a single update and has to be written again
    // to last longer.
    vehicle->SetBusValue(kStateChannel, kExtraRpmSlot, 0);
    vehicle->SetBusValue(kStateChannel, kExtraLoadSlot, 0);
}

void VehicleAudio::UpdateBrakes() {
    // Integer division: each counts only when fully applied.
    const float brake = static_cast<float>(Input(kBrakeSlot) / kInputScale);
    const float handbrake = static_cast<float>(Input(kHandbrakeSlot) / kInputScale);
    // Whole metres per second: 900 on the bus becomes 0, so a machine that is almost standing
    // makes no brake sound, while 2500 becomes 2 and is clamped to 1.
    const float speed = static_cast<float>(State(kSpeedSlot) / static_cast<std::int32_t>(kStateScale));
    // The two brakes share one effort by weight: with a handbrake weight of 0.3, the foot brake
    // alone gives 0.7, the handbrake alone 0.3 and both together 1.
    const float effort =
        (handbrake * brakes.handbrakeWeight + brake * (1 - brakes.handbrakeWeight)) * Mathf::Clamp01(speed);
    PlayLoop(brakes.loop, effort * brakes.volumeScale, 1, 1, 0, 1);
    if (brakes.downhillEnabled && effort > kAudible && State(kSpeedSlot) >= kDownhillMinSpeed &&
        vehicle->GetForward().y < kDownhillSlope) {
        PlayLoop(brakes.downhillLoop, effort * brakes.downhillVolumeScale, brakes.downhillPitchMin,
                 brakes.downhillPitchMax, 0, 1);
        // Replaces the pitch just set from the effort with one that follows the engine. The rpm is
        // that of the previous update, as `UpdateEngine` runs later.
        SetLoopPitch(brakes.downhillLoop, brakes.downhillPitchMin, brakes.downhillPitchMax,
                     Mathf::InverseLerp(engine.idleRpm, engine.maxRpm, rpmValue.current));
        // Makes the engine sound strained while it holds the machine back: a `maxLoad` of 1.5 is
        // written as 1500, and `UpdateEngine` adds it to the torque as 1.5 in this same update.
        vehicle->SetBusValue(kStateChannel, kExtraLoadSlot, static_cast<std::int32_t>(engine.maxLoad * kStateScale));
    } else {
        // Braking downhill has ended: so has its sound.
        StopLoop(brakes.downhillLoop);
    }
}

void VehicleAudio::UpdateEngine() {
    // Skips the shift clips and the beeper too, and leaves `rpmValue` and `loadValue` as they are
    // for the turbo and the downhill loop.
    if (engine.disableEngineAudio) {
        return;
    }
    const float dt = Time::DeltaTime();
    // The bus holds thousandths, so 1500000 is 1500 rpm. The sign is dropped from the engine's own
    // rpm but kept for the extra.
    rpmValue.Push(static_cast<float>(std::abs(State(kRpmSlot))) / kStateScale +
                  static_cast<float>(State(kExtraRpmSlot)) / kStateScale);
    // Moves a part of the way to the new load: from 0.2 towards 1, with a smoothing of 5 and a
    // step of 0.02 s, the part is 0.1 and the result 0.28.
    loadValue.Push(Mathf::Lerp(loadValue.current, static_cast<float>(std::abs(State(kLoadSlot))) / kStateScale,
                               engine.loadSmoothing * dt));
    const int gear = State(kGearSlot);
    // An engine sound that drives itself gets no values from here, and the reverse limit is not
    // applied then.
    if (engine.engineSound && !engine.engineSound->selfDriven) {
        if (gear < 0) {
            // Pushed back instead of clamped in the call below, so the turbo sees the limited rpm
            // as well: 1800 with a reverse limit of 1200 becomes 1200.
            rpmValue.Push(std::clamp(rpmValue.current, 0.0f, engine.reverseMaxRpm));
        }
        engine.engineSound->UpdateSound(rpmValue.current, loadValue.current,
                                        static_cast<float>(std::abs(State(kTorqueSlot))) / kStateScale +
                                            static_cast<float>(State(kExtraLoadSlot)) / kStateScale);
    }
    // One clip for each change seen, however many gears it spans: from 2 to 4 plays a single shift
    // up, and from 0 to -1 a shift down.
    if (gear != lastGear) {
        PlayOneShot(gear > lastGear ? engine.shiftUpClip : engine.shiftDownClip, defaultMixerGroup,
                    vehicle->GetBodyPosition(), engine.shiftVolume, 1);
        lastGear = gear;
    }
    if (gear < 0) {
        PlayLoopAtPitch(engine.reverseBeeper, 1, 1);
    } else {
        // Out of reverse, the beeper stops.
        StopLoop(engine.reverseBeeper);
    }
}

void VehicleAudio::UpdateTurbo() {
    const float dt = Time::DeltaTime();
    // The turbo needs both rpm and load: halfway through its rpm range at a load of 0.6, the level
    // moves towards 0.3, and without load towards 0.
    const float share = Mathf::InverseLerp(turbo.minRpm, turbo.maxRpm, rpmValue.current);
    turboLevel = Mathf::Lerp(turboLevel, share * loadValue.current, turbo.smoothing * dt);
    PlayLoop(turbo.loop, turboLevel, turbo.minPitch, turbo.maxPitch, 0, turbo.maxVolume);
    // Fades the background loop in: each update closes the share `dt` of the gap to 1, which is
    // about 63 % of it in the first second.
    turbo.backgroundLevel = Mathf::Lerp(turbo.backgroundLevel, 1, dt);
    PlayLoop(turbo.backgroundLoop, turbo.backgroundLevel, 1, 1, 0, turbo.backgroundVolume);
}

// A knock is a sudden rise of a wheel's load between two updates. With a threshold of 0.3, going
// from 0.5 to 0.9 knocks; the way back down does not.
void VehicleAudio::UpdateKnocks() {
    if (!tires.knockClip) {
        return;
    }
    const float now = Time::Now();
    for (std::size_t index = 0; index < wheelStates.size(); ++index) {
        const WheelSoundState wheel = vehicle->GetWheelSoundState(static_cast<int>(index));
        WheelAudioState& state = wheelStates[index];
        const float delta = wheel.load - state.lastLoad;
        // Stored whether or not a knock follows, so the next difference spans one update and a
        // slow rise does not add up to a knock.
        state.lastLoad = wheel.load;
        // The time is kept per wheel, so wheels that hit the same bump can knock together.
        if (delta > tires.knockThreshold && now - state.lastKnockTime > kKnockInterval) {
            const float v = Mathf::InverseLerp(tires.knockThreshold, tires.knockMax, delta);
            PlayOneShot(tires.knockClip, 3, wheel.position, Mathf::Lerp(tires.knockVolumeMin, tires.knockVolumeMax, v),
                        RandomRange(1 - tires.knockPitchRandom, 1 + tires.knockPitchRandom));
            state.lastKnockTime = now;
        }
    }
}

void VehicleAudio::UpdateBodyDrag() {
    const float speed = vehicle->GetScrapeVelocity().Magnitude();
    const bool hard = vehicle->IsScrapeOnHardSurface();
    // One of the two loops gets the speed and the other 0, which lies below a positive `start` and
    // so releases it when the surface changes.
    PlayBandLoop(bodyDrag.hardLoop, hard ? speed : 0, bodyDrag.start, bodyDrag.mid, bodyDrag.max, 0.1f,
                 bodyDrag.pitchMid, bodyDrag.pitchMax, bodyDrag.volumeMid, bodyDrag.volumeMax);
    PlayBandLoop(bodyDrag.softLoop, hard ? 0 : speed, bodyDrag.start, bodyDrag.mid, bodyDrag.max, 0.1f,
                 bodyDrag.pitchMid, bodyDrag.pitchMax, bodyDrag.volumeMid, bodyDrag.volumeMax);
    const float now = Time::Now();
    // The chance is drawn anew on each update that meets the conditions before it, not once a
    // second; the interval then limits how close two scrapes can be.
    if (bodyDrag.scrapeClip && speed > bodyDrag.scrapeMinSpeed && hard &&
        SoundRandom().NextFraction() < bodyDrag.scrapeChance && now - lastScrapeTime > bodyDrag.scrapeInterval) {
        PlayOneShot(bodyDrag.scrapeClip, defaultMixerGroup, vehicle->GetScrapePosition(),
                    RandomRange(bodyDrag.scrapeVolumeMin, bodyDrag.scrapeVolumeMax),
                    RandomRange(bodyDrag.scrapePitchMin, bodyDrag.scrapePitchMax));
        lastScrapeTime = now;
    }
}

void VehicleAudio::UpdateWind() {
    // At the minimum speed the volume is 0; halfway to the maximum speed it is half of
    // `maxVolume`.
    PlayLoop(wind.loop, Mathf::InverseLerp(wind.minSpeed, wind.maxSpeed, vehicle->GetBodySpeed()), wind.minPitch,
             wind.maxPitch, 0, wind.maxVolume);
}

// Skid, rough ground and rolling are gathered over the wheels in the physics step; the other
// sounds belong to `OnMachineUpdate`.
void VehicleAudio::OnMachineFixedUpdate() {
    if (!vehicle || vehicle->IsPaused()) {
        return;
    }
    const float dt = Time::FixedDeltaTime();
    float skid = 0;
    float rough = 0;
    float total = 0;
    int roughWheels = 0;
    const int wheelCount = vehicle->GetWheelCount();
    for (int index = 0; index < wheelCount; ++index) {
        const WheelSoundState wheel = vehicle->GetWheelSoundState(index);
        // A wheel on rough material adds to the rough sound instead of the skid, and only while it
        // touches the ground. The contact speed of every wheel counts for rolling.
        if (!wheel.onRoughMaterial) {
            // Slip counts by the load on the wheel, so a wheel that spins without load adds a slip
            // of 0. The wheels' shares are summed, not averaged: two at 0.3 make 0.6.
            skid += Mathf::InverseLerp(tires.skidSlipMin, tires.skidSlipMax, wheel.combinedSlip * wheel.normalizedLoad);
        } else if (wheel.grounded) {
            rough += std::abs(wheel.contactVelocity) + std::abs(wheel.longitudinalSlipVelocity);
            ++roughWheels;
        }
        total += std::abs(wheel.contactVelocity);
    }
    skidLevel = Mathf::Lerp(skidLevel, skid * tires.skidVolumeScale, tires.skidSmoothing * dt);
    PlayLoop(tires.skidLoop, skidLevel, tires.skidPitchMin, tires.skidPitchMax, 0, tires.skidVolume);
    // Two or more rough wheels are averaged: 4 and 6 give 5. With one wheel the sum is already the
    // mean, and with none it is 0 and nothing is divided.
    offroadLevel = Mathf::Lerp(offroadLevel, roughWheels < 2 ? rough : rough / static_cast<float>(roughWheels),
                               tires.offroadSmoothing * dt);
    // The off-road loop and the rolling sounds exclude each other: without rolling sounds, the
    // step ends here.
    if (!tires.rollingSoundsEnabled) {
        PlayBandLoop(tires.offroadLoop, offroadLevel, tires.offroadStart, tires.offroadMid, tires.offroadMax, 0.1f,
                     tires.offroadPitchMid, tires.offroadPitchMax, tires.offroadVolumeMid, tires.offroadVolumeMax);
        return;
    }
    PlayLoop(tires.skidLoop, skidLevel, tires.skidPitchMin, tires.skidPitchMax, 0, tires.skidVolume);
    // A vehicle that reports no wheels rolls at 0 instead of dividing by zero.
    const float rolling = wheelCount > 0 ? std::abs(total / static_cast<float>(wheelCount)) : 0;
    // With a `mid` of 0 and a start at or above it, the lower ramp is never used: the loop sets in
    // at `rollingStart` and rises along 0 to `rollingMaxSpeed`. For a start of 1 and a maximum of
    // 10, a speed of 5 lies halfway between the two volumes.
    PlayBandLoop(tires.rollingLoop, rolling, tires.rollingStart, 0, tires.rollingMaxSpeed, tires.rollingPitch,
                 tires.rollingPitch, tires.rollingPitchMax, tires.rollingVolumeMid, tires.rollingVolumeMax);
    if (rolling > tires.gravelMinSpeed && !tires.gravelClips.empty()) {
        // Clips per second, growing with speed: 5 times a factor of 0.8 is 4, so at least 0.25 s
        // pass between two clips.
        tires.gravelRate = rolling * tires.gravelRateFactor;
        const float now = Time::Now();
        if (now - tires.lastGravelTime > 1 / tires.gravelRate) {
            PlayOneShot(RandomClip(tires.gravelClips), defaultMixerGroup, vehicle->GetBodyPosition(),
                        Mathf::Lerp(tires.gravelVolumeMin, tires.gravelVolumeMax,
                                    Mathf::InverseLerp(tires.gravelMinSpeed, tires.rollingMaxSpeed, rolling)),
                        RandomRange(tires.gravelPitchMin, tires.gravelPitchMax));
            tires.lastGravelTime = now;
        }
    }
}

// Runs when the vehicle reports an impact, through the listener set in `OnInitialize`, and not as
// part of an update.
void VehicleAudio::OnImpact() {
    if (!vehicle || (impacts.softClips.empty() && impacts.mediumClips.empty() && impacts.hardClips.empty())) {
        return;
    }
    const float speed = vehicle->GetImpactVelocity().Magnitude();
    if (speed <= impacts.minSpeed) {
        return;
    }
    // For speeds from 2 to 12, an impact at 5 gives 0.3 and is soft, 7 gives 0.5 and is medium,
    // and 10 gives 0.8 and is hard.
    const float f = Mathf::InverseLerp(impacts.minSpeed, impacts.maxSpeed, speed);
    const ClipList* clips = nullptr;
    if (f < kSoftImpact && !impacts.softClips.empty()) {
        clips = &impacts.softClips;
    } else if (f > kHardImpact && !impacts.hardClips.empty()) {
        clips = &impacts.hardClips;
    } else if (!impacts.mediumClips.empty()) {
        clips = &impacts.mediumClips;
    }
    if (!clips) {
        return;
    }
    // The random parts are added after the curves, and a volume or pitch that they push under 0.01
    // makes `PlayOneShot` play nothing.
    PlayOneShot(
        RandomClip(*clips), impacts.mixerGroup, vehicle->GetImpactPosition(),
        Mathf::Lerp(impacts.volumeMin, impacts.volumeMax, f) + RandomRange(-impacts.volumeRandom, impacts.volumeRandom),
        Mathf::Lerp(impacts.pitchMin, impacts.pitchMax, f) + RandomRange(-impacts.pitchRandom, impacts.pitchRandom));
}

// A call within 0.2 s of the last sound is dropped, not put off.
void VehicleAudio::PlayEventSound() {
    const float now = Time::Now();
    if (engine.eventEnabled && now - engine.lastEventTime > kEventInterval) {
        PlayOneShot(engine.eventClip, 3, engine.eventSource->Position(), engine.eventVolume, 1);
        engine.lastEventTime = now;
    }
}

// Plays the start-up clip and then resets the engine sound's rpm. For a clip of 2 s the reset
// comes 0.3 + 1.96 = 2.26 s after the game stops being busy; without a clip it comes at once.
Routine VehicleAudio::PlayStartSequence() {
    if (engine.startClip) {
        while (GameFlags::IsBusy()) {
            co_await NextFrame();
        }
        co_await Seconds(kStartDelay);
        if (engine.engineSound) {
            const float volume = engine.engineSound->masterVolume;
            PlayOneShot(engine.startClip, defaultMixerGroup, engine.engineSound->GetTransform().Position(), volume, 1);
        }
        // The length of the clip is waited for even when there is no engine sound and so nothing
        // was played.
        co_await Seconds(engine.startClip->Length() * kStartClipShare);
    }
    // Tested again, because time has passed in the waits since the last test.
    if (engine.engineSound) {
        engine.engineSound->ResetRpm();
    }
}

// Each group of settings is one content field. The vehicle, the smoothed levels and the wheel
// states are not listed, as they arise while running.
void VehicleAudio::DescribeFields(FieldTable<VehicleAudio>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("defaultMixerGroup", &VehicleAudio::defaultMixerGroup);
    fields.Add("engine", &VehicleAudio::engine);
    fields.Add("turbo", &VehicleAudio::turbo);
    fields.Add("tires", &VehicleAudio::tires);
    fields.Add("impacts", &VehicleAudio::impacts);
    fields.Add("bodyDrag", &VehicleAudio::bodyDrag);
    fields.Add("wind", &VehicleAudio::wind);
    fields.Add("brakes", &VehicleAudio::brakes);
}

SITEWORK_MACHINE_PART(VehicleAudio);

} // namespace sitework
