/// The one place through which the game reaches the mixer: pooled sources, mixer groups by id, interface sounds by
/// id, the shared roll-off curve, the player's volumes, the fade while paused and the highlight snapshot.
#pragma once

#include "audio/core/audio_mixer_group_id.h"
#include "audio/core/audio_source_pool.h"
#include "audio/core/mixer_levels.h"
#include "audio/core/music_player.h"
#include "audio/core/sound_set_entry.h"
#include "audio/core/ui_sound.h"
#include "engine_api/math/animation_curve.h"
#include "engine_api/objects/delegate.h"
#include "engine_api/objects/subscription.h"
#include "engine_api/resources/async_operation.h"
#include "foundation/containers/int_point.h"
#include "foundation/core/manager.h"
#include "ui/sound/ui_sound_player.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace sitework {

class AmbientSoundEmitter;
class AudioSourceHandle;
struct AmbientEmitterSettings;
class IAmbientSoundZone;
enum class GameOption;

class AudioManager final : public Manager<AudioManager>, public IUISoundPlayer {
public:
    /// Where the player's machine is, or nothing while there is none. The machines set it; until then the zones
    /// that follow the machine stay quiet.
    using MachinePositionSource = std::function<std::optional<Vector3>()>;

    AudioManager();
    ~AudioManager() override;

    /// For an id without a group, a warning and the group of `Default`.
    static AudioMixerGroup GetMixerGroup(AudioMixerGroupId id);
    /// Over distance divided by the source's maximum; sources that use it set their roll-off to `Custom`.
    static const AnimationCurve& GetRolloffCurve();
    /// Metres beyond which a machine's sounds are not heard: its parts' loops and one-shots, and its drive's.
    static constexpr float kMachineSoundRange = 200;

    /// The first entry of `uiSounds` with that id, flat, through the interface group; an id without a clip is
    /// silent. Some ids duck the music for the length of their clip.
    void PlayUISound(std::int32_t id);
    void PlayUISound(UISoundId id) override { PlayUISound(static_cast<std::int32_t>(id)); }

    /// Under `parent`, or the pool's own; at `position` in the world, or on the parent when that is zero.
    Ref<AudioSource> GetPooledSource(Ref<Transform> parent, const Vector3& position);
    void ReleasePooledSource(Ref<AudioSource> source);
    /// Stops the loop, waits until the source falls silent, releases it and then calls `onDone`.
    void ReleaseWhenDone(Ref<AudioSource> source, Action onDone = {});

    /// Writes the four clips of the first set with the id; without one the clips stay as they are.
    void GetSoundSetClips(std::int32_t id, std::shared_ptr<AudioClip>& soft, std::shared_ptr<AudioClip>& medium,
                          std::shared_ptr<AudioClip>& hard, std::shared_ptr<AudioClip>& oneShot) const;

    /// A zone listed already logs an error and stays listed once.
    void RegisterZone(Ref<IAmbientSoundZone> zone);
    void UnregisterZone(const Ref<IAmbientSoundZone>& zone);
    std::size_t GetZoneCount() const { return zones.size(); }

    // The ambience: two crossfaded loops by the cell and the day phase, the wind over the site, the rain.
    /// Names of clips under `kAmbienceFolder`; one that loads nothing leaves the stored one.
    void SetAmbienceClips(const std::string& dayName, const std::string& nightName);
    void OnDayPhaseChanged(int phase);
    /// What the ambience hears of the world: the day phase (1 day, 2 night), the wind's and the rain's strength,
    /// 0 to 1. The environment sets it while it lives; without it the day is still and dry.
    struct WeatherSource {
        Delegate<int()> dayPhase;
        Delegate<float()> wind;
        Delegate<float()> rain;
    };
    static void SetWeatherSource(WeatherSource source);
    /// How many of the town's people are near the camera. The crowd sets it while it lives; without it nobody is.
    static void SetCharacterSource(Delegate<int()> nearCharacters);
    /// 1 by day, 2 by night; day without an environment.
    static int CurrentDayPhase();
    /// Seconds of unscaled time.
    void UpdateAmbience(bool showroomOpen, float unscaledDeltaTime);
    const std::string& GetAmbienceClipName() const { return ambienceClipName; }
    float GetCrossfadePosition() const { return crossfadePosition; }
    float GetWindLevel() const { return windLevel; }
    float GetGroundLevel() const { return groundLevel; }
    float GetCharacterLevel() const { return characterLevel; }
    const Ref<AudioSourceHandle>& GetCurrentAmbience() const { return currentAmbience; }
    const Ref<AudioSourceHandle>& GetPreviousAmbience() const { return previousAmbience; }
    static constexpr std::string_view kAmbienceFolder = "audio/ambience/";
    static void SetMachinePositionSource(MachinePositionSource source);

    // The placed sounds of the streamed cells.
    /// A cell's content on its way: when `operation` is done, `records` gives its emitter records (none when the
    /// cell has no content).
    struct CellEmitterLoad {
        AsyncOperation operation;
        std::function<std::vector<AmbientEmitterSettings>()> records;
    };
    /// A cell that came into the streaming window: its emitters start once its content has loaded. A cell that has
    /// them, or whose load is on its way, is left as it is.
    void OnCellLoaded(IntPoint cell, CellEmitterLoad load);
    /// Stops the cell's emitters; a load still on its way for it is dropped when it arrives.
    void OnCellUnloaded(IntPoint cell);
    void ClearCellEmitters();
    /// A free emitter of the pool, or a new one, started with `settings`.
    Ref<AmbientSoundEmitter> GetPooledEmitter(const AmbientEmitterSettings& settings);
    /// An emitter that has stopped goes back to the pool.
    void ReleaseEmitter(Ref<AmbientSoundEmitter> emitter);
    std::size_t GetActiveEmitterCount() const { return activeEmitters.size(); }
    /// Those of a cell, or none.
    const std::vector<Ref<AmbientSoundEmitter>>* GetCellEmitters(IntPoint cell) const;
    /// One emitter in turn learns whether the camera at `camera` hears it: one a frame.
    void UpdateEmitterRange(const Vector3& camera);

    /// The player's levels, 0 to 10.
    void SetMusicVolume(float level);
    void SetEffectsVolume(float level);
    void SetMainVolume(int level);
    /// 0 is the normal mix, 1 that of the highlight view.
    void SetSnapshotBlend(float highlight);
    /// Decibels.
    float GetMixerValue(MixerParameter parameter) const;
    void SetMixerValue(MixerParameter parameter, float decibels);

    void PlayJingle(std::shared_ptr<AudioClip> clip);
    /// The player is at work: the music hears it. Nothing without the manager, as in a scene without sound.
    static void MarkActivity();

    /// Whether the set-up found everything it needs.
    bool IsReady() const { return sourcePool.has_value(); }

    std::shared_ptr<AudioMixer> mixer;
    /// Parent of the free pooled sources.
    Ref<Transform> sourceParent;
    /// What every pooled source is made from and goes back to.
    Ref<AudioSource> sourceTemplate;
    Ref<AudioSourceHandle> ambienceSourceA;
    Ref<AudioSourceHandle> ambienceSourceB;
    /// The wind that rises with the camera over the site and with the weather's gusts.
    Ref<AudioSourceHandle> windSource;
    /// The rain, as loud as the weather's rain.
    Ref<AudioSourceHandle> rainSource;
    /// What the showroom plays in place of the world.
    Ref<AudioSourceHandle> showroomSource;
    /// The town's people about the camera: voices and steps.
    Ref<AudioSourceHandle> characterSource;
    /// People near the camera at which their layer is at its full level.
    float characterCountFull = 15;
    std::string defaultDayAmbience;
    std::string defaultNightAmbience;
    /// Per second: a crossfade takes ten seconds.
    float crossfadeSpeed = 0.1f;
    float referenceHeight = 0;
    float windMinHeight = 15;
    float windMaxHeight = 60;
    float groundFadeHeight = 300;
    std::vector<UISound> uiSounds;
    /// A celebration's rocket going up, and its burst.
    std::shared_ptr<AudioClip> celebrationClipA;
    std::shared_ptr<AudioClip> celebrationClipB;
    /// The knocks of the cargo types, by the id that each type names.
    std::vector<SoundSetEntry> soundSets;
    /// Other parts of the game reach the music through here.
    MusicPlayer musicPlayer;

    // Levels that the sounds of the world read, 0 to 1.
    float ambienceVolume = 1;
    float emitterVolume = 1;
    float trafficVolume = 1;
    /// Metres within which traffic is heard; its square is refreshed every frame.
    float trafficDistance = 100;
    float TrafficDistanceSquared() const { return trafficDistanceSquared; }

    static void DescribeFields(FieldTable<AudioManager>& fields);

protected:
    Routine OnInitialize() override;
    /// The game starts: the frame's work begins, unless it runs already from the set-up on.
    Routine OnPrepare() override;
    /// The game is left: the streamed emitters stop and the music goes back to the title.
    Routine Deactivate() override;

private:
    /// Subscribes the frame's work once, however often it is asked for.
    void StartFrameWork();
    void OnFrame();
    void TickZones();
    void ApplyOption(GameOption option);
    void FillMixerGroups();
    static Routine WaitUntilSilent(Ref<AudioSource> source, Action onDone);

    std::optional<AudioSourcePool> sourcePool;
    std::optional<MixerLevels> levels;
    bool frameWorkSubscribed = false;
    void SwapAmbience(std::shared_ptr<AudioClip> clip, const std::string& name);
    std::string WantedAmbience() const;

    Routine LoadCellEmitters(IntPoint cell, std::uint32_t ticket, CellEmitterLoad load);

    std::vector<Ref<IAmbientSoundZone>> zones;
    std::unordered_map<IntPoint, std::vector<Ref<AmbientSoundEmitter>>> cellEmitters;
    std::vector<Ref<AmbientSoundEmitter>> activeEmitters;
    /// The cells whose content is on its way, with the number of their load.
    std::unordered_map<IntPoint, std::uint32_t> pendingCells;
    std::uint32_t nextTicket = 0;
    std::size_t nextRangeCheck = 0;
    Ref<AudioSourceHandle> currentAmbience;
    Ref<AudioSourceHandle> previousAmbience;
    std::array<float, 2> ambienceWeights{0, 0};
    std::string ambienceClipName;
    std::string dayAmbienceName;
    std::string nightAmbienceName;
    float crossfadePosition = 1;
    float windLevel = 0;
    float groundLevel = 0;
    float showroomFade = 0;
    float rainLevel = 0;
    float characterLevel = 0;
    Subscription optionsSubscription;
    float trafficDistanceSquared = 100;
};

} // namespace sitework
