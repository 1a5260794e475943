/// The developer menu: a full-screen panel with a row of tabs, one page for each, that lets a developer look into and
/// drive the running game: missions, money and unlocks, the fleet, cargo, places and the running systems' switches.
/// It exists only in builds with the developer menu. It also watches the log: an error lights its log button until
/// the developer opens the log.
#pragma once

#include "engine_api/system/log.h"
#include "ui/windows/menu_panel.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace sitework {

class AnimatedButton;
class Image;
class Text;
class Toggle;
class UIWindow;

/// One tab of the row: its toggle and the page it opens.
struct DebugMenuTab {
    Ref<Toggle> toggle;
    Ref<UIWindow> page;

    static void DescribeFields(FieldTable<DebugMenuTab>& fields);
};

class DebugMenuPanel final : public MenuPanel {
public:
    /// The palette colours of the error marker: lit and quiet.
    static constexpr int kErrorColour = 18;
    static constexpr int kQuietColour = 1;

    std::vector<DebugMenuTab> tabs;
    Ref<Text> headerText;
    Ref<AnimatedButton> quitButton;
    Ref<AnimatedButton> logButton;
    /// Optional: switches the camera's free flight; its label names the view.
    Ref<AnimatedButton> cameraButton;
    Ref<Text> cameraLabel;
    /// Lit while an error waits to be read.
    Ref<Image> errorMarker;

    static void DescribeFields(FieldTable<DebugMenuPanel>& fields);

    /// The log's console shows and hides through this; the log panel of the developer's toolkit puts it in.
    static void SetLogConsoleSwitch(std::function<void()> toggle);
    /// Lights or clears the error marker and the log button's look; the button stays clickable.
    void SetErrorHighlight(bool on);
    bool IsErrorHighlighted() const { return errorHighlighted; }
    /// Lights the marker once an error was logged since the last look; the menu's button calls it each frame.
    void PollErrors();
    /// Asks, and on yes leaves the game for the main menu.
    void AskQuit();
    void ToggleCameraView();
    void ToggleLogConsole();

    /// The label of the camera button in the free flight, and following the machine.
    static constexpr std::string_view kFreeFlightLabel = "Back to machine";
    static constexpr std::string_view kFollowLabel = "Free camera";

protected:
    void OnInitialized() override;
    void OnOpened(std::int32_t argument) override;
    void OnDestroy() override;

private:
    void OnTabChanged(std::size_t tab, bool on);
    void RefreshCameraLabel();

    std::unique_ptr<LogSink> errorSink;
    bool errorHighlighted = false;
    /// Set on the thread that logged the error, taken on the main thread.
    std::atomic<bool> errorPending = false;
};

} // namespace sitework
