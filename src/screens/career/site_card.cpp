// The card of one workshop or gas station: its name, what it does, its running cost, whether it is locked, for sale or
// owned, and a button that buys or sells it after a question.
#include "screens/career/site_card.h"

#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "career/sites/site_record.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "machines/core/expansion_stage.h"
#include "screens/career/career_window_id.h"
#include "screens/career/game_page_panel.h"
#include "screens/career/sites_overview_window.h"
#include "screens/money_shortfall.h"
#include "texts/career.h"
#include "texts/common.h"
#include "texts/fleet.h"
#include "texts/machines.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/popup_manager.h"

namespace sitework {

namespace {

// Set binds the card to a site record and fills in what does not change with ownership; Refresh
// then draws the state, either locked, owned or for sale, and gives the button the click handler
// that fits. A click leads to ConfirmBuy or ConfirmSell, the player's yes to Buy or Sell, and
// these change the record and run the callback given to Set. The card does not redraw itself after
// a deal: the new state appears when the callback leads to another Set or Refresh. The two colours
// are palette indices.
constexpr int kShownColour = 1;
constexpr int kHiddenColour = 11;
constexpr const char* kLockIcon = "ui/icons/lock";
constexpr std::string_view kSeparator = ": ";

// Any kind other than Workshop gets the fuel icon, so a new kind of site would need its own case
// here.
const char* IconOf(const SiteRecord& record) {
    return record.GetKind() == SiteKind::Workshop ? "ui/icons/wrench" : "ui/icons/fuel";
}

} // namespace

void SiteCard::Set(SiteRecord& shown, Action onChanged) {
    // Only the address is kept. The record belongs to someone else and has to outlive the card or
    // be replaced by another Set.
    record = &shown;
    changed = std::move(onChanged);
    const bool workshop = shown.GetKind() == SiteKind::Workshop;
    if (iconImage) {
        iconImage->SetSprite(Resources::Load<Sprite>(IconOf(shown)));
    }
    titleText->SetText(
        Localization::Format(workshop ? text::kSiteWorkshopName : text::kSiteGasStationName, shown.GetRequiredStage()));
    if (descriptionText) {
        // What one more site of the kind brings: a workshop's faster repairs at the depot, a filling station's
        // lighter wear and upkeep, each by the same share.
        descriptionText->SetText(Localization::Format(workshop ? text::kSiteWorkshopText : text::kSiteGasStationText,
                                                      SitesOverviewWindow::BonusPercent(1)));
    }
    if (priceText) {
        priceText->SetText(Localization::GetText(text::kSiteRunningCost) + std::string(kSeparator) +
                           ValueTextFormatter::FormatMoney(shown.GetRunningCost(), MoneyColor::Red));
    }
    // Has to come after the record is stored, as Refresh does nothing without one.
    Refresh();
}

// Safe to repeat, and needed again whenever the player's stage or the ownership changes, since
// both are read here and not watched.
void SiteCard::Refresh() {
    if (!record) {
        return;
    }
    const std::int32_t stage = SaveSlotManager::GetCurrentGameState().GetEvoStage();
    // Handlers are added anew below. Without clearing, a card that went from for sale to owned
    // would keep ConfirmBuy beside ConfirmSell, and one click would run both. This also happens
    // before the locked case returns, so a locked card has no handler at all.
    actionButton->GetClickEvent().Clear();
    // Tested before ownership, so a site that counts as locked for the stage is drawn as locked
    // whatever else holds.
    if (record->IsLocked(stage)) {
        stateText->SetColor(ValueTextFormatter::PaletteTint(kHiddenColour));
        valueText->SetColor(ValueTextFormatter::PaletteTint(kHiddenColour));
        if (statusImage) {
            statusImage->SetSprite(Resources::Load<Sprite>(kLockIcon));
            statusImage->SetColor(ValueTextFormatter::PaletteTint(kShownColour));
        }
        stateText->SetText(Localization::Format(text::kSiteLocked, PlotOfStage(record->GetRequiredStage())));
        valueText->SetText(ValueTextFormatter::FormatMoney(record->GetPrice()));
        actionButton->SetLabel(Localization::GetText(text::kFleetBuy));
        // The button keeps its buy label but cannot be pressed, and the price stays readable in
        // the dimmed colour.
        actionButton->SetEnabled(false);
        return;
    }
    stateText->SetColor(ValueTextFormatter::PaletteTint(kShownColour));
    valueText->SetColor(ValueTextFormatter::PaletteTint(kShownColour));
    if (statusImage) {
        // The lock sprite is not removed, only tinted with the hidden colour; the locked case
        // tints it back.
        statusImage->SetColor(ValueTextFormatter::PaletteTint(kHiddenColour));
    }
    actionButton->SetEnabled(true);
    if (record->IsOwned()) {
        stateText->SetText(Localization::GetText(text::kSiteOwned));
        // Owned sites show in green what a sale brings in, sites for sale show in red what they
        // cost. The two figures come from different getters and need not be equal.
        valueText->SetText(ValueTextFormatter::FormatMoney(record->GetSaleValue(), MoneyColor::Green));
        actionButton->SetLabel(Localization::GetText(text::kFleetSell));
        actionButton->GetClickEvent().Add({this, &SiteCard::ConfirmSell});
    } else {
        stateText->SetText(Localization::GetText(text::kSiteForSale));
        valueText->SetText(ValueTextFormatter::FormatMoney(record->GetPrice(), MoneyColor::Red));
        actionButton->SetLabel(Localization::GetText(text::kFleetBuy));
        actionButton->GetClickEvent().Add({this, &SiteCard::ConfirmBuy});
    }
}

void SiteCard::ConfirmBuy() {
    if (!record) {
        return;
    }
    GameState& profile = SaveSlotManager::GetCurrentGameState();
    // One price: the one the card shows is the one the question names and the purchase charges.
    const std::int32_t price = record->GetPrice();
    // Having exactly the price is enough: at a price of 500, a player with 500 gets the question
    // and one with 499 the shortfall message.
    if (profile.GetMoney() >= price) {
        PopupManager::ShowConfirm(Localization::GetText(text::kSiteBuyTitle), Localization::GetText(text::kSiteBuyText),
                                  {this, &SiteCard::Buy}, {}, Localization::GetText(text::kYes),
                                  Localization::GetText(text::kNo));
        return;
    }
    // The callback captures nothing of the card and looks the panel up when it runs, so it does
    // not matter whether the card still exists by then. Without a panel it does nothing.
    MoneyShortfall::Show(price, [] {
        if (const Ref<GamePagePanel> panel = GamePagePanel::Instance()) {
            panel->ShowPage(ToWindowId(CareerWindowId::Loans));
        }
    });
}

// Changes nothing by itself: the record is looked at in Sell, after the player has agreed, and the
// empty second callback means that a no leaves everything as it was.
void SiteCard::ConfirmSell() {
    PopupManager::ShowConfirm(Localization::GetText(text::kSiteSellTitle), Localization::GetText(text::kSiteSellText),
                              {this, &SiteCard::Sell}, {}, Localization::GetText(text::kYes),
                              Localization::GetText(text::kNo));
}

void SiteCard::Buy() {
    if (!record) {
        return;
    }
    record->Buy(SaveSlotManager::GetCurrentGameState());
    // The callback comes last, after the record has changed, so that it sees the new state. It may
    // rebuild the list this card stands in, as the one from SiteRow asks its window to do, so
    // nothing after it should rely on the card. An empty callback is skipped.
    if (changed) {
        changed();
    }
}

void SiteCard::Sell() {
    if (!record) {
        return;
    }
    // The record carries out the sale on the current game state, and the callback follows for the
    // same reason as in Buy.
    record->Sell(SaveSlotManager::GetCurrentGameState());
    if (changed) {
        changed();
    }
}

// The four fields listed with Require are used without a null check; the other four may be
// missing, and the card then leaves that part out.
void SiteCard::DescribeFields(FieldTable<SiteCard>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("titleText", &SiteCard::titleText);
    fields.Add("iconImage", &SiteCard::iconImage);
    fields.Add("priceText", &SiteCard::priceText);
    fields.Add("descriptionText", &SiteCard::descriptionText);
    fields.Require("actionButton", &SiteCard::actionButton);
    fields.Require("stateText", &SiteCard::stateText);
    fields.Require("valueText", &SiteCard::valueText);
    fields.Add("statusImage", &SiteCard::statusImage);
}

SITEWORK_COMPONENT(SiteCard);

} // namespace sitework
