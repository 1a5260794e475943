// The list of offered missions of one category, one tile each, and for the jobs the time until the offers change.
#include "screens/missions/mission_offers_window.h"

#include "data/localization/localization.h"
#include "engine_api/resources/field_table.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/game_state_events.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "screens/career/game_page_panel.h"
#include "screens/missions/mission_category.h"
#include "texts/career_menu.h"
#include "ui/canvas/interface_root.h"

#include <array>

namespace sitework {

// Lists the offers whose kind matches the window's mode and, for jobs, keeps a countdown in the
// panel's subtitle. Populate rebuilds the items from the mission manager, both as the window's own
// fill step and when the offers change while it is open. OnOpened and OnClosed pair up the event
// and update subscriptions, and both go by mode, so the filter has to be set before opening and
// kept until closing.
std::int32_t MissionOffersWindow::KindOfMode(std::int32_t mode) {
    // Indexed by mode, whose order differs from the kinds: mode 0 gives Job, which is 1, and mode
    // 1 gives Training, which is 0.
    static constexpr std::array<MissionCategory, 3> kKinds{MissionCategory::Job, MissionCategory::Training,
                                                           MissionCategory::Project};
    return mode >= 0 && mode < static_cast<std::int32_t>(kKinds.size())
               ? static_cast<std::int32_t>(kKinds[static_cast<std::size_t>(mode)])
               : -1;
}

std::vector<std::shared_ptr<MissionData>>
MissionOffersWindow::SelectOffers(const std::vector<std::shared_ptr<MissionData>>& offers, std::int32_t mode) {
    // The result shares ownership of the missions, so a tile's mission stays alive even if the
    // manager drops the offer.
    std::vector<std::shared_ptr<MissionData>> selected;
    const std::int32_t kind = KindOfMode(mode);
    for (const std::shared_ptr<MissionData>& offer : offers) {
        // The first of the definition's own flags keeps a mission out of the lists.
        if (offer && !offer->extraFlag1 && offer->missionKind == kind) {
            selected.push_back(offer);
        }
    }
    return selected;
}

void MissionOffersWindow::Initialize() {
    CarouselWindow::Initialize();
    if (!panel) {
        panel = GetComponentInParent<GamePagePanel>(true);
    }
}

void MissionOffersWindow::Populate() {
    // Populate runs again on each change of offers, so old entries must go first or they would be
    // listed twice. Without a manager the list is reloaded empty.
    items.clear();
    if (const Ref<MissionManager> manager = MissionManager::Instance()) {
        for (const std::shared_ptr<MissionData>& offer : SelectOffers(manager->GetOffers(), mode)) {
            MissionEntry& entry = items.emplace_back();
            entry.mission = offer;
        }
    }
    ReloadCentred();
}

void MissionOffersWindow::OnOpened() {
    CarouselWindow::OnOpened();
    // The flag keeps the handler from being added twice, as OnClosed removes it only once.
    if (!listening) {
        EventChannelRegistry::MissionOffersChanged.Add({this, &MissionOffersWindow::OnOffersChanged});
        listening = true;
    }
    // In the order of Mode, not of MissionCategory; a new mode needs an entry here and in
    // KindOfMode.
    static constexpr std::array<TextId, 3> kHeaders{text::kOffersJobsHeader, text::kOffersTrainingHeader,
                                                    text::kOffersProjectsHeader};
    if (panel && mode >= 0 && mode < static_cast<std::int32_t>(kHeaders.size())) {
        panel->SetTitleText(Localization::GetText(kHeaders[static_cast<std::size_t>(mode)]));
    }
    if (mode == kJobs) {
        // Written at once, so the subtitle doesn't wait for the first 31 updates.
        WriteCountdown();
        if (const Ref<IInterfaceHost> host = InterfaceRoot::Host()) {
            SubscribeUpdate(host->GetUpdateChannel());
        }
    }
}

void MissionOffersWindow::OnClosed() {
    if (mode == kJobs) {
        UnsubscribeUpdate();
        if (panel) {
            // The header belongs to the panel, so the countdown would otherwise stay there after
            // the list closes.
            panel->SetSubtitleText("");
        }
    }
    if (listening) {
        EventChannelRegistry::MissionOffersChanged.Remove({this, &MissionOffersWindow::OnOffersChanged});
        listening = false;
    }
    CarouselWindow::OnClosed();
}

void MissionOffersWindow::OnOffersChanged(const MissionOffersChangedArgs& /*args*/) {
    if (GetOpenFlag()) {
        Populate();
    }
}

void MissionOffersWindow::WriteCountdown() {
    // Reset even without a panel; otherwise the counter would stay at its limit and every update
    // would come back here.
    refreshCounter = 0;
    if (!panel) {
        return;
    }
    const std::string countdown = MissionManager::GetOfferCountdownText();
    panel->SetSubtitleText(countdown.empty() ? std::string() : Localization::Format(text::kOffersCountdown, countdown));
}

void MissionOffersWindow::OnManagedUpdate() {
    // Thirty updates raise the counter from 0 to 30 and the 31st writes the text, about every half
    // second at 60 frames a second.
    if (refreshCounter < kCountdownFrames) {
        ++refreshCounter;
        return;
    }
    WriteCountdown();
}

// The panel is optional because Initialize looks for one above the window; mode and cellSize have
// defaults in the class.
void MissionOffersWindow::DescribeFields(FieldTable<MissionOffersWindow>& fields) {
    fields.Inherit<UIWindow>();
    fields.Require("carousel", &MissionOffersWindow::carousel);
    fields.Require("cellPrefab", &MissionOffersWindow::cellPrefab);
    fields.Add("mode", &MissionOffersWindow::mode);
    fields.Add("panel", &MissionOffersWindow::panel);
    fields.Add("cellSize", &MissionOffersWindow::cellSize);
}

SITEWORK_COMPONENT(MissionOffersWindow);

} // namespace sitework
