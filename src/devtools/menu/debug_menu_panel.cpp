// The developer menu: a full-screen panel with a row of tabs, one page for each, that lets a developer look into and
// drive the running game: missions, money and unlocks, the fleet, cargo, places and the running systems' switches.
#include "devtools/menu/debug_menu_panel.h"

#include "camera_input/camera/game_camera_controller.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/toggle.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/popup_manager.h"
#include "ui/windows/game_session.h"
#include "ui/windows/ui_window.h"

namespace sitework {

namespace {

// Tabs, log watch and camera button meet in this panel. A toggle turned on shows its page, and
// opening the panel returns to the current page or else the default one. Errors travel in two
// steps: the log sink only raises an atomic flag, and PollErrors later turns it into the lit
// marker, which stays until the log button is pressed. The log switch is held here, outside any
// panel, so it can be set through a static call whether or not a panel exists.
EngineStatic<std::function<void()>> logConsoleSwitch;

} // namespace

void DebugMenuTab::DescribeFields(FieldTable<DebugMenuTab>& fields) {
    fields.Add("toggle", &DebugMenuTab::toggle);
    fields.Add("page", &DebugMenuTab::page);
}

void DebugMenuPanel::DescribeFields(FieldTable<DebugMenuPanel>& fields) {
    fields.Inherit<MenuPanel>();
    fields.Add("tabs", &DebugMenuPanel::tabs);
    fields.Add("headerText", &DebugMenuPanel::headerText);
    fields.Add("quitButton", &DebugMenuPanel::quitButton);
    fields.Add("logButton", &DebugMenuPanel::logButton);
    fields.Add("cameraButton", &DebugMenuPanel::cameraButton);
    fields.Add("cameraLabel", &DebugMenuPanel::cameraLabel);
    fields.Add("errorMarker", &DebugMenuPanel::errorMarker);
}

void DebugMenuPanel::SetLogConsoleSwitch(std::function<void()> toggle) {
    *logConsoleSwitch = std::move(toggle);
}

void DebugMenuPanel::OnInitialized() {
    if (quitButton) {
        quitButton->GetClickEvent().Add({this, [this] { AskQuit(); }});
    }
    if (logButton) {
        logButton->GetClickEvent().Add({this, [this] { ToggleLogConsole(); }});
    }
    if (cameraButton) {
        cameraButton->GetClickEvent().Add({this, [this] { ToggleCameraView(); }});
    } else {
        Log::Warning(*this, "the developer menu has no camera button");
    }
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i].toggle) {
            // The index is captured by value, so each listener keeps its own tab. It is looked up
            // in `tabs` at each change, so the order of the tabs must not change after this.
            tabs[i].toggle->onValueChanged.Add({this, [this, i](bool on) { OnTabChanged(i, on); }});
        }
    }
    // The sink may be called on whichever thread logs, so it touches no interface object. It holds
    // a bare pointer to the panel, which is why OnDestroy drops it first.
    errorSink = std::make_unique<LogSink>([this](LogType type, std::string_view) {
        if (type == LogType::Error || type == LogType::Exception || type == LogType::Assert) {
            errorPending = true;
        }
    });
    // Brings the marker and the log button to the quiet state, whatever look the prefab gave them.
    SetErrorHighlight(false);
}

void DebugMenuPanel::OnDestroy() {
    errorSink.reset();
}

void DebugMenuPanel::OnTabChanged(std::size_t tab, bool on) {
    // A tab turned off leaves its page: the next one turned on replaces it.
    if (on && tabs[tab].page) {
        ShowPage(tabs[tab].page->windowId);
    }
}

void DebugMenuPanel::OnOpened(std::int32_t /*argument*/) {
    RefreshCameraLabel();
    const Ref<UIWindow> page = GetCurrentPage() ? GetCurrentPage() : defaultPage;
    if (!page) {
        return;
    }
    for (const DebugMenuTab& tab : tabs) {
        // Only a toggle that is off needs turning on; one already on would not report a change.
        if (tab.page == page && tab.toggle && !tab.toggle->IsOn()) {
            tab.toggle->SetIsOn(true); // shows the page through its listener
        }
    }
    // Needed when the tab was already on or the page has no tab, as no listener has shown the page
    // then.
    ShowPage(page->windowId);
}

void DebugMenuPanel::SetErrorHighlight(bool on) {
    errorHighlighted = on;
    if (errorMarker) {
        errorMarker->SetColor(ValueTextFormatter::PaletteTint(on ? kErrorColour : kQuietColour));
    }
    if (logButton) {
        logButton->SetEnabled(on, true);
    }
}

void DebugMenuPanel::PollErrors() {
    // Reading and clearing are one step, so an error logged at that moment is kept for the next
    // poll and not lost. Several errors between two polls light the marker once.
    if (errorPending.exchange(false)) {
        SetErrorHighlight(true);
    }
}

void DebugMenuPanel::ToggleLogConsole() {
    // The press counts as reading the error, even when no console switch has been set.
    SetErrorHighlight(false);
    if (*logConsoleSwitch) {
        (*logConsoleSwitch)();
    }
}

void DebugMenuPanel::AskQuit() {
    // The answer comes later, when the panel may be gone, so the callback holds a reference and
    // tests it. Leaving the game does not depend on that test.
    const Ref<DebugMenuPanel> self(this);
    PopupManager::ShowConfirmDefault("Leave the game", "Save and go back to the main menu?", [self] {
        // The menu goes with the game left: played again, the game starts with its HUD, not under the menu.
        if (self && self->IsOpen()) {
            self->Close(true);
        }
        GameSession::Leave();
    });
}

void DebugMenuPanel::ToggleCameraView() {
    if (const Ref<GameCameraController> camera = GameCameraController::Instance()) {
        camera->ToggleView();
    }
    // The label is read back from the camera instead of being flipped here, so it stays right if
    // the view did not change.
    RefreshCameraLabel();
}

void DebugMenuPanel::RefreshCameraLabel() {
    const Ref<GameCameraController> camera = GameCameraController::Instance();
    // No camera counts as following the machine.
    const bool flying = camera && camera->IsAlternateView();
    const std::string_view label = flying ? kFreeFlightLabel : kFollowLabel;
    // A separate label text takes precedence; the button's own label is used only without one.
    if (cameraLabel) {
        cameraLabel->SetText(std::string(label));
    } else if (cameraButton) {
        cameraButton->SetLabel(label);
    }
}

SITEWORK_COMPONENT(DebugMenuPanel);

} // namespace sitework
