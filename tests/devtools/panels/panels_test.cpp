/*
 * Drives the developer tool windows as a user would, with a settings file in a temporary folder
 * and mouse events queued to the engine. A test writes the switch first and then calls
 * StartIfEnabled, which reads it; widgets are then found by name or text through the interface's
 * locator, which knows them only after frames have run. The information bar and the traffic
 * shading switch are checked by what they change outside themselves: active objects, ambient light
 * and the shader of a material.
 */
#include "data/ini/ini_settings.h"
#include "devtools/panels/developer_tools.h"
#include "devtools/panels/info_panel_gui.h"
#include "devtools/panels/shader_toggle.h"
#include "engine/gui/gui_system.h"
#include "engine/input/input_event.h"
#include "engine_api/gui/gui.h"
#include "engine_api/rendering/render_settings.h"
#include "engine_api/resources/resources.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sitework {
namespace {

class DeveloperToolsTest : public test::EngineTest {
protected:
    // Points the settings at a file in this test's own folder and writes the switch there. Call it
    // before StartIfEnabled.
    void UseSettings(bool tools) {
        IniSettings::UseFile(folder.Path() / "settings.ini");
        IniSettings::SetBool(DeveloperTools::kSettingsSection, DeveloperTools::kSettingsKey, tools);
    }
    /// A press and release of the mouse over what the interface shows by that name, or that text.
    void Click(std::string_view name, bool byText = false) {
        const auto& locator = engine::GuiSystem::Get().Locator();
        const std::optional<engine::WidgetPlace> place = byText ? locator.FindText(name) : locator.FindWidget(name);
        // A failed ASSERT leaves only this helper, so the calling test goes on after a widget that
        // wasn't found.
        ASSERT_TRUE(place && place->reachable) << name;
        // Move, press and release each get a frame of their own, so the interface sees the pointer
        // in place before the button goes down, and the press before the release.
        engine::QueueInput(engine::MouseMoveEvent{place->center});
        RunFrames(1);
        engine::QueueInput(engine::KeyEvent{KeyCode::Mouse0, true});
        RunFrames(1);
        engine::QueueInput(engine::KeyEvent{KeyCode::Mouse0, false});
        RunFrames(2);
    }
    test::TemporaryDirectory folder;
};

TEST_F(DeveloperToolsTest, OnlyTheTechnicalSettingsStartTheToolsAndTheirLayerRunsOnlyThen) {
    UseSettings(false);
    EXPECT_FALSE(DeveloperTools::StartIfEnabled());
    RunFrames(3);
    // With the tools off the interface layer doesn't run at all, not even empty.
    EXPECT_EQ(engine::GuiSystem::Get().FramesRun(), 0);

    IniSettings::SetString(DeveloperTools::kSettingsSection, DeveloperTools::kSettingsKey, "yes please");
    EXPECT_FALSE(DeveloperTools::StartIfEnabled());
    EXPECT_EQ(TakeWarnings().size(), 1u) << "a mistyped switch is told of and leaves the tools off";

    UseSettings(true);
    const Ref<DeveloperTools> tools = DeveloperTools::StartIfEnabled();
    ASSERT_TRUE(tools);
    // Logged once the tools are running, so that the log window has a known line to show.
    Log::Warning("a line for the log window");
    TakeWarnings();
    RunFrames(20);
    EXPECT_EQ(engine::GuiSystem::Get().FramesRun(), 20);
    EXPECT_TRUE(engine::GuiSystem::Get().Locator().FindText("a line for the log window"));
    EXPECT_TRUE(engine::GuiSystem::Get().Locator().FindWidget("Developer/Profiling"));
    EXPECT_GT(tools->FrameSampler().CallCount(), 15);
    EXPECT_GT(tools->PanelsSampler().Elapsed(), 0);
}

/// While the developer menu is open its header and tabs stay in sight: the windows stand below them, as they lay among
/// themselves, and go back up once it closes.
TEST_F(DeveloperToolsTest, TheWindowsKeepClearOfABandAtTheTopAndComeBack) {
    UseSettings(true);
    const Ref<DeveloperTools> tools = DeveloperTools::StartIfEnabled();
    ASSERT_TRUE(tools);
    RunFrames(2);
    // Where the tool window's row shows on the screen, in pixels.
    const auto height = [] {
        // A row that isn't found gives -1, which the check for a height above zero then catches.
        const std::optional<engine::WidgetPlace> place = engine::GuiSystem::Get().Locator().FindWidget("Developer/Log");
        return place ? place->center.y : -1.0f;
    };
    const float before = height();
    ASSERT_GT(before, 0);

    tools->KeepClearOfTop(120);
    RunFrames(2);
    EXPECT_EQ(tools->ClearanceShift(), 120);
    // The shift is counted in points and the row's place in pixels: at 2 pixels per point, 120
    // points would move it 240 pixels. Taking the absolute value leaves open which way y grows.
    EXPECT_FLOAT_EQ(std::abs(height() - before), 120 * Gui::PixelsPerPoint())
        << "the highest window stands its margin below the band";
    tools->KeepClearOfTop(120);
    EXPECT_EQ(tools->ClearanceShift(), 120) << "asked again, nothing moves further";

    tools->KeepClearOfTop(0);
    RunFrames(2);
    EXPECT_EQ(tools->ClearanceShift(), 0);
    EXPECT_FLOAT_EQ(height(), before);
}

TEST_F(DeveloperToolsTest, TheInformationBarsPresetsSwitchTheirObjectsAndTheAmbientLight) {
    GameObject& host = GameObject::Create("Host");
    InfoPanelGui& bar = host.AddComponent<InfoPanelGui>();
    GameObject& dayLamp = GameObject::Create("Day lamp");
    GameObject& nightLamp = GameObject::Create("Night lamp");
    // The array counts from 0 and SetPreset from 1, so presets[2] is preset 3. The second preset
    // is left without an object.
    bar.presets[0].first = &dayLamp;
    bar.presets[2].first = &nightLamp;
    RunFrames(1);
    EXPECT_EQ(bar.CurrentPreset(), 1) << "the bar starts on the first preset";
    EXPECT_FALSE(nightLamp.IsActiveSelf());
    bar.SetPreset(3);
    EXPECT_TRUE(nightLamp.IsActiveSelf());
    EXPECT_FALSE(dayLamp.IsActiveSelf());
    EXPECT_EQ(RenderSettings::Current().ambientSky, bar.presets[2].ambient);
    // A number past the last preset changes nothing: preset 3 stays current and its lamp stays on.
    bar.SetPreset(4);
    EXPECT_EQ(bar.CurrentPreset(), 3);
    EXPECT_TRUE(nightLamp.IsActiveSelf());
}

TEST_F(DeveloperToolsTest, TheTrafficShadingRowTurnsTheCarsFlatByItsButtonAndLitAgainAsItGoes) {
    UseSettings(true);
    ASSERT_TRUE(DeveloperTools::StartIfEnabled());
    RunFrames(2);
    // The test holds the material itself and watches its shader, since that is what the switch
    // changes.
    const auto paint = Resources::Load<Material>("traffic/car_paint");
    const auto lit = Resources::Load<Shader>("shaders/lit");
    const auto flat = Resources::Load<Shader>("shaders/unlit");
    ASSERT_EQ(paint->GetShader(), lit);
    EXPECT_FALSE(ShaderToggle::Instance());

    Click("Developer/Traffic shading");
    const Ref<ShaderToggle> shading = ShaderToggle::Instance();
    ASSERT_TRUE(shading);
    EXPECT_EQ(paint->GetShader(), lit) << "the cars start lit";
    Click(ShaderToggle::kShaderBLabel, true);
    EXPECT_EQ(paint->GetShader(), flat);
    // The button names the shader a click would bring, so while the cars are flat it offers the
    // lit one.
    EXPECT_TRUE(engine::GuiSystem::Get().Locator().FindText(ShaderToggle::kShaderALabel));

    // A second switch takes itself away at once, and the first one goes on working.
    GameObject::Create("Second").AddComponent<ShaderToggle>();
    // The second switch needs this frame to find the first and remove itself.
    RunFrames(1);
    EXPECT_EQ(ShaderToggle::Instance(), shading);
    EXPECT_EQ(FindObjectsOfType<ShaderToggle>().size(), 1u);
    Click(ShaderToggle::kShaderALabel, true);
    EXPECT_EQ(paint->GetShader(), lit);
    Click(ShaderToggle::kShaderBLabel, true);
    EXPECT_EQ(paint->GetShader(), flat);

    // The row off takes the switch away and leaves the cars lit.
    Click("Developer/Traffic shading");
    // The cars are flat at this point, so the lit shader afterwards shows that removing the switch
    // puts the material back.
    EXPECT_FALSE(ShaderToggle::Instance());
    EXPECT_EQ(paint->GetShader(), lit);
    EXPECT_FALSE(engine::GuiSystem::Get().Locator().FindText(ShaderToggle::kShaderALabel));
}

} // namespace
} // namespace sitework
