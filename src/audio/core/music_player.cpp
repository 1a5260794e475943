// The game's music on three sources: the title before the game, menu music while a window is open during play, and game
// tracks with pauses between them while the player works.
#include "audio/core/music_player.h"

#include "audio/core/audio_manager.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "engine_api/audio/audio_source.h"
#include "engine_api/math/mathf.h"
#include "engine_api/math/random.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/time/time.h"
#include "ui/canvas/interface_root.h"

#include <algorithm>

namespace sitework {

namespace {

/// Levels below this count as silence.
constexpr float kSilent = 0.00001f;
/// The menu music waits this long over a panel while no game track is loaded, seconds.
constexpr float kMenuDelayWithoutTrack = 0.5f;
/// How far the interface sounds push the music down.
constexpr float kDuckedLevel = 0.25f;
/// Per second of unscaled time.
constexpr float kIntensityRise = 0.5f;
constexpr float kIntensityFall = 0.15f;
/// The scaled-time rate at which a fade-out lowers the game track, per second.
constexpr float kFadeOutStep = 2.0f;
constexpr float kFadeOutFloor = 0.05f;
/// A jingle waits until the game track has fallen below this.
constexpr float kJingleWaitLevel = 0.01f;
/// Above this the sun counts as day.
constexpr float kDaySunHeight = 0.5f;

struct MusicSources {
    MusicPlayer::StageSource stage;
    MusicPlayer::MissionSource mission;
};

// Reset with the engine, so that a source set by one game's managers never outlives them.
EngineStatic<MusicSources> sources;

MusicSources& Sources() {
    return *sources;
}

EngineStatic<MusicPlayer::SunSource> sunSource;

std::int32_t CurrentStageId() {
    if (Sources().stage) {
        return Sources().stage();
    }
    const GameState* profile = SaveSlotManager::TryGetCurrentGameState();
    return profile ? std::max(profile->GetEvoStage(), 1) : 1;
}

bool MissionMusicApplies() {
    return Sources().mission && Sources().mission();
}

std::int32_t RandomCursor(RandomGenerator& random, std::size_t count) {
    return count > 0 ? random.Range(0, static_cast<int>(count)) : 0;
}

template <class List>
std::int32_t Advance(std::int32_t cursor, const List& list) {
    return cursor + 1 >= static_cast<std::int32_t>(list.size()) ? 0 : cursor + 1;
}

template <class List>
bool ValidIndex(std::int32_t index, const List& list) {
    return index >= 0 && index < static_cast<std::int32_t>(list.size());
}

Coroutine StartOnManager(Routine routine) {
    const Ref<AudioManager> manager = AudioManager::Instance();
    return manager ? manager->StartCoroutine(std::move(routine)) : Coroutine{};
}

float VolumeOf(const Ref<AudioSource>& source) {
    return source ? source->settings.volume : 0.0f;
}

} // namespace

void MusicPlayer::SetStageSource(StageSource source) {
    Sources().stage = std::move(source);
}

void MusicPlayer::SetMissionSource(MissionSource source) {
    Sources().mission = std::move(source);
}

void MusicPlayer::SetSunSource(SunSource source) {
    *sunSource = std::move(source);
}

void MusicPlayer::Init() {
    if (!IsConfigured()) {
        return;
    }
    for (const Ref<AudioSource>& source : {gameSource, layerSource, menuSource}) {
        source->settings.spatialBlend = 0.0f;
        source->settings.stereoPan = 0.0f;
        source->settings.reverbZoneMix = 0.0f;
        source->settings.outputGroup = AudioManager::GetMixerGroup(AudioMixerGroupId::Music);
    }
    for (MissionMusicSet& set : missionSets) {
        set.cursor = RandomCursor(random, set.tracks.size());
    }
    for (StageMusicSet& set : stageSets) {
        set.cursor = RandomCursor(random, set.clips.size());
    }
    nightCursor = RandomCursor(random, nightClips.size());
}

void MusicPlayer::Start() {
    if (!IsConfigured()) {
        return;
    }
    gameVolume = gameTarget = 0.0f;
    // A game entered again before the last one's track has faded out starts without it.
    if (HasGameTrack()) {
        StopGameMusic();
    }
    // A second start (the game entered again) keeps the music that plays.
    if (!introRoutine.IsRunning() && !GameFlags::IsInGame() && !menuSource->IsPlaying()) {
        introRoutine = StartOnManager(IntroRoutine());
    }
}

void MusicPlayer::ReturnToTitle() {
    if (!IsConfigured()) {
        return;
    }
    introRoutine.Stop();
    jingleWait.Stop();
    jingleWait = {};
    gameTarget = 0.0f;
    menuTarget = 0.0f;
    // The managers may let go of the game before the frame's update has seen it stop.
    NoteWhetherInGame();
    // The title phase has begun: a game entered before the title is back ends it, as it ends the first.
    introPlaying = true;
    layered = false;
    introRoutine = StartOnManager(TitleAfterGameRoutine());
}

Routine MusicPlayer::TitleAfterGameRoutine() {
    // The frame's fades take the game's track and the menu music down; the title waits for them, as a jingle does.
    while (VolumeOf(gameSource) > kJingleWaitLevel || VolumeOf(menuSource) > kJingleWaitLevel) {
        co_await NextFrame();
    }
    StopGameMusic();
    menuSource->Stop();
    // Out of the game the music plays at the menu's level.
    leavingGame = false;
    GameOptions::SetAudioLevelB(GameOptions::GetAudioLevelB());
    menuSource->SetClip(titleClip);
    menuSource->settings.volume = menuTarget = fullVolume;
    co_await PlayTitleUntilTheGame();
}

Routine MusicPlayer::IntroRoutine() {
    menuSource->Stop();
    menuSource->SetClip(introClip);
    menuSource->settings.loop = false;
    menuSource->Play();
    menuSource->settings.volume = menuTarget = fullVolume;
    gameSource->settings.volume = 0.0f;
    gameTarget = 0.0f;
    introPlaying = true;
    layered = false;
    while (menuSource->IsPlaying()) {
        co_await NextFrame();
    }
    menuSource->SetClip(titleClip);
    co_await PlayTitleUntilTheGame();
}

Routine MusicPlayer::PlayTitleUntilTheGame() {
    menuSource->settings.loop = true;
    menuSource->Play();
    while (!GameFlags::IsInGame()) {
        co_await NextFrame();
    }
    menuTarget = 0.0f;
    introPlaying = false;
}

void MusicPlayer::Update(float unscaledDeltaTime) {
    if (!IsConfigured()) {
        return;
    }
    const float du = unscaledDeltaTime;
    const bool menuOpen = GameFlags::IsWindowSlotAOpen() || GameFlags::IsShowroomActive();
    if (GameFlags::IsInGame()) {
        FollowGame(du, menuOpen);
    }
    duckLevel = Mathf::Lerp(duckLevel, Time::UnscaledTime() > duckUntil ? 1.0f : kDuckedLevel, du);
    CrossFade(du);
    MixLayers();

    // Faded out, the menu's music stops and the player's music level is applied again, in place of the menu's. The
    // intro, which is not looped, may have ended by itself while it faded: it counts as stopping here too, once.
    if (menuSource->Clip() && menuTarget < kSilent && menuSource->settings.volume < kSilent) {
        menuSource->Stop();
        menuSource->SetClip(nullptr);
        GameOptions::SetAudioLevelB(GameOptions::GetAudioLevelB());
    }
    if (!menuOpen && gameSource->IsPlaying() && gameTarget < kSilent && gameSource->settings.volume < kSilent) {
        gameSource->Stop();
        layerSource->Stop();
    }
    NoteWhetherInGame();
    menuWasActive = menuOpen;
    activityMarked = false;
}

void MusicPlayer::NoteWhetherInGame() {
    if (wasInGame && !GameFlags::IsInGame()) {
        leavingGame = true;
    }
    wasInGame = GameFlags::IsInGame();
}

bool MusicPlayer::IsLeavingTheGame() const {
    // From the frame in which the game stops running, before the managers have let go of it.
    return !GameFlags::IsInGame() && (leavingGame || wasInGame);
}

void MusicPlayer::FollowGame(float du, bool menuOpen) {
    if (introPlaying) {
        introRoutine.Stop();
        introRoutine = {};
        introPlaying = false;
        leavingGame = false;
        menuTarget = 0.0f;
    }
    if (menuOpen) {
        // No menu panel has screens of its own yet, so every panel counts as one over the game (id 0).
        if (!menuWasActive && InterfaceRoot::ActiveMenuPanel()) {
            menuDelay = HasGameTrack() ? menuDelayWithTrack : kMenuDelayWithoutTrack;
        }
        menuDelay -= du;
        if (menuDelay < 0.0f) {
            PlayMenuMusic(0);
            menuDelay = kNever;
        }
    } else {
        if (menuWasActive) {
            menuTarget = 0.0f;
            gameTarget = fullVolume;
        }
        if (nextTrackCountdown < 0.0f && !GameFlags::IsMapViewActive()) {
            PlayNextTrack();
        }
        const bool active = lastActivityTime + endActivityWindow > Time::Now();
        intensity = std::clamp(intensity + (active ? kIntensityRise : -kIntensityFall) * du, 0.0f, 1.0f);
    }
    nextTrackCountdown -= du;
}

void MusicPlayer::CrossFade(float du) {
    // Each side waits for the other to fall below half before it rises.
    float rate = 0.0f;
    if (gameTarget > gameVolume) {
        rate = VolumeOf(menuSource) < 0.5f * fullVolume ? fadeInRate * du : 0.0f;
    } else {
        rate = fadeOutRate * du;
    }
    gameVolume = Mathf::Lerp(gameVolume, gameTarget, rate);
    const float menuVolume = VolumeOf(menuSource);
    if (menuTarget > menuVolume) {
        rate = gameVolume < 0.5f * fullVolume ? fadeInRate * du : 0.0f;
    } else {
        rate = fadeOutRate * du;
    }
    menuSource->settings.volume = Mathf::Lerp(menuVolume, menuTarget, rate);
}

void MusicPlayer::MixLayers() {
    if (!layered) {
        gameSource->settings.volume = duckLevel * gameVolume;
        layerSource->settings.volume = 0.0f;
        return;
    }
    const float high = intensity - 1.0f;
    gameSource->settings.volume = duckLevel * gameVolume * (1.0f - high * high);
    layerSource->settings.volume = duckLevel * gameVolume * (1.0f - intensity * intensity);
    const std::shared_ptr<AudioClip>& clip = gameSource->Clip();
    if (clip && gameSource->PlayTime() > clip->Length() - endActivityWindow) {
        MarkActivity();
    }
}

void MusicPlayer::PlayMenuMusic(std::int32_t id) {
    const auto entry =
        std::find_if(menuMusic.begin(), menuMusic.end(), [id](const MenuMusicEntry& e) { return e.id == id; });
    if (entry == menuMusic.end() || !entry->clip) {
        return;
    }
    if (menuSource->Clip() != entry->clip) {
        menuSource->SetClip(entry->clip);
    }
    if (!menuSource->IsPlaying()) {
        menuSource->Play();
    }
    menuSource->settings.volume = 0.0f;
    menuSource->settings.loop = true;
    menuTarget = fullVolume;
    gameTarget = 0.0f;
}

void MusicPlayer::PlayNextTrack() {
    const bool missionMusic = MissionMusicApplies();
    const std::int32_t stage = CurrentStageId();
    std::shared_ptr<AudioClip> main;
    std::shared_ptr<AudioClip> layer;
    if (missionMusic) {
        const auto set = std::find_if(missionSets.begin(), missionSets.end(),
                                      [this](const MissionMusicSet& s) { return s.id == missionMusicId; });
        if (missionMusicId != 0 && set != missionSets.end() && ValidIndex(set->cursor, set->tracks)) {
            const MusicTrackPair& pair = set->tracks[static_cast<std::size_t>(set->cursor)];
            main = pair.main;
            layer = pair.layer;
            set->cursor = Advance(set->cursor, set->tracks);
        }
    } else if (const std::optional<float> sunHeight = (*sunSource)(); !sunHeight || *sunHeight > kDaySunHeight) {
        if (stage != 0) {
            const auto set = std::find_if(stageSets.begin(), stageSets.end(),
                                          [stage](const StageMusicSet& s) { return s.id == stage; });
            stageSetIndex = set == stageSets.end() ? -1 : static_cast<std::int32_t>(set - stageSets.begin());
        }
        if (ValidIndex(stageSetIndex, stageSets)) {
            StageMusicSet& set = stageSets[static_cast<std::size_t>(stageSetIndex)];
            if (ValidIndex(set.cursor, set.clips)) {
                main = set.clips[static_cast<std::size_t>(set.cursor)];
                set.cursor = Advance(set.cursor, set.clips);
            }
        }
    } else if (ValidIndex(nightCursor, nightClips)) {
        main = nightClips[static_cast<std::size_t>(nightCursor)];
        nightCursor = Advance(nightCursor, nightClips);
    }
    // Nothing to play: the choice is tried again next frame.
    if (main) {
        gameVolume = gameTarget = fullVolume;
        gameSource->settings.volume = fullVolume;
        gameSource->SetClip(main);
        gameSource->settings.loop = false;
        gameSource->Play();
        trackWait = StartOnManager(WaitUntilFinished(gameSource));
        nextTrackCountdown = kNever;
        layered = missionMusic;
        MarkActivity();
        intensity = 1.0f;
    }
    if (layer) {
        layerSource->settings.volume = 0.0f;
        layerSource->SetClip(layer);
        layerSource->settings.loop = true;
        layerSource->Play();
    }
}

Routine MusicPlayer::WaitUntilFinished(Ref<AudioSource> source) {
    while (source && source->IsPlaying()) {
        co_await NextFrame();
    }
    OnTrackFinished();
}

void MusicPlayer::OnTrackFinished() {
    if (gameSource) {
        gameSource->SetClip(nullptr);
    }
    nextTrackCountdown = random.Range(pauseMin, pauseMax);
    trackWait = {};
    layered = false;
}

void MusicPlayer::StopGameMusic() {
    if (!IsConfigured()) {
        return;
    }
    gameSource->Stop();
    gameSource->SetClip(nullptr);
    gameSource->SetPlayTime(0.0f);
    gameSource->settings.loop = false;
    gameTarget = 0.0f;
    CancelTrackWait();
    OnTrackFinished();
}

Routine MusicPlayer::FadeOutGameMusic() {
    // The update sets the source from `gameVolume` each frame, so the fade lowers that, with the target that it
    // would otherwise climb back to.
    gameTarget = 0.0f;
    while (gameSource && gameVolume > kFadeOutFloor) {
        gameVolume = std::max(gameVolume - kFadeOutStep * Time::DeltaTime(), 0.0f);
        co_await NextFrame();
    }
    OnTrackFinished();
}

void MusicPlayer::PlayJingle(std::shared_ptr<AudioClip> clip) {
    if (clip && IsConfigured()) {
        jingleWait = StartOnManager(JingleRoutine(std::move(clip)));
    }
}

Routine MusicPlayer::JingleRoutine(std::shared_ptr<AudioClip> clip) {
    nextTrackCountdown = kNever;
    CancelTrackWait();
    gameTarget = 0.0f;
    while (gameSource->settings.volume > kJingleWaitLevel) {
        co_await NextFrame();
    }
    StartFixedJingle(clip);
}

void MusicPlayer::StartFixedJingle(const std::shared_ptr<AudioClip>& clip) {
    gameSource->settings.volume = gameVolume = fullVolume;
    gameSource->SetClip(clip);
    gameSource->SetPlayTime(0.0f);
    gameSource->settings.loop = false;
    gameSource->Play();
    gameTarget = fullVolume;
    trackWait = StartOnManager(WaitUntilFinished(gameSource));
    layered = false;
}

void MusicPlayer::PlayFixedJingle(bool second) {
    const std::shared_ptr<AudioClip>& clip = second ? jingleClipB : jingleClipA;
    if (!clip || !IsConfigured()) {
        return;
    }
    CancelTrackWait();
    StartFixedJingle(clip);
    nextTrackCountdown = kNever;
}

void MusicPlayer::MarkActivity() {
    if (!activityMarked) {
        lastActivityTime = Time::Now();
        activityMarked = true;
    }
}

void MusicPlayer::DuckFor(float seconds) {
    duckUntil = std::max(duckUntil, Time::UnscaledTime() + seconds);
}

bool MusicPlayer::HasGameTrack() const {
    return gameSource && gameSource->Clip() != nullptr;
}

void MusicPlayer::CancelTrackWait() {
    trackWait.Stop();
    trackWait = {};
}

void MusicPlayer::DescribeFields(FieldTable<MusicPlayer>& fields) {
    fields.Add("menuSource", &MusicPlayer::menuSource);
    fields.Add("gameSource", &MusicPlayer::gameSource);
    fields.Add("layerSource", &MusicPlayer::layerSource);
    fields.Add("missionSets", &MusicPlayer::missionSets);
    fields.Add("menuMusic", &MusicPlayer::menuMusic);
    fields.Add("stageSets", &MusicPlayer::stageSets);
    fields.Add("nightClips", &MusicPlayer::nightClips);
    fields.Add("introClip", &MusicPlayer::introClip);
    fields.Add("titleClip", &MusicPlayer::titleClip);
    fields.Add("jingleClipA", &MusicPlayer::jingleClipA);
    fields.Add("jingleClipB", &MusicPlayer::jingleClipB);
    fields.Add("pauseMin", &MusicPlayer::pauseMin);
    fields.Add("pauseMax", &MusicPlayer::pauseMax);
    fields.Add("nextTrackCountdown", &MusicPlayer::nextTrackCountdown);
    fields.Add("fadeInRate", &MusicPlayer::fadeInRate);
    fields.Add("fadeOutRate", &MusicPlayer::fadeOutRate);
    fields.Add("menuDelayWithTrack", &MusicPlayer::menuDelayWithTrack);
}

} // namespace sitework
