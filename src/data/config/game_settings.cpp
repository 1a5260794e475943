// The device's graphics settings: a quality preset that sets a group of detail values, the view distance and the
// resolution level.
#include "data/config/game_settings.h"

#include "engine_api/rendering/render_settings.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "engine_api/system/preferences.h"

#include <algorithm>
#include <array>

namespace sitework {

namespace {

constexpr std::string_view kPresetKey = "graphics.qualityPreset";
constexpr std::string_view kResolutionKey = "graphics.resolutionLevel";
constexpr float kMinDetailDistanceFactor = 1.0f;
constexpr float kMaxDetailDistanceFactor = 3.0f;
// Entries 0 to 2 belong to the view distance levels; the last one serves any level outside them.
constexpr std::array<float, 4> kFarClipDistances{1000.0f, 750.0f, 500.0f, 750.0f};

// Used both for the fixed rows of the preset table and for the values in force, which single
// setters may move away from their row.
struct PresetValues {
    std::int32_t textureReduction;
    std::int32_t viewDistance;
    std::int32_t assetDetailLevel;
    float detailDistanceFactor;
    bool attachmentEffects;
    bool traffic;
    bool worldDetailObjects;
    bool highQualityEnvironment;
    bool detailProps;
    bool ambientProps;
    bool realtimeReflections;
};

// The row number is the preset number, and the columns follow the field order of PresetValues, so
// a new field needs a value at the same place in each row.
constexpr std::array<PresetValues, 3> kPresets{{
    {0, 0, 0, 1.0f, true, true, true, true, true, true, true},
    {1, 1, 0, 1.9f, true, true, false, false, true, false, true},
    {1, 2, 2, 2.7f, false, false, false, false, false, false, false},
}};

/// What each preset asks of the renderer: the highest draws as the engine starts, the lowest keeps a processor that
/// rasterises in software at a playable rate.
struct RenderQuality {
    ShadowQuality shadows;
    int shadowResolution; // texels along a side
    int antiAliasing;     // samples for each pixel
    float renderScale;    // of the screen's resolution, for the cameras
    bool colorGrading;
};

// Shares its index with kPresets. SetQualityPreset checks the number against the size of kPresets
// alone, so both tables need the same number of rows.
constexpr std::array<RenderQuality, 3> kRenderQualities{{
    {ShadowQuality::Soft, 2048, 4, 1.0f, true},
    {ShadowQuality::Hard, 1024, 2, 1.0f, true},
    {ShadowQuality::Off, 512, 0, 0.5f, false},
}};

// Writes straight into the engine's current settings and raises nothing itself; no copy is kept in
// SettingsState.
void ApplyRenderQuality(const RenderQuality& quality) {
    QualitySettings& settings = QualitySettings::Current();
    settings.shadows = quality.shadows;
    settings.shadowResolution = quality.shadowResolution;
    settings.antiAliasing = quality.antiAliasing;
    settings.renderScale = quality.renderScale;
    settings.colorGrading = quality.colorGrading;
}

struct SettingsState {
    std::int32_t preset = 0;
    // Matches the preset number above, so number and values agree before any preset is applied.
    PresetValues values = kPresets[0];
    std::int32_t resolutionLevel = 0;
    Event<GraphicsSetting> changed;
    Event<std::int32_t> presetChanged;
};

EngineStatic<SettingsState> state;

void Notify(GraphicsSetting setting) {
    state->changed.Raise(setting);
}

/// Applied only when the value changes.
void StoreIfChanged(bool PresetValues::* field, bool on, GraphicsSetting setting) {
    // Going from preset 0 to 1 leaves traffic on, so its listeners hear nothing, while the world
    // detail objects go from on to off and are announced.
    if (state->values.*field != on) {
        state->values.*field = on;
        Notify(setting);
    }
}

// Raises the notice even for an equal value, so listeners of these settings must cope with being
// told the same thing twice.
void StoreAlways(bool PresetValues::* field, bool on, GraphicsSetting setting) {
    state->values.*field = on;
    Notify(setting);
}

} // namespace

std::int32_t GameSettings::GetQualityPreset() {
    return state->preset;
}

void GameSettings::SelectQualityPreset(std::int32_t preset) {
    // Preset 0 is in force from the start, so choosing it first applies nothing, and the renderer
    // keeps the settings it started with.
    if (preset == state->preset) {
        return;
    }
    SetQualityPreset(preset);
    Preferences::SetInt(kPresetKey, preset);
}

void GameSettings::SetQualityPreset(std::int32_t preset) {
    // Stored before the values, so a listener called by one of the setters below already reads the
    // new number, while later values are still those from before.
    state->preset = preset;
    // A number outside the table is kept and announced, but changes no values: after preset 1, a
    // preset of 5 leaves the view distance at 1.
    if (preset >= 0 && preset < static_cast<std::int32_t>(kPresets.size())) {
        const PresetValues& values = kPresets[static_cast<std::size_t>(preset)];
        SetTextureReduction(values.textureReduction);
        SetViewDistance(values.viewDistance);
        SetAssetDetailLevel(values.assetDetailLevel);
        SetDetailDistanceFactor(values.detailDistanceFactor);
        SetAttachmentEffects(values.attachmentEffects);
        SetTrafficEnabled(values.traffic);
        SetWorldDetailObjects(values.worldDetailObjects);
        SetHighQualityEnvironment(values.highQualityEnvironment);
        SetDetailProps(values.detailProps);
        SetAmbientProps(values.ambientProps);
        SetRealtimeReflections(values.realtimeReflections);
        // Done ahead of the notices below, so their listeners find the renderer's settings already
        // changed.
        ApplyRenderQuality(kRenderQualities[static_cast<std::size_t>(preset)]);
    }
    // Comes last on purpose of order: a listener that waits for this notice reads a complete set
    // of values. The event with the preset number follows it.
    Notify(GraphicsSetting::QualityPreset);
    state->presetChanged.Raise(preset);
}

std::int32_t GameSettings::GetChosenQualityPreset() {
    // A stored number is returned as it is, without a range check.
    return Preferences::HasKey(kPresetKey) ? Preferences::GetInt(kPresetKey) : state->preset;
}

void GameSettings::ChooseQualityPreset(std::int32_t preset) {
    // The preference is written outside this test. Suppose 2 is stored but not yet loaded and 0 is
    // in force: choosing 0 applies nothing, yet must replace the 2, or the next load would bring
    // it back.
    if (preset != state->preset) {
        SetQualityPreset(preset);
    }
    Preferences::SetInt(kPresetKey, preset);
}

void GameSettings::LoadFromPrefs() {
    // Without a stored choice the preset in force stays, and nothing is written for it.
    if (Preferences::HasKey(kPresetKey)) {
        SelectQualityPreset(Preferences::GetInt(kPresetKey));
    }
    // With no stored level the current one is passed on, and SetResolutionLevel writes it to the
    // preferences, so the key exists after the first load.
    SetResolutionLevel(Preferences::HasKey(kResolutionKey) ? Preferences::GetInt(kResolutionKey)
                                                           : state->resolutionLevel);
}

std::int32_t GameSettings::GetTextureReduction() {
    return state->values.textureReduction;
}

// Unlike the view distance, this raises its notice even when the number of steps stays the same.
void GameSettings::SetTextureReduction(std::int32_t steps) {
    state->values.textureReduction = steps;
    Notify(GraphicsSetting::TextureReduction);
}

std::int32_t GameSettings::GetViewDistance() {
    return state->values.viewDistance;
}

void GameSettings::SetViewDistance(std::int32_t level) {
    // Listeners are told of real changes only. The level is not clamped here; GetFarClipDistance
    // deals with one outside 0 to 2.
    if (level != state->values.viewDistance) {
        state->values.viewDistance = level;
        Notify(GraphicsSetting::ViewDistance);
    }
}

float GameSettings::GetFarClipDistance() {
    const std::int32_t level = state->values.viewDistance;
    // Level 2 gives 500, while -1 or 7 picks the last entry, 750. The range is tested before the
    // cast, so a negative level cannot become a huge index.
    return kFarClipDistances[level >= 0 && level < 3 ? static_cast<std::size_t>(level) : kFarClipDistances.size() - 1];
}

std::int32_t GameSettings::GetAssetDetailLevel() {
    return state->values.assetDetailLevel;
}

void GameSettings::SetAssetDetailLevel(std::int32_t level) {
    state->values.assetDetailLevel = level;
    Notify(GraphicsSetting::AssetDetailLevel);
}

float GameSettings::GetDetailDistanceFactor() {
    return state->values.detailDistanceFactor;
}

void GameSettings::SetDetailDistanceFactor(float factor) {
    // A factor of 0.5 is stored as 1.0 and one of 4.0 as 3.0. The presets' own factors, 1.0, 1.9
    // and 2.7, pass unchanged.
    state->values.detailDistanceFactor = std::clamp(factor, kMinDetailDistanceFactor, kMaxDetailDistanceFactor);
    Notify(GraphicsSetting::DetailDistanceFactor);
}

bool GameSettings::GetAttachmentEffects() {
    return state->values.attachmentEffects;
}
void GameSettings::SetAttachmentEffects(bool on) {
    StoreIfChanged(&PresetValues::attachmentEffects, on, GraphicsSetting::AttachmentEffects);
}
bool GameSettings::GetTrafficEnabled() {
    return state->values.traffic;
}
// Kept apart from the traffic density in GameOptions: setting one does not alter the other.
void GameSettings::SetTrafficEnabled(bool on) {
    StoreIfChanged(&PresetValues::traffic, on, GraphicsSetting::Traffic);
}
bool GameSettings::GetWorldDetailObjects() {
    return state->values.worldDetailObjects;
}
void GameSettings::SetWorldDetailObjects(bool on) {
    StoreIfChanged(&PresetValues::worldDetailObjects, on, GraphicsSetting::WorldDetailObjects);
}
bool GameSettings::GetHighQualityEnvironment() {
    return state->values.highQualityEnvironment;
}
void GameSettings::SetHighQualityEnvironment(bool on) {
    StoreIfChanged(&PresetValues::highQualityEnvironment, on, GraphicsSetting::HighQualityEnvironment);
}
bool GameSettings::GetDetailProps() {
    return state->values.detailProps;
}
void GameSettings::SetDetailProps(bool on) {
    StoreAlways(&PresetValues::detailProps, on, GraphicsSetting::DetailProps);
}
bool GameSettings::GetAmbientProps() {
    return state->values.ambientProps;
}
void GameSettings::SetAmbientProps(bool on) {
    StoreAlways(&PresetValues::ambientProps, on, GraphicsSetting::AmbientProps);
}
bool GameSettings::GetRealtimeReflections() {
    return state->values.realtimeReflections;
}
void GameSettings::SetRealtimeReflections(bool on) {
    StoreAlways(&PresetValues::realtimeReflections, on, GraphicsSetting::RealtimeReflections);
}

std::int32_t GameSettings::GetResolutionLevel() {
    return state->resolutionLevel;
}

void GameSettings::SetResolutionLevel(std::int32_t level) {
    // Logged before the assignment, while the old level can still be read.
    Log::Info("Resolution level {} -> {}", state->resolutionLevel, level);
    state->resolutionLevel = level;
    Notify(GraphicsSetting::ResolutionLevel);
    // Written after the listeners have run, and for an unchanged level too. The level is neither
    // clamped nor compared.
    Preferences::SetInt(kResolutionKey, level);
}

// Subscribing to this event directly brings no replay: the listener hears of the next applied
// preset, not of the one in force.
Event<std::int32_t>& GameSettings::QualityPresetChanged() {
    return state->presetChanged;
}

Subscription GameSettings::Subscribe(Event<GraphicsSetting>::Listener listener) {
    // ResolutionLevel has to stay the last enumerator, or this bound must move with it. The
    // thirteen calls begin with QualityPreset, whereas applying a preset announces it after its
    // values.
    for (int setting = 0; setting <= static_cast<int>(GraphicsSetting::ResolutionLevel); ++setting) {
        listener(static_cast<GraphicsSetting>(setting));
    }
    return state->changed.Subscribe(std::move(listener));
}

} // namespace sitework
