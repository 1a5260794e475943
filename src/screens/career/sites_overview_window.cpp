// The career menu's window of the company's workshops and gas stations: a row for each of the four site areas with the
// cards that buy and sell them, what the owned sites bring and what they cost each period.
#include "screens/career/sites_overview_window.h"

#include "career/finance/economy_manager.h"
#include "career/perks/perk_modifiers.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "screens/career/site_row.h"
#include "texts/career.h"
#include "ui/widgets/scroll_list_view.h"
#include "ui/windows/window_picture.h"

namespace sitework {

std::int32_t SitesOverviewWindow::BonusPercent(std::int32_t sites) {
    return Mathf::RoundToInt(static_cast<float>(sites) * kBonusPerSite * 100.0f);
}

// Id 1 goes to slot 0 and id 4 to slot 3; an id outside 1 to 4 is ignored. Populate reads the
// slots by row position instead, so the two agree while siteIds keeps the order 1, 2, 3, 4.
void SitesOverviewWindow::SetRowExpanded(std::int32_t siteId, bool value) {
    if (siteId >= 1 && siteId <= static_cast<std::int32_t>(rowExpanded.size())) {
        rowExpanded[static_cast<std::size_t>(siteId - 1)] = value;
    }
}

bool SitesOverviewWindow::OpenBackWindow() {
    // The open rows are forgotten only when the base answers true; on false rowExpanded stays as
    // it is.
    if (!UIWindow::OpenBackWindow()) {
        return false;
    }
    rowExpanded.fill(false);
    return true;
}

void SitesOverviewWindow::Initialize() {
    rowList->Initialize();
}

void SitesOverviewWindow::Populate() {
    for (std::size_t i = 0; i < siteIds.size(); ++i) {
        const Ref<GameObject> made =
            Instantiate(Ref<GameObject>(&rowPrefab->GetGameObject()), rowPrefab->GetTransform().Parent());
        made->SetName("Area " + std::to_string(siteIds[i]));
        const Ref<SiteRow> row = made->GetComponent<SiteRow>();
        // Has to come before Setup, which does not take the open state as an argument.
        row->SetExpanded(rowExpanded[i]);
        row->Setup(siteIds[i], this);
        rowList->AddItem(made->GetComponent<RectTransform>(), true);
        made->SetActive(true);
        rows.push_back(row);
    }
    const GameStateData& data = SaveSlotManager::GetCurrentGameState().GetData();
    const std::int32_t workshops = data.GetWorkshopCount();
    const std::int32_t gasStations = data.GetGasStationCount();
    const std::string suffix = Localization::GetText(text::kSitesBonusSuffix);
    workshopBonusLabel->SetText(Localization::GetText(text::kSitesWorkshopBonus) +
                                std::to_string(BonusPercent(workshops)) + suffix);
    gasStationBonusLabel->SetText(Localization::GetText(text::kSitesGasStationBonus) +
                                  std::to_string(BonusPercent(gasStations)) + suffix);
    // Rounded once, on the total and not per site: a running cost of 150, 3 sites and a modifier
    // of 0.9 give 450 * 0.9 = 405.
    const std::int32_t cost =
        Mathf::RoundToInt(static_cast<float>(EconomyManager::Get().GetSiteRunningCost() * (workshops + gasStations)) *
                          PerkModifiers::Get().GetSiteModifier());
    siteCostLabel->SetText(ValueTextFormatter::FormatMoney(cost, MoneyColor::Red));
    if (picture) {
        picture->Load();
    }
}

void SitesOverviewWindow::ClearContent() {
    // Both holders of the rows are emptied, since Populate appends to each of them. rowExpanded is
    // left alone, so the next Populate opens the same rows.
    rows.clear();
    rowList->Clear(true);
    if (picture) {
        picture->Unload();
    }
}

void SitesOverviewWindow::DescribeFields(FieldTable<SitesOverviewWindow>& fields) {
    fields.Inherit<UIWindow>();
    fields.Add("siteIds", &SitesOverviewWindow::siteIds);
    // The required references are used without a null test; picture is optional and tested at each
    // use.
    fields.Require("rowPrefab", &SitesOverviewWindow::rowPrefab);
    fields.Require("rowList", &SitesOverviewWindow::rowList);
    fields.Require("workshopBonusLabel", &SitesOverviewWindow::workshopBonusLabel);
    fields.Require("gasStationBonusLabel", &SitesOverviewWindow::gasStationBonusLabel);
    fields.Require("siteCostLabel", &SitesOverviewWindow::siteCostLabel);
    fields.Add("picture", &SitesOverviewWindow::picture);
}

SITEWORK_COMPONENT(SitesOverviewWindow);

} // namespace sitework
