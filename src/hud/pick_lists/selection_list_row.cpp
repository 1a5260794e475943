// One row of a pick list: the entry's icon and texts, a tap that runs the entry and closes the list, and a long press
// for the entry's second action.
#include "hud/pick_lists/selection_list_row.h"

#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "hud/pick_lists/selection_list_entry.h"
#include "hud/pick_lists/selection_list_window.h"
#include "machines/core/machine_record.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/canvas/interface_root.h"
#include "ui/controls/animated_button.h"
#include "ui/icons/icon_id.h"

namespace sitework {

// The members that the methods here use without a null test, button and animator, are declared
// with Require. Those declared with Add may be absent from a layout, so a method that uses one of
// them tests it first. A newly added member needs the same pairing.
void SelectionListRow::DescribeFields(FieldTable<SelectionListRow>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("rectTransform", &SelectionListRow::rectTransform);
    fields.Add("owner", &SelectionListRow::owner);
    fields.Add("icon", &SelectionListRow::icon);
    fields.Require("button", &SelectionListRow::button);
    fields.Add("label", &SelectionListRow::label);
    fields.Add("subLabel", &SelectionListRow::subLabel);
    fields.Require("animator", &SelectionListRow::animator);
    fields.Add("statusIcon", &SelectionListRow::statusIcon);
    fields.Add("machineIcon", &SelectionListRow::machineIcon);
    fields.Add("placeIcon", &SelectionListRow::placeIcon);
    fields.Add("viewIcon", &SelectionListRow::viewIcon);
    fields.Add("machineIconSize", &SelectionListRow::machineIconSize);
}
SITEWORK_COMPONENT(SelectionListRow);

// Rows come from a pool, so each call has to undo what the previous entry left: the animator goes
// back to Normal, both click events are cleared, and the texts, the name and the state are written
// again. The owner must be set before the call, because the handlers keep the window that it holds
// at this moment.
void SelectionListRow::Setup(const SelectionListEntry& entry, std::int32_t mode) {
    animator->Initialize();
    animator->SetState(UIState::Normal, true);

    const Ref<SelectionListWindow> window = owner;
    Event<>& clicks = button->GetClickEvent();
    clicks.Clear();
    // The action and the window are captured by value, so the handler does not need the entry
    // after Setup returns. The action runs first and the window closes after it, whether or not
    // the entry has an action.
    clicks.Add([tap = entry.tapAction, window] {
        if (tap) {
            tap();
        }
        if (window) {
            window->Close();
        }
    });
    Event<>& longPresses = button->GetLongPressEvent();
    longPresses.Clear();
    // Places always take a long press and machines take one unless they are on a mission. Camera
    // views get no handler, and since the event was cleared above, a reused row does not keep a
    // machine's.
    const bool onMission = entry.state == MachineRecord::kOnMission;
    if (mode == SelectionListWindow::kPlaces || (mode == SelectionListWindow::kMachines && !onMission)) {
        longPresses.Add([press = entry.pressAction, window] {
            // The opposite order to the tap: the window closes first, so that a dialog or list
            // which the action opens is not shut again by this Close.
            if (window) {
                window->Close();
            }
            if (press) {
                press();
            }
        });
    }

    ShowIcon(entry, mode);
    ShowStatus(entry, mode);
    if (label) {
        label->SetText(entry.caption);
    }
    // Named after what it shows, so that a row can be found by what the player reads on it.
    GetGameObject().SetName(!entry.rowName.empty()  ? entry.rowName
                            : entry.caption.empty() ? std::string(kRowName)
                                                    : entry.caption);
    // A place's row keeps its second line as it was, but hides it: a reused row would otherwise show what a
    // machine's row said under the place's name.
    if (subLabel) {
        subLabel->GetGameObject().SetActive(mode != SelectionListWindow::kPlaces);
        if (mode != SelectionListWindow::kPlaces) {
            subLabel->SetText(entry.detail);
        }
    }
    // The state is chosen last, over the Normal set at the top. A highlighted machine or camera
    // view is also disabled by its entry, so its row shows active but cannot be picked; a
    // highlighted place stays enabled.
    animator->SetState(entry.highlighted ? UIState::Active : UIState::Normal, true);
    button->SetEnabled(entry.enabled, false);
}

void SelectionListRow::ShowIcon(const SelectionListEntry& entry, std::int32_t mode) {
    if (!icon) {
        return;
    }
    std::shared_ptr<Sprite> sprite = InterfaceRoot::GetSprite(entry.iconId);
    // An icon id without a picture falls back to the row's own sprite for the list mode; any mode
    // other than machines or places takes the camera view's.
    if (!sprite) {
        sprite = mode == SelectionListWindow::kMachines ? machineIcon
                 : mode == SelectionListWindow::kPlaces ? placeIcon
                                                        : viewIcon;
    }
    icon->SetSprite(std::move(sprite));
    if (mode == SelectionListWindow::kMachines) {
        icon->GetRectTransform().SetSizeDelta(machineIconSize);
    }
}

// Colours the status mark by mode and state. Places leave the mark alone, camera views get the OK
// colour, and so do machines in use or at the depot. Other machine states get the notice colour,
// and of these a mission and a rental also bring their own sprite.
void SelectionListRow::ShowStatus(const SelectionListEntry& entry, std::int32_t mode) {
    if (!statusIcon || mode == SelectionListWindow::kPlaces) {
        return;
    }
    if (mode != SelectionListWindow::kMachines) {
        statusIcon->SetColor(ValueTextFormatter::PaletteTint(kStatusOkColour));
        return;
    }
    if (entry.state == MachineRecord::kInUse || entry.state == MachineRecord::kAtDepot) {
        statusIcon->SetColor(ValueTextFormatter::PaletteTint(kStatusOkColour));
        return;
    }
    statusIcon->SetColor(ValueTextFormatter::PaletteTint(kStatusNoticeColour));
    if (entry.state == MachineRecord::kOnMission) {
        statusIcon->SetSprite(InterfaceRoot::GetSprite(IconId::OnMission));
    } else if (entry.state == MachineRecord::kRented) {
        statusIcon->SetSprite(InterfaceRoot::GetSprite(IconId::Rented));
    }
}

void SelectionListRow::SetActive(bool active) {
    GetGameObject().SetActive(active);
}

void SelectionListRow::SetButtonEnabled(bool enabled) {
    button->SetEnabled(enabled, false);
}

} // namespace sitework
