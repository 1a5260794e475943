/// A bar along the bottom of the screen for looking at a scene: a banner, a button to the developer's guide and
/// three lighting presets, each switching its own objects on and the others off and setting the ambient light.
#pragma once

#include "engine_api/gui/gui.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"

#include <array>
#include <memory>

namespace sitework {

template <class T>
class FieldTable;
class Texture;

/// A value from 0 to 1 that the bar's M and N keys nudge.
class IUnitValue {
public:
    virtual ~IUnitValue() = default;
    virtual float UnitValue() const = 0;
    virtual void SetUnitValue(float value) = 0;
};

class InfoPanelGui : public Behaviour {
public:
    static constexpr int kPresetCount = 3;
    static constexpr KeyCode kFirstPresetKey = KeyCode::F6;
    static constexpr KeyCode kSecondPresetKey = KeyCode::F7;
    static constexpr float kNudge = 0.05f;
    static constexpr float kBannerHeight = 120;

    struct Preset {
        Ref<GameObject> first;
        Ref<GameObject> second;
        Color ambient;
    };

    std::array<Preset, kPresetCount> presets{
        Preset{{}, {}, {0.62f, 0.70f, 0.84f, 1}}, // day
        Preset{{}, {}, {0.72f, 0.52f, 0.40f, 1}}, // dusk
        Preset{{}, {}, {0.16f, 0.19f, 0.30f, 1}}, // night
    };
    bool hidden = false;
    IUnitValue* firstAdjusted = nullptr;
    IUnitValue* secondAdjusted = nullptr;
    std::shared_ptr<Texture> banner;
    /// The guide, then the three presets and the mark; the first preset's picture sizes every button.
    std::array<std::shared_ptr<Texture>, 5> buttonPictures;

    static void DescribeFields(FieldTable<InfoPanelGui>& fields);

    /// 1, 2 or 3; any other number does nothing.
    void SetPreset(int preset);
    int CurrentPreset() const { return current; }
    /// Unscaled, in white.
    static void DrawTextureAt(const std::shared_ptr<Texture>& texture, float x, float y);
    /// Where the guide button leads.
    static std::string GuideAddress();

    void OnGUI();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::unique_ptr<GuiLayer> layer;
    int current = 0;
};

} // namespace sitework
