// The pick list over the running game: the player's machines, the places to travel to or the camera views.
#include "hud/pick_lists/selection_list_window.h"

#include "data/localization/localization_manager.h"
#include "engine_api/canvas/layout_rebuilder.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/interface_events.h"
#include "hud/core/hud_controller.h"
#include "hud/pick_lists/selection_list_row.h"
#include "screens/fleet/fleet_summary_widget.h"
#include "ui/canvas/interface_root.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/popup_manager.h"
#include "ui/widgets/scroll_list_view.h"

#include <algorithm>
#include <cmath>

namespace sitework {
namespace {

/// The HUD steps back while the list is open, as it does under a menu.
void SetHudVisible(bool visible) {
    // Without a HUD controller there is nothing to hide or show, and the list works the same.
    if (const Ref<HudController> hud = HudController::Instance()) {
        hud->SetVisible(visible, true);
    }
}

} // namespace

// The list and the row template are dereferenced untested in Init, hence Require; the rest is
// tested where it is used. A title id left at 0 gives an empty title.
void SelectionListWindow::DescribeFields(FieldTable<SelectionListWindow>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("list", &SelectionListWindow::list);
    fields.Require("rowTemplate", &SelectionListWindow::rowTemplate);
    fields.Add("closeButton", &SelectionListWindow::closeButton);
    fields.Add("fleetSummary", &SelectionListWindow::fleetSummary);
    fields.Add("title", &SelectionListWindow::title);
    fields.Add("machinesTitle", &SelectionListWindow::machinesTitle);
    fields.Add("placesTitle", &SelectionListWindow::placesTitle);
    fields.Add("cameraViewsTitle", &SelectionListWindow::cameraViewsTitle);
    fields.Add("toastSpot", &SelectionListWindow::toastSpot);
    fields.Add("panel", &SelectionListWindow::panel);
    fields.Add("panelLeastHeight", &SelectionListWindow::panelLeastHeight);
    fields.Add("panelMargin", &SelectionListWindow::panelMargin);
}
SITEWORK_COMPONENT(SelectionListWindow);

void SelectionListWindow::Init() {
    // Show and Close both call Init themselves, so it can run many times. The flag keeps the close
    // button from collecting a second handler.
    if (initialized) {
        return;
    }
    initialized = true;
    ManagedBehaviour::Init();
    list->Initialize();
    rowTemplate->owner = this;
    // The template is only the model for the pooled rows and must not appear as a row itself.
    rowTemplate->SetActive(false);
    if (closeButton) {
        closeButton->GetClickEvent().Add([this] { Close(); });
    }
}

// Switches only the window and its toast spot. The HUD and the play cover are handled in Show and
// Close, so calling this alone leaves them as they were.
void SelectionListWindow::SetVisible(bool show) {
    visible = show;
    GetGameObject().SetActive(show);
    PopupManager::HoldToastSpot(toastSpot, show);
}

void SelectionListWindow::Show(std::vector<SelectionListEntry> shown, std::int32_t listMode) {
    // The window starts hidden, so it may never have woken.
    Init();
    SetHudVisible(false);
    playCover.Hold(true);
    // The entries and the mode must both be in place before Fill, which builds the rows from them.
    entries = std::move(shown);
    mode = listMode;
    if (fleetSummary) {
        fleetSummary->SetVisible(mode == kMachines);
    }
    if (title) {
        const std::int32_t titleText = mode == kMachines ? machinesTitle
                                       : mode == kPlaces ? placesTitle
                                                         : cameraViewsTitle;
        title->SetText(titleText != 0 ? LocalizationManager::GetText(static_cast<TextId>(titleText)) : std::string());
    }
    // Runs before SetVisible, because Fill reads the visible flag to learn whether the list was
    // already open and still has rows to give back.
    Fill();
    SetVisible(true);
    if (panel) {
        // The new rows change the content's height. The layout is rebuilt now so that FitPanel
        // measures this list and not the one before.
        if (const Ref<RectTransform> content = list->Content()) {
            LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
        }
        FitPanel();
        SubscribeUpdate(InterfaceRoot::UpdateChannel());
    }
    list->ScrollToStart(true);
    // Raised last, so that a listener finds the window open and filled.
    NotifyShown();
}

void SelectionListWindow::OnManagedUpdate() {
    if (visible) {
        FitPanel();
    }
}

// Centres the panel at the height its rows need. With a page of 1000, a margin of 40, a least
// height of 300 and a frame of 120, content of 600 gives a height of 720 and an inset of 140.
// Content of 2000 is held to the room of 920, inset 40, and content of 100 is raised to 300, inset
// 350. The least height wins even when the room is smaller.
void SelectionListWindow::FitPanel() {
    const Ref<RectTransform> page = panel ? panel->ParentRect() : Ref<RectTransform>();
    const Ref<RectTransform> content = list->Content();
    if (!page || !content) {
        return;
    }
    // The title, the counters and the list's frame take what the panel has over the list's view.
    const float frame = panel->Size().y - list->Viewport().Size().y;
    const float room = page->Size().y - 2 * panelMargin;
    const float height = std::max(panelLeastHeight, std::min(content->Size().y + frame, room));
    const float inset = std::round((page->Size().y - height) / 2);
    // This runs on every update while the list is open, so the offsets are written only when they
    // differ. The inset is rounded, and the horizontal offsets are kept.
    if (panel->OffsetMin().y != inset || panel->OffsetMax().y != -inset) {
        panel->SetOffsetMin({panel->OffsetMin().x, inset});
        panel->SetOffsetMax({panel->OffsetMax().x, -inset});
    }
}

void SelectionListWindow::Fill() {
    if (visible) {
        ReturnRows();
    }
    for (const SelectionListEntry& entry : entries) {
        AddRow(entry);
    }
}

void SelectionListWindow::AddRow(const SelectionListEntry& entry) {
    rows.Take(*rowTemplate, *list, [this, &entry](SelectionListRow& row) {
        // The owner comes before Setup, which copies it into the row's click handlers.
        row.owner = this;
        row.Setup(entry, mode);
    });
}

// Gives back the rows but keeps the entries, so Fill can build the same list again.
void SelectionListWindow::ReturnRows() {
    rows.ReturnAll(*list);
    list->ScrollToStart(true);
}

// Reached from the close button and from the rows' own taps and long presses. It does its whole
// work even when the window was not open, including showing the HUD; only the result tells the two
// cases apart.
bool SelectionListWindow::Close() {
    Init();
    // Read before SetVisible clears the flag.
    const bool wasOpen = visible;
    ReturnRows();
    mode = kClosed;
    UnsubscribeUpdate();
    SetVisible(false);
    SetHudVisible(true);
    playCover.Hold(false);
    return wasOpen;
}

void SelectionListWindow::NotifyShown() {
    const int code = mode == kMachines      ? kMachinesShownEvent
                     : mode == kPlaces      ? kPlacesShownEvent
                     : mode == kCameraViews ? kCameraViewsShownEvent
                                            : 0;
    // A mode outside the three lists has no code and raises nothing.
    if (code != 0) {
        EventChannelRegistry::InterfaceEvent.Raise(this, InterfaceEventArgs(code));
    }
}

} // namespace sitework
