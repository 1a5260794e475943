/// The developer's windows over the game: a tool window that opens the others, the game's log with its levels, the
/// profiling timers, a strip chart of the frame's cost and the scene's information bar. Started only when the
/// technical settings of the data folder ask for them (`[Developer] tools = true` in settings.ini); a player never
/// meets them, and while they are off not one call reaches them in a frame.
#pragma once

#include "devtools/graph/data_graph_view.h"
#include "devtools/gui/gui_controls.h"
#include "devtools/gui/gui_list_box.h"
#include "devtools/gui/gui_page.h"
#include "devtools/profiling/profile_sampler.h"
#include "engine_api/objects/behaviour.h"

#include <array>
#include <memory>
#include <vector>

namespace sitework {

template <class T>
class FieldTable;
class InfoPanelGui;
class ShaderToggle;

class DeveloperTools : public Behaviour {
public:
    static constexpr std::string_view kSettingsSection = "Developer";
    static constexpr std::string_view kSettingsKey = "tools";
    /// The switch of the cars' shading that the tool window's row puts in the game.
    static constexpr std::string_view kTrafficShadingPrefab = "devtools/traffic_shading";
    static constexpr int kLayerDepth = 1000;

    /// Whether the technical settings switch the tools on.
    static bool IsEnabled();
    /// Makes the tools' object, kept across scenes, when the settings ask for it; none otherwise.
    static Ref<DeveloperTools> StartIfEnabled();

    static void DescribeFields(FieldTable<DeveloperTools>& fields);

    /// The timers that the profiling window shows.
    ProfileSampler& FrameSampler() { return frame; }
    ProfileSampler& GameSampler() { return game; }
    ProfileSampler& PanelsSampler() { return panels; }

    /// Opens or closes one of the windows that the tool window lists ("Log", "Profiling", "Graph").
    void ShowWindow(std::string_view name, bool shown);
    /// Keeps the windows below a band at the top of the screen (interface points from the top), such as the header
    /// and tabs of the developer menu while it is open: they move down together, as they lie, and back up by as much
    /// when the band is 0 again.
    void KeepClearOfTop(float top);
    /// How far the windows stand moved down now.
    float ClearanceShift() const { return shift; }

    void OnGUI();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    class GraphControl;

    std::shared_ptr<GuiWindow> MakeWindow(std::string title, Rect rect);
    void BuildToolsWindow();
    void BuildLogWindow();
    void BuildProfilingWindow();
    void BuildGraphWindow();
    void RefreshLog(bool force);
    void RefreshProfiling();
    void SetInfoBar(bool on);
    /// Puts the switch of the cars' shading in the game, or takes it away with the cars lit again.
    void SetTrafficShading(bool on);
    void Place(Vector2 screen);
    void ApplyClearance();
    std::array<GuiWindow*, 4> Windows() const;

    std::unique_ptr<GuiLayer> layer;
    ProfileSampler frame{"Frame"};
    ProfileSampler game{"Tools' update"};
    ProfileSampler panels{"Developer panels"};
    bool frameRunning = false;
    bool placed = false;
    float clearTop = 0;
    float shift = 0;

    std::shared_ptr<GuiWindow> tools;
    std::shared_ptr<GuiToggle> logToggle;
    std::shared_ptr<GuiToggle> profilingToggle;
    std::shared_ptr<GuiToggle> graphToggle;
    std::shared_ptr<GuiToggle> infoToggle;
    std::shared_ptr<GuiToggle> shadingToggle;
    std::shared_ptr<GuiValueSlider> opacity;
    std::shared_ptr<GuiLabel> opacityLabel;

    std::shared_ptr<GuiWindow> log;
    std::shared_ptr<GuiToggle> showInfo;
    std::shared_ptr<GuiToggle> showWarnings;
    std::shared_ptr<GuiToggle> showErrors;
    std::shared_ptr<GuiTextField> filter;
    std::shared_ptr<GuiListBox> lines;
    std::shared_ptr<GuiLabel> logStatus;
    std::uint64_t shownRevision = 0;
    int framesSinceLog = 0;
    bool logDirty = true;

    std::shared_ptr<GuiWindow> profiling;
    std::vector<std::shared_ptr<GuiLabel>> timerLabels;
    struct Reading {
        double elapsed = 0;
        double self = 0;
        int calls = 0;
    };
    std::vector<Reading> lastReadings;
    int framesSinceReading = 0;

    std::shared_ptr<GuiWindow> graph;
    std::shared_ptr<devtools::DataGraphView> chart;
    devtools::GraphChannel* frameChannel = nullptr;
    devtools::GraphChannel* panelsChannel = nullptr;
    std::shared_ptr<GuiValueSlider> span;
    double lastFrameElapsed = 0;
    double lastPanelsElapsed = 0;

    Ref<InfoPanelGui> infoBar;
    Ref<ShaderToggle> shading;
};

} // namespace sitework
