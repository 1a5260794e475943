/// The device's graphics settings: a quality preset that sets a group of detail values, the view distance and the
/// resolution level. The preset and the resolution level outlast the program in the preferences.
#pragma once

#include "engine_api/objects/event.h"

#include <cstdint>

namespace sitework {

enum class GraphicsSetting {
    QualityPreset,
    TextureReduction,
    ViewDistance,
    AssetDetailLevel,
    DetailDistanceFactor,
    AttachmentEffects,
    Traffic,
    WorldDetailObjects,
    HighQualityEnvironment,
    DetailProps,
    AmbientProps,
    RealtimeReflections,
    ResolutionLevel,
};

/// The camera, the attachment effects, traffic, the world streamer and the environment apply a setting by listening:
/// `Subscribe` hands a new listener every setting at once, so a part that comes late still applies what is in force.
/// A `QualityPreset` notice ends every applied preset, also one outside 0 to 2. Main thread only.
class GameSettings {
public:
    /// 0 is the highest quality, 2 the lowest.
    static std::int32_t GetQualityPreset();
    /// The player's choice: a new preset is applied and stored in the preferences; the same one does nothing.
    static void SelectQualityPreset(std::int32_t preset);
    /// Applies a preset's values without storing it.
    static void SetQualityPreset(std::int32_t preset);
    /// The preset that the game plays with: the stored choice, which a game-scene load applies, else the one in
    /// force. Out of a game the two may differ, since the stored one is applied only by the load.
    static std::int32_t GetChosenQualityPreset();
    /// The options' choice: stored even when it is the preset in force, so that the next load keeps it; a new one
    /// is applied as by `SelectQualityPreset`.
    static void ChooseQualityPreset(std::int32_t preset);
    /// The game-scene load: the stored preset, then the stored resolution level, which is always applied.
    static void LoadFromPrefs();

    static std::int32_t GetTextureReduction();
    static void SetTextureReduction(std::int32_t steps);
    static std::int32_t GetViewDistance();
    static void SetViewDistance(std::int32_t level);
    /// The far clip plane of the main camera for the view distance level, in metres.
    static float GetFarClipDistance();
    static std::int32_t GetAssetDetailLevel();
    static void SetAssetDetailLevel(std::int32_t level);
    /// 1 to 3.
    static float GetDetailDistanceFactor();
    static void SetDetailDistanceFactor(float factor);
    static bool GetAttachmentEffects();
    static void SetAttachmentEffects(bool on);
    static bool GetTrafficEnabled();
    static void SetTrafficEnabled(bool on);
    static bool GetWorldDetailObjects();
    static void SetWorldDetailObjects(bool on);
    static bool GetHighQualityEnvironment();
    static void SetHighQualityEnvironment(bool on);
    static bool GetDetailProps();
    static void SetDetailProps(bool on);
    static bool GetAmbientProps();
    static void SetAmbientProps(bool on);
    static bool GetRealtimeReflections();
    static void SetRealtimeReflections(bool on);
    /// Steps below the device's own resolution; stored in the preferences at every call.
    static std::int32_t GetResolutionLevel();
    static void SetResolutionLevel(std::int32_t level);

    static Subscription Subscribe(Event<GraphicsSetting>::Listener listener);
    /// Raised with the preset number at the end of every applied preset.
    static Event<std::int32_t>& QualityPresetChanged();
};

} // namespace sitework
