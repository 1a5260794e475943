// The filter page of a machine list: three groups of toggles, at most one on in each, for a machine category, a feature
// the machine must have and an option of the list (what the machine is doing, or how the company holds it).
#include "screens/fleet/machine_filter_window.h"

#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "engine_api/canvas/widgets/toggle_group.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "hud/pick_lists/selection_list_entry.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_manager.h"
#include "screens/fleet/machine_category.h"
#include "screens/fleet/machine_tile.h"
#include "screens/fleet/machine_window_id.h"
#include "ui/canvas/interface_root.h"
#include "ui/controls/animated_toggle.h"
#include "ui/controls/toggle_row.h"
#include "ui/icons/icon_id.h"
#include "ui/widgets/value_list_item.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace sitework {

namespace {

/// An option row: its text, its icon and the value it stands for.
struct OptionRow {
    std::int32_t textId;
    IconId iconId;
    // Handed to the list's ApplyFilter as its option. The numbers are read per list: 0 means "not
    // held" at the dealer but "any" in the fleet window, so a value must not be carried from one
    // to the other.
    std::int32_t value;
};

// The dealer's: owned (with the machines at the depot), rented, not held.
constexpr std::array<OptionRow, 3> kDealerOptions{
    {{3380, IconId::Buy, 2}, {3378, IconId::SendBack, 1}, {3439, IconId::NotHeld, 0}}};
// The fleet's: in use (with the rented ones), at the depot.
constexpr std::array<OptionRow, 2> kFleetOptions{{{3438, IconId::DepotRequest, 2}, {3379, IconId::ToDepot, 3}}};

/// The names of the categories' texts.
constexpr std::string_view kCategoryTextPrefix = "Category";

// False for a group without rows, so a list that gets no option rows counts as having no option
// chosen.
bool GroupHasOn(const std::vector<Ref<ToggleRow>>& rows) {
    return std::any_of(rows.begin(), rows.end(), [](const Ref<ToggleRow>& row) { return row->toggle->IsOn(); });
}

} // namespace

void MachineFilterWindow::DescribeFields(FieldTable<MachineFilterWindow>& fields) {
    fields.Inherit<UIWindow>();
    // All seven are required because the code below dereferences them without a test.
    fields.Require("masterToggle", &MachineFilterWindow::masterToggle);
    fields.Require("categoryRowTemplate", &MachineFilterWindow::categoryRowTemplate);
    fields.Require("featureRowTemplate", &MachineFilterWindow::featureRowTemplate);
    fields.Require("optionRowTemplate", &MachineFilterWindow::optionRowTemplate);
    fields.Require("categoryGroup", &MachineFilterWindow::categoryGroup);
    fields.Require("featureGroup", &MachineFilterWindow::featureGroup);
    fields.Require("optionGroup", &MachineFilterWindow::optionGroup);
}
SITEWORK_COMPONENT(MachineFilterWindow);

// Gives the order of the rows: by number, except that kLastCategory goes to the end whatever its
// number is. None gets no row, since "any category" is expressed by having no toggle on.
std::vector<std::int32_t> MachineFilterWindow::CategoryOrder() {
    std::vector<std::int32_t> order;
    for (const MachineCategory category : EnumValues<MachineCategory>()) {
        const auto value = static_cast<std::int32_t>(category);
        if (value != static_cast<std::int32_t>(MachineCategory::None) && value != kLastCategory) {
            order.push_back(value);
        }
    }
    std::sort(order.begin(), order.end());
    order.push_back(kLastCategory);
    return order;
}

std::int32_t MachineFilterWindow::ListWindowId() const {
    const Ref<UIWindow> back = GetBackWindow();
    // The window behind this page is the list being filtered. Its id decides which options appear
    // and which records count.
    return back ? back->windowId : 0;
}

std::int32_t MachineFilterWindow::AnyOption() const {
    // The dealer needs its own value for "any" because 0 is one of its real options.
    return ListWindowId() == kDealerWindowId ? kDealerAnyOption : kAnyOption;
}

Ref<ToggleRow> MachineFilterWindow::AddRow(ToggleRow& rowTemplate, ToggleGroup& group) {
    const Ref<ToggleRow> row = Instantiate(Ref<ToggleRow>(&rowTemplate), Ref<Transform>(&group.GetTransform()));
    // Initialize switches the templates off, so each copy is switched on here.
    row->GetGameObject().SetActive(true);
    // Joining the group is what keeps at most one of its toggles on.
    row->toggle->SetGroup(Ref<ToggleGroup>(&group));
    return row;
}

void MachineFilterWindow::Initialize() {
    const Ref<UIWindow> back = GetBackWindow();
    // The cast gives an empty reference when the window behind does not implement the filter
    // interface. That stops the page here, because OnClosed uses the target without testing it.
    filterTarget = back ? back.As<IMachineListFilter>() : Ref<IMachineListFilter>();
    if (!filterTarget) {
        throw std::logic_error("the filter page's back window takes no machine filter");
    }
    // Emptied before filling, so that rows from an earlier call are not counted by AnyOn or
    // switched by the master toggle.
    categoryRows.clear();
    featureRows.clear();
    optionRows.clear();
    categoryRowTemplate->GetGameObject().SetActive(false);
    featureRowTemplate->GetGameObject().SetActive(false);
    optionRowTemplate->GetGameObject().SetActive(false);

    for (const std::int32_t value : CategoryOrder()) {
        const Ref<ToggleRow> row = AddRow(*categoryRowTemplate, *categoryGroup);
        const auto category = static_cast<MachineCategory>(value);
        // The value is captured by copy, so each row reports its own category after the loop has
        // moved on.
        ToggleRowData data =
            ToggleRowData::ForCategory({this, [this, value](bool on) { OnCategoryChanged(on, value); }}, value, nullptr,
                                       MachineTile::PicturePath(value));
        // The row's toggle loads the kind's picture by its path while the page shows; a toggle that loads none by
        // name shows the icon table's.
        data.sprite = InterfaceRoot::GetSprite(SelectionListEntry::MachineIconId(value));
        // The text's name is the prefix joined to the enum name: Truck gives "CategoryTruck".
        // Renaming an enumerator therefore also changes which text is looked up.
        data.labelText =
            LocalizationManager::GetTextByName(fmt::format("{}{}", kCategoryTextPrefix, EnumName(category)));
        data.sizeKind = ToggleRowSize::Small;
        row->Setup(data);
        categoryRows.push_back(row);
    }
    // Features are single bits, so doubling steps from one to the next: 2 is followed by 4, then
    // 8, up to and including kLastFeature.
    for (std::int32_t bit = kFirstFeature; bit <= kLastFeature; bit *= 2) {
        const Ref<ToggleRow> row = AddRow(*featureRowTemplate, *featureGroup);
        row->Setup(ToggleRowData::ForFeature({this, [this, bit](bool on) { OnFeatureChanged(on, bit); }}, bit,
                                             Localization::GetText(TextId{MachineRecord::GetFeatureTextId(bit)}),
                                             InterfaceRoot::GetSprite(ValueListItem::CategoryIconId(bit))));
        featureRows.push_back(row);
    }
    const std::int32_t listId = ListWindowId();
    // Generic because the two option tables differ in length and are therefore different types.
    const auto addOptions = [this](const auto& options) {
        for (const OptionRow& option : options) {
            const Ref<ToggleRow> row = AddRow(*optionRowTemplate, *optionGroup);
            const std::int32_t value = option.value;
            // Some of these words are written to stand inside a sentence; as a row's label they begin in capitals.
            std::string label = Localization::GetText(TextId{option.textId});
            // "rented" becomes "Rented": 'r' is 17 places after 'a', and the same distance from
            // 'A' gives 'R'. An empty text and one that does not begin with a plain Latin small
            // letter stay as they are.
            if (!label.empty() && label[0] >= 'a' && label[0] <= 'z') {
                label[0] = static_cast<char>(label[0] - 'a' + 'A');
            }
            row->Setup(ToggleRowData::ForOption({this, [this, value](bool on) { OnOptionChanged(on, value); }}, value,
                                                label, InterfaceRoot::GetSprite(option.iconId)));
            optionRows.push_back(row);
        }
    };
    if (listId == kDealerWindowId) {
        addOptions(kDealerOptions);
        // Without this, closing the page untouched would send the dealer an option that is not its
        // "any". The fleet's list keeps the member's initial value.
        selectedOption = kDealerAnyOption;
    } else if (listId == kFleetWindowId) {
        addOptions(kFleetOptions);
    }
}

bool MachineFilterWindow::AnyOn() const {
    return GroupHasOn(categoryRows) || GroupHasOn(featureRows) || GroupHasOn(optionRows);
}

void MachineFilterWindow::OnOpened() {
    UIWindow::OnOpened();
    masterToggle->SetVisible(true);
    // Added on opening and removed in OnClosed; the two must stay paired, or reopening the page
    // would add the handler again.
    masterToggle->GetValueChangedEvent().Add({this, &MachineFilterWindow::OnMasterChanged});
    for (const Ref<ToggleRow>& row : categoryRows) {
        row->SetVisible(true);
        // Every category row is enabled first because UpdateCategoryRows only disables. Without
        // this step, a category that was missing once would stay disabled after the company got
        // such a machine.
        row->SetEnabled(true);
    }
    UpdateCategoryRows();
    const bool on = AnyOn();
    // Set without notifying, because this only mirrors the rows and must not run OnMasterChanged.
    // The animation is therefore brought up to date by hand below.
    masterToggle->SetIsOnWithoutNotify(on);
    if (masterToggle->animator) {
        masterToggle->UpdateState(on);
    }
    // The master toggle serves to clear the filter, so it can be pressed only while some row is
    // on.
    masterToggle->SetInteractable(on);
}

void MachineFilterWindow::OnClosed() {
    UIWindow::OnClosed();
    masterToggle->SetVisible(false);
    masterToggle->SetInteractable(true);
    masterToggle->GetValueChangedEvent().Remove({this, &MachineFilterWindow::OnMasterChanged});
    // The rows only record choices while the page is open; the list receives all three together
    // here, also when nothing was changed.
    filterTarget->ApplyFilter(selectedCategory, selectedFeature, selectedOption);
    for (const Ref<ToggleRow>& row : categoryRows) {
        row->SetVisible(false);
    }
}

void MachineFilterWindow::OnCategoryChanged(bool on, std::int32_t value) {
    if (on) {
        selectedCategory = value;
    } else if (!GroupHasOn(categoryRows)) {
        selectedCategory = IMachineListFilter::kAnyCategory;
    }
    // Which features make sense depends on the category, so their rows follow each change of it.
    UpdateFeatureRows(selectedCategory);
    SyncMaster();
}

void MachineFilterWindow::OnFeatureChanged(bool on, std::int32_t value) {
    if (on) {
        selectedFeature = value;
    } else if (!GroupHasOn(featureRows)) {
        selectedFeature = IMachineListFilter::kAnyFeature;
    }
    SyncMaster();
}

void MachineFilterWindow::OnOptionChanged(bool on, std::int32_t value) {
    if (on) {
        selectedOption = value;
    } else if (!GroupHasOn(optionRows)) {
        // Asked for by list, since the value for "any" differs between the dealer and the others.
        selectedOption = AnyOption();
    }
    SyncMaster();
}

void MachineFilterWindow::SyncMaster() {
    const bool on = AnyOn();
    // Setting the toggle notifies OnMasterChanged, which may switch rows and lead back here.
    // Setting it only when the value differs is what ends that circle.
    if (masterToggle->IsOn() != on) {
        masterToggle->SetIsOn(on);
    }
    if (masterToggle->animator) {
        masterToggle->UpdateState(on);
    }
}

// Switching on just makes the toggle pressable; it selects nothing. Switching off clears all three
// groups.
void MachineFilterWindow::OnMasterChanged(bool on) {
    if (on) {
        masterToggle->SetInteractable(true);
        return;
    }
    // The rows' own handlers put the selections back to "any".
    for (const auto* rows : {&categoryRows, &featureRows, &optionRows}) {
        for (const Ref<ToggleRow>& row : *rows) {
            if (row->toggle->IsOn()) {
                // Each of these runs the row's handler and so SyncMaster. With a category and a
                // feature on, clearing the category finds the feature still on and sets the master
                // back on; clearing the feature then sets it off again through a nested call. The
                // outer loop finds nothing left, and the master ends off.
                row->toggle->SetIsOn(false);
            }
        }
    }
    // Comes after the loop because the handlers may have made the toggle pressable again on the
    // way.
    masterToggle->SetInteractable(false);
}

void MachineFilterWindow::UpdateCategoryRows() {
    const std::int32_t listId = ListWindowId();
    // The dealer offers the whole catalogue, so its category rows all stay enabled.
    if (listId == kDealerWindowId) {
        return;
    }
    // Starts with every category and strikes out those found among the records; what remains has
    // no machine. None may remain too, but it matches no ordinary row. Without a fleet nothing is
    // struck out and the rows are disabled.
    std::set<std::int32_t> missing;
    for (const MachineCategory category : EnumValues<MachineCategory>()) {
        missing.insert(static_cast<std::int32_t>(category));
    }
    if (const Ref<FleetManager> fleet = FleetManager::Instance()) {
        for (const MachineRecord& record : fleet->records) {
            if (missing.empty()) {
                break;
            }
            // In the fleet's list only machines the company holds count; for another list any
            // record of the category is enough.
            if (listId == kFleetWindowId && !record.IsOwnedState()) {
                continue;
            }
            missing.erase(record.machineType);
        }
    }
    for (const Ref<ToggleRow>& row : categoryRows) {
        if (missing.contains(row->GetId())) {
            row->SetEnabled(false);
        }
    }
}

void MachineFilterWindow::UpdateFeatureRows(std::int32_t category) {
    // With no category chosen every feature may be picked, even if no listed machine has it.
    if (category == IMachineListFilter::kAnyCategory) {
        for (const Ref<ToggleRow>& row : featureRows) {
            row->SetEnabled(true);
        }
        return;
    }
    const std::int32_t listId = ListWindowId();
    std::set<std::int32_t> present;
    if (const Ref<FleetManager> fleet = FleetManager::Instance()) {
        for (const MachineRecord& record : fleet->records) {
            if (record.machineType != category) {
                continue;
            }
            // The dealer's features are those of the machines it lists, those that the company cannot buy yet too.
            if (listId == kDealerWindowId && !record.IsListed()) {
                continue;
            }
            if (listId == kFleetWindowId && !record.IsOwnedState()) {
                continue;
            }
            for (const MachineRequirement& feature : record.features) {
                // An entry whose order is below 1 does not count as a feature the machine has.
                if (feature.order >= 1) {
                    present.insert(feature.key);
                }
            }
            // The built-in feature is added without a test; a value that belongs to no row changes
            // nothing.
            present.insert(record.builtInFeature);
        }
    }
    for (const Ref<ToggleRow>& row : featureRows) {
        // Sets both ways, unlike the category rows, so moving from cranes to loaders enables again
        // what only loaders have. Without a fleet the set is empty and all feature rows are
        // disabled.
        row->SetEnabled(present.contains(row->GetId()));
    }
}

} // namespace sitework
