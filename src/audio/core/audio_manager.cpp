// The one place through which the game reaches the mixer: pooled sources, mixer groups by id, interface sounds by id,
// the shared roll-off curve, the player's volumes, the fade while paused and the highlight snapshot.
#include "audio/core/audio_manager.h"

#include "audio/core/audio_source_handle.h"
#include "audio/core/i_ambient_sound_zone.h"
#include "camera_input/camera/game_camera_controller.h"
#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/time/time.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/machine.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>

namespace sitework {
namespace {

/// Ids in the order the table is filled, with the mixer's group of each.
constexpr std::array<std::pair<AudioMixerGroupId, const char*>, 6> kMixerGroupNames{{
    {AudioMixerGroupId::Default, "Effects"},
    {AudioMixerGroupId::Machines, "Machines"},
    {AudioMixerGroupId::World, "World"},
    {AudioMixerGroupId::Surroundings, "Surroundings"},
    {AudioMixerGroupId::Music, "Tracks"},
    {AudioMixerGroupId::Interface, "Interface"},
}};

/// Interface sounds that hold the music down while they play.
constexpr std::array<std::int32_t, 4> kDuckingSounds{11, 14, 15, 23};
constexpr float kUISoundVolume = 0.5f;

/// The mixer groups, the roll-off curve over distance and what tells where the machine is, kept across managers.
struct AudioSetup {
    /// Outlives the manager; the next set-up fills it again.
    std::map<AudioMixerGroupId, AudioMixerGroup> mixerGroups;
    AnimationCurve rolloffCurve;
    AudioManager::MachinePositionSource machinePosition;
};
EngineStatic<AudioSetup> shared;

AnimationCurve MakeRolloffCurve() {
    // Over the distance divided by the maximum: loud close by, a long quiet tail.
    AnimationCurve curve{{0.0f, 1.0f, -6.6f, -6.6f},
                         {0.017f, 0.8f, -6.1f, -6.1f},
                         {0.07f, 0.45f, -2.9f, -2.9f},
                         {0.2f, 0.2f, -0.85f, -0.85f},
                         {1.0f, 0.0f, -0.01f, -0.01f}};
    curve.preWrapMode = WrapMode::Clamp;
    curve.postWrapMode = WrapMode::Clamp;
    return curve;
}

} // namespace

AudioManager::AudioManager() = default;
AudioManager::~AudioManager() = default;

AudioMixerGroup AudioManager::GetMixerGroup(AudioMixerGroupId id) {
    const auto& groups = shared->mixerGroups;
    if (const auto found = groups.find(id); found != groups.end()) {
        return found->second;
    }
    Log::Warning("the mixer has no group for the sound group id {}", static_cast<int>(id));
    const auto fallback = groups.find(AudioMixerGroupId::Default);
    return fallback != groups.end() ? fallback->second : AudioMixerGroup();
}

const AnimationCurve& AudioManager::GetRolloffCurve() {
    return shared->rolloffCurve;
}

Routine AudioManager::OnInitialize() {
    if (!sourceParent || !sourceTemplate || !ambienceSourceA || !ambienceSourceB || !mixer) {
        Log::Error(*this, "the audio manager lacks its mixer, its source parent, its source template or one of its "
                          "two ambience sounds, and plays nothing");
        co_return;
    }
    currentAmbience = ambienceSourceA;
    previousAmbience = ambienceSourceB;
    ambienceSourceA->SetVolume(0);
    ambienceSourceB->SetVolume(0);
    FillMixerGroups();
    sourcePool.emplace(sourceParent, sourceTemplate, GetMixerGroup(AudioMixerGroupId::Default));
    levels.emplace(mixer);
    shared->rolloffCurve = MakeRolloffCurve();

    SetUISoundPlayer(this);
    optionsSubscription = GameOptions::Subscribe({this, &AudioManager::ApplyOption});
    SetAmbienceClips(defaultDayAmbience, defaultNightAmbience);
    musicPlayer.Init();
    // The manager sits in the main scene with the menus: the title music plays on the slot screen, before any game.
    StartFrameWork();
    musicPlayer.Start();
    // The set-up ends in this frame: the managers are set up one after another, and a frame waited here would start
    // the seeded game a frame later with sound than without.
    co_return;
}

void AudioManager::FillMixerGroups() {
    auto& groups = shared->mixerGroups;
    for (const auto& [id, name] : kMixerGroupNames) {
        if (const AudioMixerGroup group = mixer->FindGroup(name)) {
            groups[id] = group;
        } else {
            Log::Error(*this, "the mixer '{}' has no group '{}'", mixer->Name(), name);
        }
    }
}

void AudioManager::StartFrameWork() {
    if (!frameWorkSubscribed) {
        AddUpdate({this, &AudioManager::OnFrame});
        frameWorkSubscribed = true;
    }
}

Routine AudioManager::OnPrepare() {
    StartFrameWork();
    musicPlayer.Start();
    co_return;
}

Routine AudioManager::Deactivate() {
    // The frame's work goes on: the slot screen has the title music again, and the world falls silent.
    ClearCellEmitters();
    musicPlayer.ReturnToTitle();
    co_return;
}

void AudioManager::OnFrame() {
    if (GameFlags::IsInGame()) {
        TickZones();
        if (GameCameraController::Instance()) {
            UpdateEmitterRange(GameCameraController::GetCameraPosition());
        }
    }
    if (sourcePool) {
        UpdateAmbience(GameFlags::IsShowroomActive(), Time::UnscaledDeltaTime());
    }
    if (levels) {
        // Out of the game nobody hears the world: the game's scene stays loaded behind the slot screen, and whatever
        // of it may still sound there is kept down.
        const bool muted =
            (GameFlags::IsPaused() || GameFlags::IsBusy() || !GameFlags::IsInGame()) &&
            !(GameFlags::IsMapViewActive() || GameFlags::IsShowroomActive() || GameFlags::IsCameraFocusActive());
        levels->ApplyPauseFade(muted, Time::UnscaledDeltaTime());
    }
    musicPlayer.Update(Time::UnscaledDeltaTime());
    trafficDistanceSquared = trafficDistance * trafficDistance;
}

void AudioManager::TickZones() {
    // Between machines, or before the first, there is no one to hear the zones.
    const auto& source = shared->machinePosition;
    std::optional<Vector3> position = source ? source() : std::nullopt;
    if (!source) {
        if (const Ref<Machine> machine = IMachineFleet::GetCurrentMachine()) {
            position = machine->GetLastPosition();
        }
    }
    if (!position) {
        return;
    }
    std::erase_if(zones, [](const Ref<IAmbientSoundZone>& zone) { return !zone; });
    const std::vector<Ref<IAmbientSoundZone>> ticked = zones;
    for (const Ref<IAmbientSoundZone>& zone : ticked) {
        if (zone && zone->Contains(*position)) {
            zone->Tick(Time::DeltaTime());
        }
    }
}

void AudioManager::PlayUISound(std::int32_t id) {
    const auto entry = std::find_if(uiSounds.begin(), uiSounds.end(), [id](const UISound& s) { return s.id == id; });
    if (entry == uiSounds.end() || !entry->clip || !sourcePool) {
        return;
    }
    const Ref<AudioSource> source = GetPooledSource({}, Vector3::Zero());
    source->settings.spatialBlend = 0;
    source->settings.stereoPan = 0;
    source->settings.reverbZoneMix = 0;
    source->settings.outputGroup = GetMixerGroup(AudioMixerGroupId::Interface);
    source->settings.volume = kUISoundVolume;
    source->SetClip(entry->clip);
    source->Play();
    ReleaseWhenDone(source);
    if (std::find(kDuckingSounds.begin(), kDuckingSounds.end(), id) != kDuckingSounds.end()) {
        musicPlayer.DuckFor(entry->clip->Length());
    }
}

void AudioManager::GetSoundSetClips(std::int32_t id, std::shared_ptr<AudioClip>& soft,
                                    std::shared_ptr<AudioClip>& medium, std::shared_ptr<AudioClip>& hard,
                                    std::shared_ptr<AudioClip>& oneShot) const {
    const auto entry =
        std::find_if(soundSets.begin(), soundSets.end(), [id](const SoundSetEntry& set) { return set.id == id; });
    if (entry == soundSets.end()) {
        return;
    }
    soft = entry->soft;
    medium = entry->medium;
    hard = entry->hard;
    oneShot = entry->oneShot;
}

Ref<AudioSource> AudioManager::GetPooledSource(Ref<Transform> parent, const Vector3& position) {
    if (!sourcePool) {
        throw std::logic_error("a pooled sound source is asked for before the audio manager is set up");
    }
    return sourcePool->GetSource(parent, position);
}

void AudioManager::ReleasePooledSource(Ref<AudioSource> source) {
    if (sourcePool) {
        sourcePool->ReleaseSource(source);
    }
}

void AudioManager::ReleaseWhenDone(Ref<AudioSource> source, Action onDone) {
    if (source) {
        source->settings.loop = false;
    }
    StartCoroutine(WaitUntilSilent(source, std::move(onDone)));
}

Routine AudioManager::WaitUntilSilent(Ref<AudioSource> source, Action onDone) {
    while (source && source->IsPlaying()) {
        co_await NextFrame();
    }
    if (const Ref<AudioManager> manager = Instance()) {
        manager->ReleasePooledSource(source);
    }
    onDone();
}

void AudioManager::RegisterZone(Ref<IAmbientSoundZone> zone) {
    if (!zone) {
        return;
    }
    if (std::find(zones.begin(), zones.end(), zone) != zones.end()) {
        Log::Error(*this, "an ambient sound zone registered twice; it stays listed once");
        return;
    }
    zones.push_back(zone);
}

void AudioManager::UnregisterZone(const Ref<IAmbientSoundZone>& zone) {
    std::erase(zones, zone);
}

void AudioManager::SetMachinePositionSource(MachinePositionSource source) {
    shared->machinePosition = std::move(source);
}

void AudioManager::ApplyOption(GameOption option) {
    if (option == GameOption::EffectsVolume) {
        SetEffectsVolume(static_cast<float>(GameOptions::GetAudioLevelA()));
    } else if (option == GameOption::MusicVolume && !musicPlayer.IsLeavingTheGame()) {
        // The game's music fading out after the game was left keeps the player's level, even when the options are
        // applied again meanwhile (as reading a save does): the title brings the menu's level once it is back.
        SetMusicVolume(static_cast<float>(GameOptions::GetEffectiveMusicLevel()));
    }
}

void AudioManager::SetMusicVolume(float level) {
    if (levels) {
        levels->SetMusicVolume(level);
    }
}

void AudioManager::SetEffectsVolume(float level) {
    if (levels) {
        levels->SetEffectsVolume(level);
    }
}

void AudioManager::SetMainVolume(int level) {
    if (levels) {
        levels->SetMainVolume(level);
    }
}

void AudioManager::SetSnapshotBlend(float highlight) {
    if (levels) {
        levels->SetSnapshotBlend(highlight);
    }
}

float AudioManager::GetMixerValue(MixerParameter parameter) const {
    return levels ? levels->GetMixerValue(parameter) : 0.0f;
}

void AudioManager::SetMixerValue(MixerParameter parameter, float decibels) {
    if (levels) {
        levels->SetMixerValue(parameter, decibels);
    }
}

void AudioManager::PlayJingle(std::shared_ptr<AudioClip> clip) {
    musicPlayer.PlayJingle(std::move(clip));
}

void AudioManager::MarkActivity() {
    if (const Ref<AudioManager> audio = Instance()) {
        audio->musicPlayer.MarkActivity();
    }
}

void AudioManager::DescribeFields(FieldTable<AudioManager>& fields) {
    fields.Inherit<ManagerBase>();
    fields.Require("mixer", &AudioManager::mixer);
    fields.Require("sourceParent", &AudioManager::sourceParent);
    fields.Require("sourceTemplate", &AudioManager::sourceTemplate);
    fields.Require("ambienceSourceA", &AudioManager::ambienceSourceA);
    fields.Require("ambienceSourceB", &AudioManager::ambienceSourceB);
    fields.Add("windSource", &AudioManager::windSource);
    fields.Add("rainSource", &AudioManager::rainSource);
    fields.Add("showroomSource", &AudioManager::showroomSource);
    fields.Add("characterSource", &AudioManager::characterSource);
    fields.Add("characterCountFull", &AudioManager::characterCountFull);
    fields.Add("defaultDayAmbience", &AudioManager::defaultDayAmbience);
    fields.Add("defaultNightAmbience", &AudioManager::defaultNightAmbience);
    fields.Add("crossfadeSpeed", &AudioManager::crossfadeSpeed);
    fields.Add("referenceHeight", &AudioManager::referenceHeight);
    fields.Add("windMinHeight", &AudioManager::windMinHeight);
    fields.Add("windMaxHeight", &AudioManager::windMaxHeight);
    fields.Add("groundFadeHeight", &AudioManager::groundFadeHeight);
    fields.Add("uiSounds", &AudioManager::uiSounds);
    fields.Add("celebrationClipA", &AudioManager::celebrationClipA);
    fields.Add("celebrationClipB", &AudioManager::celebrationClipB);
    fields.Add("soundSets", &AudioManager::soundSets);
    fields.Add("musicPlayer", &AudioManager::musicPlayer);
    fields.Add("trafficDistance", &AudioManager::trafficDistance);
}

SITEWORK_COMPONENT(AudioManager);

} // namespace sitework
