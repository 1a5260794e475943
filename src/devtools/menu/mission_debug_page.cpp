// The developer menu's page for trying missions.
#include "devtools/menu/mission_debug_page.h"

#include "devtools/menu/mission_debug_row.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/widgets/dropdown.h"
#include "engine_api/canvas/widgets/input_field.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/field_table.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/game_state_events.h"
#include "foundation/events/mission_events.h"
#include "locations/job_sites/job_site.h"
#include "locations/job_sites/job_site_registry.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "missions/runtime/mission.h"
#include "ui/controls/animated_button.h"
#include "ui/widgets/scroll_list_view.h"

#include <algorithm>
#include <cctype>

namespace sitework {

namespace {

// Lists missions as rows in a scroll list, or a single row for the one that runs. Filter widgets
// store their value in textFilter or groupFilter and call Reload; Populate then asks Shows about
// each mission and has MakeRow copy the template for those that pass. The site dropdown works
// apart from this: it writes the forced site into the job site registry. Game events reload the
// page while it is open, or close it when the mission's own state changes.
std::string Lower(std::string text) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for bytes above 127. The text is lowered byte by byte.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

void MissionDebugPage::DescribeFields(FieldTable<MissionDebugPage>& fields) {
    fields.Inherit<DebugPage>();
    fields.Require("list", &MissionDebugPage::list);
    fields.Require("rowTemplate", &MissionDebugPage::rowTemplate);
    // The widgets added from here on may be missing, and Initialize checks each before use; the
    // list and the row template are required and used unchecked.
    fields.Add("filterInput", &MissionDebugPage::filterInput);
    fields.Add("groupButtons", &MissionDebugPage::groupButtons);
    fields.Add("locationDropdown", &MissionDebugPage::locationDropdown);
}

void MissionDebugPage::Initialize() {
    list->Initialize();
    // The template is switched off so that it does not show as a row itself; MakeRow switches each
    // copy on.
    rowTemplate->GetGameObject().SetActive(false);
    EventChannelRegistry::ObjectiveStateChanged += {this, &MissionDebugPage::OnObjectiveChanged};
    EventChannelRegistry::StageStateChanged += {this, &MissionDebugPage::OnStageChanged};
    EventChannelRegistry::MissionStateChanged += {this, &MissionDebugPage::OnMissionChanged};
    EventChannelRegistry::InGameChanged += {this, &MissionDebugPage::OnInGameChanged};
    // The button's index is the stage number it filters by, so an empty slot is skipped but still
    // counts. With slot 1 empty, the button in slot 2 still sets groupFilter to 2.
    for (std::size_t k = 0; k < groupButtons.size(); ++k) {
        if (groupButtons[k]) {
            groupButtons[k]->GetClickEvent().Add({this, [this, k] {
                                                      groupFilter = static_cast<std::int32_t>(k);
                                                      Reload(true);
                                                  }});
        }
    }
    if (filterInput) {
        filterInput->onValueChanged.Add({this, [this](const std::string& text) {
                                             textFilter = text;
                                             Reload(false);
                                         }});
    }
    if (locationDropdown) {
        locationDropdown->onValueChanged.Add({this, [this](int index) { SetForcedLocation(index); }});
    }
    FillLocations();
}

void MissionDebugPage::OnObjectiveChanged(const ObjectiveStateChangedArgs&) {
    if (IsOpen()) {
        Reload(true);
    }
}

void MissionDebugPage::OnStageChanged(const StageStateChangedArgs&) {
    if (IsOpen()) {
        Reload(true);
    }
}

void MissionDebugPage::OnMissionChanged(const MissionStateChangedArgs&) {
    // The game's own mission screens take over.
    if (IsOpen()) {
        SendToOwner(kCloseToHud);
    }
}

// The site names are read again on entering the game; on leaving it the old options stay.
void MissionDebugPage::OnInGameChanged(const InGameChangedArgs& args) {
    if (args.inGame) {
        FillLocations();
    }
}

void MissionDebugPage::FillLocations() {
    // Starting with exactly one entry drops the old names and keeps index 0 for "any site", so a
    // dropdown index is also an index into locationOptions.
    locationOptions.assign(1, std::string(kNoForcedSite));
    if (const Ref<JobSiteRegistry> registry = JobSiteRegistry::Instance()) {
        for (const Ref<JobSite>& site : registry->GetRegistered()) {
            if (site) {
                locationOptions.push_back(site->name);
            }
        }
    }
    if (locationDropdown) {
        locationDropdown->ClearOptions();
        locationDropdown->AddOptions(locationOptions);
        locationDropdown->SetValueWithoutNotify(0);
    }
}

void MissionDebugPage::SetForcedLocation(int index) {
    const Ref<JobSiteRegistry> registry = JobSiteRegistry::Instance();
    if (!registry) {
        return;
    }
    // Index 0 and anything out of range turn the forcing off and empty the name. With the options
    // "Any site", "Quarry" and "Harbour", index 2 forces "Harbour".
    const bool forced = index > 0 && index < static_cast<int>(locationOptions.size());
    registry->forceSite = forced;
    registry->forcedSiteName = forced ? locationOptions[static_cast<std::size_t>(index)] : std::string();
}

// Both filters must pass. The text may occur in the name or the title, whatever its case, and an
// empty text passes everything; stage 0 passes every mission. With the text "dig" and stage 2, a
// mission titled "Digging" with stages 1 and 3 is left out.
bool MissionDebugPage::Shows(const std::string& name, const std::string& title,
                             const std::vector<std::int32_t>& stages) const {
    if (!textFilter.empty()) {
        const std::string wanted = Lower(textFilter);
        if (Lower(name).find(wanted) == std::string::npos && Lower(title).find(wanted) == std::string::npos) {
            return false;
        }
    }
    return groupFilter == 0 || std::find(stages.begin(), stages.end(), groupFilter) != stages.end();
}

Ref<MissionDebugRow> MissionDebugPage::MakeRow() {
    const Ref<GameObject> made = Instantiate(Ref<GameObject>(&rowTemplate->GetGameObject()));
    list->AddItem(made->GetComponent<RectTransform>(), true);
    made->SetActive(true);
    return made->GetComponent<MissionDebugRow>();
}

void MissionDebugPage::Populate() {
    // A current mission replaces the whole list only if it also counts as running; otherwise the
    // offers are listed.
    if (const Ref<Mission> running = MissionManager::GetCurrentMission();
        running && MissionManager::IsMissionRunning()) {
        MakeRow()->SetupRunning(*running, *this);
        return;
    }
    const Ref<MissionManager> missions = MissionManager::Instance();
    if (!missions) {
        return;
    }
    for (const std::shared_ptr<MissionData>& mission : missions->GetMissionInfos()) {
        if (mission && Shows(mission->name, mission->GetTitle(), mission->evoStages)) {
            MakeRow()->SetupOffer(*mission, *this);
        }
    }
}

void MissionDebugPage::ClearContent() {
    list->Clear(true);
}

SITEWORK_COMPONENT(MissionDebugPage);

} // namespace sitework
