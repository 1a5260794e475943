// A bar along the bottom of the screen for looking at a scene: a banner, a button to the developer's guide and three
// lighting presets, each switching its own objects on and the others off and setting the ambient light.
#include "devtools/panels/info_panel_gui.h"

#include "devtools/log/stack_trace.h"
#include "engine_api/input/input.h"
#include "engine_api/rendering/render_settings.h"
#include "engine_api/rendering/texture.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/application.h"

#include <algorithm>

namespace sitework {
namespace {

/// Over the developer's windows, so that the bar stays readable.
constexpr int kLayerDepth = 1100;
constexpr float kButtonWidth = 96;
constexpr float kButtonHeight = 40;
// The index counts for more than the caption: 0 opens the guide, 1 to 3 are passed to SetPreset as
// they stand, and 4 is a mark whose click does nothing. A change of order here has to be matched
// in buttonPictures, presets and the click handling in OnGUI.
constexpr std::array<const char*, 5> kCaptions{"Guide", "Day", "Dusk", "Night", "Sitework"};

} // namespace

void InfoPanelGui::DescribeFields(FieldTable<InfoPanelGui>& fields) {
    fields.Add("hidden", &InfoPanelGui::hidden);
}
SITEWORK_COMPONENT(InfoPanelGui);

// The parts are joined with no separator, so the project root has to end with a slash for the path
// to hold together.
std::string InfoPanelGui::GuideAddress() {
    return "file://" + StackTraceUtil::ProjectRoot() + "docs/devtools.md";
}

void InfoPanelGui::Start() {
    SetPreset(1);
}

void InfoPanelGui::OnEnable() {
    layer = std::make_unique<GuiLayer>(kLayerDepth, [this] { OnGUI(); });
}

// The layer's callback holds a bare pointer to this object, so the layer must not outlive it.
// Dropping the layer here also takes the bar off the screen while the component is disabled.
void InfoPanelGui::OnDisable() {
    layer.reset();
}

void InfoPanelGui::SetPreset(int preset) {
    if (preset < 1 || preset > kPresetCount) {
        return;
    }
    // Every preset is gone through, not just the previous one, so the result doesn't depend on
    // what was active before. An object listed in two presets ends up as the later of them leaves
    // it, so each object belongs in one preset only.
    for (int i = 0; i < kPresetCount; ++i) {
        const bool chosen = i == preset - 1;
        for (const Ref<GameObject>& object :
             {presets[static_cast<std::size_t>(i)].first, presets[static_cast<std::size_t>(i)].second}) {
            if (object) {
                object->SetActive(chosen);
            }
        }
    }
    const Color ambient = presets[static_cast<std::size_t>(preset - 1)].ambient;
    RenderSettings& settings = RenderSettings::Current();
    settings.ambientSky = ambient;
    // The ground light is the sky colour darkened, blue the most and red the least, which makes it
    // warmer. Day's 0.62, 0.70, 0.84 becomes 0.496, 0.525, 0.588.
    settings.ambientGround = Color{ambient.r * 0.8f, ambient.g * 0.75f, ambient.b * 0.7f, ambient.a};
    current = preset;
}

// The keys reach only the first two presets; the third is chosen with its button.
void InfoPanelGui::Update() {
    if (Input::GetKeyUp(kFirstPresetKey)) {
        SetPreset(1);
    }
    if (Input::GetKeyUp(kSecondPresetKey)) {
        SetPreset(2);
    }
    // The first value leads: it is read once and written to both on every frame, so the second
    // follows it even when no key is released. The clamp holds a nudge at the ends: 0.98 + 0.05
    // gives 1.
    if (firstAdjusted && secondAdjusted) {
        float value = firstAdjusted->UnitValue();
        if (Input::GetKeyUp(KeyCode::M)) {
            value = std::clamp(value + kNudge, 0.0f, 1.0f);
        }
        if (Input::GetKeyUp(KeyCode::N)) {
            value = std::clamp(value - kNudge, 0.0f, 1.0f);
        }
        firstAdjusted->SetUnitValue(value);
        secondAdjusted->SetUnitValue(value);
    }
}

void InfoPanelGui::DrawTextureAt(const std::shared_ptr<Texture>& texture, float x, float y) {
    if (texture) {
        Gui::SetColor(Color::White());
        Gui::DrawTexture({x, y, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())}, texture);
    }
}

void InfoPanelGui::OnGUI() {
    if (hidden) {
        return;
    }
    const Vector2 screen = Gui::ScreenSize();
    Gui::SetColor(Color::White());
    const Rect bannerRect{0, screen.y - kBannerHeight, screen.x, kBannerHeight};
    if (banner) {
        Gui::DrawTexture(bannerRect, banner);
    } else {
        Gui::DrawRect(bannerRect, {0.05f, 0.07f, 0.10f, 0.82f});
        // A copy of the skin's label style, since changing the shared one would alter every label
        // drawn with it.
        auto title = std::make_shared<GuiStyle>(*Gui::skin().label);
        title->fontSize = 18;
        title->bold = true;
        title->alignment = TextAnchor::TopRight;
        title->padding = {16, 16, 12, 12};
        // Before Start has run, current is still 0; the max below turns that into index 0, "Day",
        // instead of reading before the array.
        static constexpr std::array<const char*, 3> kNames{"Day", "Dusk", "Night"};
        Gui::Label(bannerRect,
                   GuiContent(std::string("Sitework  ·  ") +
                              kNames[static_cast<std::size_t>(std::max(current, 1) - 1)] + " light"),
                   title);
    }
    const float w = buttonPictures[1] ? static_cast<float>(buttonPictures[1]->Width()) : kButtonWidth;
    const float h = buttonPictures[1] ? static_cast<float>(buttonPictures[1]->Height()) : kButtonHeight;
    for (std::size_t i = 0; i < kCaptions.size(); ++i) {
        GuiStylePtr style;
        if (buttonPictures[i]) {
            style = std::make_shared<GuiStyle>();
            style->richText = true;
            style->alignment = TextAnchor::Center;
            style->normal.textColor = Color::White();
        }
        // With the default 96 by 40 buttons, the left edges fall at 20, 120, 220, 320 and 420, and
        // the row ends 16 points above the bottom of the screen.
        const Rect rect{20 + static_cast<float>(i) * (w + 4), screen.y - h - 16, w, h};
        if (buttonPictures[i]) {
            Gui::DrawTexture(rect, buttonPictures[i]);
        }
        Gui::SetNextControlName(std::string("Info bar/") + kCaptions[i]);
        // Taken before the click is handled, so after a change the underline moves on the next
        // OnGUI call.
        const bool on = static_cast<int>(i) == current;
        if (Gui::Button(rect, GuiContent(buttonPictures[i] ? std::string() : std::string(kCaptions[i])), style)) {
            if (i == 0) {
                Application::OpenURL(GuideAddress());
            } else if (i <= 3) {
                SetPreset(static_cast<int>(i));
            }
        }
        if (on) {
            Gui::DrawRect({rect.x, rect.YMax() - 3, rect.width, 3}, {0.35f, 0.7f, 1.0f, 1});
        }
    }
}

} // namespace sitework
