/// The game's music on three sources: the title before the game, menu music while a window is open during play, and
/// game tracks with pauses between them while the player works. A running mission has its own tracks, mixed from
/// two clips by how busy the player is; otherwise the site stage's tracks play by day and the night tracks by night.
/// A plain part of the audio manager, which sets it up, starts it and updates it each frame.
#pragma once

#include "audio/core/music_sets.h"
#include "engine_api/coroutines/routine.h"
#include "engine_api/math/random.h"
#include "engine_api/objects/delegate.h"
#include "engine_api/objects/ref.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace sitework {

class AudioSource;

class MusicPlayer {
public:
    /// The site stage whose day tracks play; by default that of the stage area where the machine is.
    using StageSource = std::function<std::int32_t()>;
    /// Whether a mission runs and the machine is in its area, so that the mission's own tracks play.
    using MissionSource = std::function<bool()>;
    /// The height of the sun, which tells day from night; none where no environment runs, which counts as day.
    using SunSource = Delegate<std::optional<float>()>;

    static constexpr float fullVolume = 1.0f;
    /// Seconds after the last sign of the player during which the intensity rises.
    static constexpr float endActivityWindow = 8.0f;
    /// A countdown that never ends.
    static constexpr float kNever = std::numeric_limits<float>::max();

    Ref<AudioSource> menuSource;
    Ref<AudioSource> gameSource;
    Ref<AudioSource> layerSource;
    std::vector<MissionMusicSet> missionSets;
    std::vector<MenuMusicEntry> menuMusic;
    std::vector<StageMusicSet> stageSets;
    std::vector<std::shared_ptr<AudioClip>> nightClips;
    std::int32_t nightCursor = 0;
    std::shared_ptr<AudioClip> introClip;
    std::shared_ptr<AudioClip> titleClip;
    std::shared_ptr<AudioClip> jingleClipA;
    std::shared_ptr<AudioClip> jingleClipB;
    /// Seconds between two game tracks.
    float pauseMin = 30.0f;
    float pauseMax = 60.0f;
    float nextTrackCountdown = 30.0f;
    float menuDelay = 0.0f;
    /// Per second.
    float fadeInRate = 0.3f;
    float fadeOutRate = 1.0f;
    /// Seconds that the menu music waits while a game track is loaded.
    float menuDelayWithTrack = 10.0f;

    static void DescribeFields(FieldTable<MusicPlayer>& fields);
    static void SetStageSource(StageSource source);
    static void SetMissionSource(MissionSource source);
    /// Put in by the town's environment while it lives.
    static void SetSunSource(SunSource source);

    void Init();
    void Start();
    /// The game is left for the slot screen: its music and the menu's fade out, and then the title loops again.
    void ReturnToTitle();
    /// Seconds of unscaled time.
    void Update(float unscaledDeltaTime);
    void MarkActivity();
    void DuckFor(float seconds);
    void PlayJingle(std::shared_ptr<AudioClip> clip);
    void PlayFixedJingle(bool second);
    void StopGameMusic();
    Routine FadeOutGameMusic();
    void SetMissionMusicId(std::int32_t id) { missionMusicId = id; }
    std::int32_t GetMissionMusicId() const { return missionMusicId; }
    bool HasGameTrack() const;
    void CancelTrackWait();

    // What the update has come to; for the interface and tests.
    float GetIntensity() const { return intensity; }
    float GetGameVolume() const { return gameVolume; }
    float GetDuckLevel() const { return duckLevel; }
    bool IsLayered() const { return layered; }
    bool IsIntroPlaying() const { return introPlaying; }
    /// The game has been left and its music fades out, before the title plays again.
    bool IsLeavingTheGame() const;

private:
    bool IsConfigured() const { return menuSource && gameSource && layerSource; }
    /// In play: the intro's music ends, a menu over the game brings its music after a delay, and without one the
    /// tracks follow each other and the intensity follows the player's activity.
    void FollowGame(float du, bool menuOpen);
    /// The game's and the menu's music fade toward their targets.
    void CrossFade(float du);
    /// The game's track and its layer, ducked; a layered track's intensity moves the weight between them.
    void MixLayers();
    /// The one place that sees the game stop: from then on the game is being left, until the title plays again or
    /// another game runs.
    void NoteWhetherInGame();
    void PlayMenuMusic(std::int32_t id);
    void PlayNextTrack();
    void OnTrackFinished();
    void StartFixedJingle(const std::shared_ptr<AudioClip>& clip);
    Routine IntroRoutine();
    Routine TitleAfterGameRoutine();
    /// The looped title, until the game runs.
    Routine PlayTitleUntilTheGame();
    Routine JingleRoutine(std::shared_ptr<AudioClip> clip);
    Routine WaitUntilFinished(Ref<AudioSource> source);

    bool menuWasActive = false;
    float menuTarget = 0.0f;
    float gameVolume = 0.0f;
    float gameTarget = 0.0f;
    bool introPlaying = false;
    /// Set by `NoteWhetherInGame` alone.
    bool leavingGame = false;
    /// Whether the game ran when last looked at.
    bool wasInGame = false;
    /// The title phase: the intro and the title, or the title after a game.
    Coroutine introRoutine;
    Coroutine trackWait;
    Coroutine jingleWait;
    std::int32_t missionMusicId = 1;
    bool activityMarked = false;
    /// Game time (scaled), seconds.
    float lastActivityTime = 0.0f;
    float intensity = 0.0f;
    bool layered = false;
    /// Unscaled time, seconds.
    float duckUntil = 0.0f;
    float duckLevel = 1.0f;
    std::int32_t stageSetIndex = -1;
    /// The music's own sequence: the seeded game's shared one must not move with what the music picks.
    RandomGenerator random{kRandomSeed};
    static constexpr std::uint64_t kRandomSeed = 0x5EED'0A0D;
};

} // namespace sitework
