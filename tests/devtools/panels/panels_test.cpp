#include "data/ini/ini_settings.h"
#include "devtools/panels/developer_tools.h"
#include "devtools/panels/info_panel_gui.h"
#include "engine/gui/gui_system.h"
#include "engine_api/rendering/render_settings.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class DeveloperToolsTest : public test::EngineTest {
protected:
    void UseSettings(bool tools) {
        IniSettings::UseFile(folder.Path() / "settings.ini");
        IniSettings::SetBool(DeveloperTools::kSettingsSection, DeveloperTools::kSettingsKey, tools);
    }
    test::TemporaryDirectory folder;
};

TEST_F(DeveloperToolsTest, OnlyTheTechnicalSettingsStartTheToolsAndTheirLayerRunsOnlyThen) {
    UseSettings(false);
    EXPECT_FALSE(DeveloperTools::StartIfEnabled());
    RunFrames(3);
    EXPECT_EQ(engine::GuiSystem::Get().FramesRun(), 0);

    IniSettings::SetString(DeveloperTools::kSettingsSection, DeveloperTools::kSettingsKey, "yes please");
    EXPECT_FALSE(DeveloperTools::StartIfEnabled());
    EXPECT_EQ(TakeWarnings().size(), 1u) << "a mistyped switch is told of and leaves the tools off";

    UseSettings(true);
    const Ref<DeveloperTools> tools = DeveloperTools::StartIfEnabled();
    ASSERT_TRUE(tools);
    Log::Warning("a line for the log window");
    TakeWarnings();
    RunFrames(20);
    EXPECT_EQ(engine::GuiSystem::Get().FramesRun(), 20);
    EXPECT_TRUE(engine::GuiSystem::Get().Locator().FindText("a line for the log window"));
    EXPECT_TRUE(engine::GuiSystem::Get().Locator().FindWidget("Developer/Profiling"));
    EXPECT_GT(tools->FrameSampler().CallCount(), 15);
    EXPECT_GT(tools->PanelsSampler().Elapsed(), 0);
}

TEST_F(DeveloperToolsTest, TheInformationBarsPresetsSwitchTheirObjectsAndTheAmbientLight) {
    GameObject& host = GameObject::Create("Host");
    InfoPanelGui& bar = host.AddComponent<InfoPanelGui>();
    GameObject& dayLamp = GameObject::Create("Day lamp");
    GameObject& nightLamp = GameObject::Create("Night lamp");
    bar.presets[0].first = &dayLamp;
    bar.presets[2].first = &nightLamp;
    RunFrames(1);
    EXPECT_EQ(bar.CurrentPreset(), 1) << "the bar starts on the first preset";
    EXPECT_FALSE(nightLamp.IsActiveSelf());
    bar.SetPreset(3);
    EXPECT_TRUE(nightLamp.IsActiveSelf());
    EXPECT_FALSE(dayLamp.IsActiveSelf());
    EXPECT_EQ(RenderSettings::Current().ambientSky, bar.presets[2].ambient);
    bar.SetPreset(4);
    EXPECT_EQ(bar.CurrentPreset(), 3);
    EXPECT_TRUE(nightLamp.IsActiveSelf());
}

} // namespace
} // namespace sitework
