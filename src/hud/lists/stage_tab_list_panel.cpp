// The pick list of the places with a tab for each expansion stage of the town: only the places of the chosen stage are
// listed.
#include "hud/lists/stage_tab_list_panel.h"

#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "engine_api/resources/field_table.h"
#include "locations/core/location_manager.h"
#include "ui/controls/animated_toggle.h"

#include <algorithm>

namespace sitework {

// Narrows a list of places to one stage at a time: Open settles which tab is current, and Fill
// turns just the entries of that tab into rows. Both share currentTab. A tab's listener changes it
// through SelectTab, which refills the rows, while Open changes it through MoveToTab, which moves
// the toggles without waking their listeners. Init can run again at every opening, and binds the
// listeners the first time.
void StageTabListPanel::DescribeFields(FieldTable<StageTabListPanel>& fields) {
    fields.Inherit<SelectionListWindow>();
    fields.Add("tabToggles", &StageTabListPanel::tabToggles);
}
SITEWORK_COMPONENT(StageTabListPanel);

Ref<AnimatedToggle> StageTabListPanel::Tab(std::int32_t stage) const {
    // Stage 0 wraps to a huge index here; the test for stage >= 1 below turns it away.
    const auto index = static_cast<std::size_t>(stage - 1);
    return stage >= 1 && index < tabToggles.size() ? tabToggles[index] : Ref<AnimatedToggle>();
}

void StageTabListPanel::Init() {
    SelectionListWindow::Init();
    // Open calls Init each time, and a second binding would run SelectTab twice for one tap.
    if (tabsInitialized) {
        return;
    }
    tabsInitialized = true;
    for (std::int32_t stage = 1; stage <= kStageCount; ++stage) {
        if (const Ref<AnimatedToggle> tab = Tab(stage)) {
            tab->GetValueChangedEvent().Add([this, stage](bool on) {
                if (on) {
                    SelectTab(stage);
                }
            });
        }
    }
    // Matches the starting value of currentTab without running the listener bound above.
    if (Tab(1)) {
        Tab(1)->SetIsOnWithoutNotify(true);
    }
}

void StageTabListPanel::Open(std::vector<SelectionListEntry> items, std::int32_t contextValue) {
    Init();
    const GameState* profile = SaveSlotManager::TryGetCurrentGameState();
    const std::int32_t stage = profile ? profile->GetEvoStage() : 1;
    // knownStage starts at 1, so a first opening at stage 1 would look unchanged and leave the
    // later tabs as they were; hence the test for 1.
    if (stage == 1 || stage != knownStage) {
        knownStage = stage;
        for (std::int32_t tab = 2; tab <= kStageCount; ++tab) {
            if (Tab(tab)) {
                Tab(tab)->SetEnabled(stage >= tab, false);
            }
        }
    }
    const Ref<LocationManager> locations = LocationManager::Instance();
    std::int32_t here = locations ? locations->GetStageIdAtOwnPosition() : 1;
    if (here == 0) {
        here = 1;
    }
    // At stage 2, standing in area 3 keeps the chosen tab, since the tab of that area is disabled.
    if (here != currentTab && stage >= here) {
        MoveToTab(here);
    }
    if (stage < currentTab) {
        MoveToTab(1);
    }
    Show(std::move(items), contextValue);
}

void StageTabListPanel::MoveToTab(std::int32_t tab) {
    if (const Ref<AnimatedToggle> old = Tab(currentTab)) {
        old->SetIsOnWithoutNotify(false);
    }
    currentTab = tab;
    if (const Ref<AnimatedToggle> now = Tab(currentTab)) {
        now->SetIsOnWithoutNotify(true);
    }
}

void StageTabListPanel::SelectTab(std::int32_t tab) {
    if (!IsVisible()) {
        return;
    }
    currentTab = tab;
    Fill();
}

void StageTabListPanel::Fill() {
    // The rows of the previous tab go back first, or the new ones would be added to them.
    ReturnRows();
    for (const SelectionListEntry& entry : Entries()) {
        // A place outside every stage's area counts as the first stage's, as a player standing there does.
        if (std::max(entry.group.first, 1) == currentTab) {
            AddRow(entry);
        }
    }
}

} // namespace sitework
