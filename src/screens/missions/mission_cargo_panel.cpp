// The cargo side of a mission's briefing: one row for each cargo type that the mission needs, with the pieces the
// company has against the pieces required and what the missing ones cost, and the total cost of all that is missing.
// A type that the job sets out itself is the job's to bring, however often its stages count the same pieces.
#include "screens/missions/mission_cargo_panel.h"

#include "career/finance/economy_manager.h"
#include "career/finance/money_rounding.h"
#include "cargo/manager/cargo_manager.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "foundation/text/ascii.h"
#include "hud/interface/ui_manager.h"
#include "screens/missions/cargo_list_row.h"
#include "texts/career_menu.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/icons/icon_id.h"
#include "ui/widgets/scroll_list_view.h"

#include <algorithm>

namespace sitework {

void MissionCargoPanel::Init() {
    ManagedBehaviour::Init();
    // Only the list is guarded against a second Init; the header text is fetched and split again
    // on each call.
    if (!listInitialized) {
        rowList->Initialize();
        listInitialized = true;
    }
    if (stateAnimator) {
        stateAnimator->Initialize();
    }
    SplitHeaderText(Localization::GetText(text::kBriefingCargoHeader), *headerFirstText, *headerRestText);
}

void MissionCargoPanel::SplitHeaderText(std::string_view text, Text& first, Text& rest) {
    const auto [head, tail] = SplitAtFirstSpace(text, SplitSpace::Kept);
    first.SetText(head);
    rest.SetText(tail);
}

std::int32_t MissionCargoPanel::UnitPrice(std::string_view cargoName) {
    // Rounded before it is multiplied, so the unit price shown times the missing pieces gives
    // exactly the row's cost.
    return RoundMoney(EconomyManager::Get().GetCargoPrice(cargoName, 1).value);
}

std::int64_t MissionCargoPanel::MissingCost(std::int32_t required, std::int32_t present, std::int32_t price) {
    // With 3 required and 5 present the difference of -2 becomes 0. The cast comes before the
    // multiplication, so the product is computed in 64 bits.
    return static_cast<std::int64_t>(std::max(0, required - present)) * price;
}

// With 10 required, 4 present and a price of 250, 6 are missing and the row reads 6 × 250 = 1500,
// with both amounts in money format. Having exactly the required number already counts as enough.
std::string MissionCargoPanel::BuildCostText(std::int32_t required, std::int32_t present, std::int32_t price) {
    if (present >= required) {
        return Localization::GetText(text::kBriefingCargoEnough);
    }
    const std::int32_t missing = required - present;
    const std::int64_t cost = MissingCost(required, present, price);
    return fmt::format("{}{}{}{}{}", missing, kPriceSeparator, ValueTextFormatter::FormatMoney(price), kCostSeparator,
                       ValueTextFormatter::FormatMoney(RoundMoney(static_cast<double>(cost)), MoneyColor::Red));
}

void MissionCargoPanel::SetCargo(const CargoCounts& requirements, const CargoCounts& placedByJob) {
    // Rows of the last fill go back to the pool first, or the new ones would be added after them.
    if (!rows.Active().empty()) {
        RecycleRows();
    }
    total = 0;
    const Ref<CargoManager> cargo = CargoManager::Instance();
    for (const auto& [name, required] : requirements) {
        CargoListRow& row = rows.Take(*rowPrefab, *rowList);
        // Any positive count exempts the whole type, even one below the requirement: with 8
        // required and 4 placed, the row shows 4 and adds nothing to the total. A count of zero is
        // treated like a missing entry.
        if (const int* placed = placedByJob.Find(name); placed && *placed > 0) {
            row.SetData(name, std::to_string(*placed), Localization::GetText(text::kBriefingCargoFromJob),
                        UIManager::GetCargoIconId(name));
            row.SetVisible(true);
            continue;
        }
        // Without a cargo manager the company counts as having nothing, so the full requirement is
        // priced.
        const std::int32_t present = cargo ? cargo->CountCargo(name, false) : 0;
        const std::int32_t price = UnitPrice(name);
        // Sums the same rounded prices that the rows show, so the total agrees with them.
        total += MissingCost(required, present, price);
        row.SetData(name, fmt::format("{}{}{}", present, kCountSeparator, required),
                    BuildCostText(required, present, price), UIManager::GetCargoIconId(name));
        row.SetVisible(true);
    }
    totalText->SetText(ValueTextFormatter::FormatMoney(RoundMoney(static_cast<double>(total)), MoneyColor::Red));
}

// Returns the rows only; the total and its text stay until the next SetCargo.
void MissionCargoPanel::RecycleRows() {
    rows.ReturnAll(*rowList);
}

void MissionCargoPanel::SetActive(bool active) {
    if (stateAnimator) {
        stateAnimator->SetState(active ? UIState::Active : UIState::Normal);
    }
}

void MissionCargoPanel::DescribeFields(FieldTable<MissionCargoPanel>& fields) {
    // Of these fields only stateAnimator is tested before use, so it alone is optional; the others
    // are dereferenced directly and must be set.
    fields.Inherit<ManagedBehaviour>();
    fields.Require("headerFirstText", &MissionCargoPanel::headerFirstText);
    fields.Require("headerRestText", &MissionCargoPanel::headerRestText);
    fields.Require("totalText", &MissionCargoPanel::totalText);
    fields.Require("rowList", &MissionCargoPanel::rowList);
    fields.Add("stateAnimator", &MissionCargoPanel::stateAnimator);
    fields.Require("rowPrefab", &MissionCargoPanel::rowPrefab);
}

SITEWORK_COMPONENT(MissionCargoPanel);

} // namespace sitework
