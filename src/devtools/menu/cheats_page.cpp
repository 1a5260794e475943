// The developer menu's page of 32 buttons that change the company at once, unasked: money, experience, the finance
// period, the places' unlocks, machines into the depot, workshops and fuel stations, the expansion stage and new job
// offers.
#include "devtools/menu/cheats_page.h"

#include "audio/core/audio_manager.h"
#include "career/finance/economy_manager.h"
#include "career/profile/game_state.h"
#include "career/profile/player_level_config.h"
#include "career/save/save_slot_manager.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/offers/mission_offer_generator.h"
#include "ui/controls/animated_button.h"
#include "ui/widgets/scroll_list_view.h"

namespace sitework {

namespace {

// Each button is tied to a cheat by position alone: the button at index i applies the Cheat of
// value i, so the list and the enum must keep the same order. Apply handles the single cheats in a
// switch and the numbered ones as runs, turning the distance from a run's first entry into a stage
// or site number. It works on the current game state and on the managers, and leaves a cheat
// without effect when its manager is absent. After each press, and when the page fills, the
// workshop and fuel-station buttons are matched to the level again.
constexpr std::int32_t kMoneySound = 7;

// The place of a cheat within its run, counted from 0: UnlockStage3 is 11 and UnlockAllLocations
// is 8, which gives stage 3.
int Offset(CheatsPage::Cheat cheat, CheatsPage::Cheat first) {
    return static_cast<int>(cheat) - static_cast<int>(first);
}

} // namespace

void CheatsPage::DescribeFields(FieldTable<CheatsPage>& fields) {
    fields.Inherit<DebugPage>();
    fields.Add("list", &CheatsPage::list);
    fields.Add("buttons", &CheatsPage::buttons);
}

void CheatsPage::Initialize() {
    if (list) {
        list->Initialize();
    }
    // A wrong count is logged but not fatal, as the loop below stops at the shorter of the two.
    // With 30 buttons the last two cheats, Stage4 and NewOffers, would have none.
    if (buttons.size() != kCheatCount) {
        Log::Error(*this, "the cheats page has {} buttons for its {} cheats", buttons.size(), kCheatCount);
    }
    for (std::size_t i = 0; i < buttons.size() && i < kCheatCount; ++i) {
        if (buttons[i]) {
            const Cheat cheat = static_cast<Cheat>(i);
            // A cheat that raises the level may open the workshops and fuel stations at once.
            buttons[i]->GetClickEvent().Add({this, [this, cheat] {
                                                 Apply(cheat);
                                                 RefreshSiteButtons();
                                             }});
        }
    }
}

void CheatsPage::Populate() {
    RefreshSiteButtons();
}

void CheatsPage::RefreshSiteButtons() {
    // A company in the game owns a workshop from the level at which play offers one, and a fuel station from its own
    // level: the career's first and second groups of features.
    const bool workshops = PlayerLevelConfig::IsFeatureUnlockedA();
    const bool stations = PlayerLevelConfig::IsFeatureUnlockedB();
    // One loop covers both groups, values 18 to 25, because the fuel stations follow the workshops
    // directly in the enum. Values up to 21 take the workshop level, the rest the station level.
    // Missing or unset buttons are passed over.
    for (int i = static_cast<int>(Cheat::Workshop1); i <= static_cast<int>(Cheat::GasStation4); ++i) {
        if (static_cast<std::size_t>(i) < buttons.size() && buttons[static_cast<std::size_t>(i)]) {
            const bool reached = i <= static_cast<int>(Cheat::Workshop4) ? workshops : stations;
            buttons[static_cast<std::size_t>(i)]->SetEnabled(reached, false);
        }
    }
}

void CheatsPage::UnlockLocations(std::int32_t stage) {
    const Ref<LocationManager> manager = LocationManager::Instance();
    if (!manager) {
        return;
    }
    for (const auto& location : manager->GetMainLocations().Values()) {
        // The match is exact, not cumulative: stage 2 opens the places that require stage 2 and
        // leaves those of stage 1 as they are.
        if (stage == 0 || stage == location->requiredStage) {
            location->Unlock(false);
        }
    }
}

void CheatsPage::SetStage(std::int32_t stage) {
    const Ref<LocationManager> manager = LocationManager::Instance();
    if (!manager) {
        return;
    }
    // Both stages are set together from one number, so that the places and the sites do not drift
    // apart.
    manager->SetEvoStage(stage);
    manager->SetSiteStage(stage, true);
}

void CheatsPage::Apply(Cheat cheat) {
    GameState& state = SaveSlotManager::GetCurrentGameState();
    switch (cheat) {
    case Cheat::MoneyDown: state.AddMoney(-kMoneyStep); return;
    case Cheat::MoneyUp:
        // The sound is optional: without an audio manager the money is still added.
        if (const Ref<AudioManager> audio = AudioManager::Instance()) {
            audio->PlayUISound(kMoneySound);
        }
        state.AddMoney(kMoneyStep);
        return;
    case Cheat::StatementNow: EconomyManager::Get().SkipToPeriodEnd(); return;
    case Cheat::ShortPeriods: EconomyManager::Get().SkipToPeriodEndWithLength(kShortPeriod); return;
    case Cheat::LongPeriods: EconomyManager::Get().SkipToPeriodEndWithLength(kLongPeriod); return;
    case Cheat::Experience1000: state.AddExperience(1000); return;
    case Cheat::Experience5000: state.AddExperience(5000); return;
    case Cheat::Experience100000: state.AddExperience(100000); return;
    case Cheat::NewOffers:
        if (const Ref<MissionOfferGenerator> offers = MissionOfferGenerator::Instance()) {
            offers->Generate();
        }
        return;
    // What remains are the numbered runs, told apart below by their first and last entries. A new
    // cheat put inside a run would shift the numbers of those behind it.
    default: break;
    }
    if (cheat >= Cheat::UnlockAllLocations && cheat <= Cheat::UnlockStage4) {
        // UnlockAllLocations has offset 0, which UnlockLocations reads as every stage, so it must
        // stay directly before UnlockStage1.
        UnlockLocations(Offset(cheat, Cheat::UnlockAllLocations));
    } else if (cheat >= Cheat::ReleaseMachines0 && cheat <= Cheat::ReleaseMachines4) {
        if (const Ref<FleetManager> fleet = FleetManager::Instance()) {
            fleet->ReleaseMachine(Offset(cheat, Cheat::ReleaseMachines0));
        }
    } else if (cheat >= Cheat::Workshop1 && cheat <= Cheat::Workshop4) {
        // Workshops are numbered from 1, offsets from 0: Workshop3 has offset 2 and marks workshop
        // 3 as owned. The fuel stations below count the same way.
        state.GetData().SetWorkshopOwned(Offset(cheat, Cheat::Workshop1) + 1, true);
    } else if (cheat >= Cheat::GasStation1 && cheat <= Cheat::GasStation4) {
        state.GetData().SetGasStationOwned(Offset(cheat, Cheat::GasStation1) + 1, true);
    } else if (cheat >= Cheat::Stage0 && cheat <= Cheat::Stage4) {
        // Stages start at 0, so the offset is the stage itself and nothing is added.
        SetStage(Offset(cheat, Cheat::Stage0));
    }
}

SITEWORK_COMPONENT(CheatsPage);

} // namespace sitework
