// One row of the cargo shop: a cargo type with its unit price and discount, a stepper for the number of pieces, the
// total, and the orders that buy them onto the truck, into the store or onto the ground here, or, where the row has the
// button, for the running job.
#include "screens/cargo/cargo_order_tile.h"

#include "career/finance/economy_manager.h"
#include "career/perks/perk_modifiers.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "cargo/manager/cargo_definition.h"
#include "cargo/manager/cargo_manager.h"
#include "cargo/receivers/cargo_holder.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "missions/data/mission_manager.h"
#include "missions/runtime/mission.h"
#include "screens/cargo/cargo_list_window.h"
#include "screens/cargo/cargo_stock_page.h"
#include "texts/cargo.h"
#include "texts/common.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/popup_manager.h"

#include <cmath>

namespace sitework {

namespace {

// Rounds to whole money for display alone; CanPay and RefreshButtons compare the unrounded cost
// with the funds.
std::string Money(float amount, MoneyColor colour) {
    return ValueTextFormatter::FormatMoney(Mathf::RoundToInt(amount), colour);
}

// Without a current game state the funds read as 0, which RefreshButtons treats as broke, so the
// order buttons are disabled rather than the lookup failing.
std::int32_t Funds() {
    const GameState* profile = SaveSlotManager::TryGetCurrentGameState();
    return profile ? profile->GetMoney() : 0;
}

} // namespace

// Parts bound with Add may be absent from a layout, and the methods below test them for null
// before use. Parts bound with Require are used without such a test, so moving one from Require to
// Add means adding the test wherever it is touched.
void CargoOrderTile::DescribeFields(FieldTable<CargoOrderTile>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("rectTransform", &CargoOrderTile::rectTransform);
    fields.Require("titleText", &CargoOrderTile::titleText);
    fields.Require("unitPriceText", &CargoOrderTile::unitPriceText);
    fields.Add("discountMarker", &CargoOrderTile::discountMarker);
    fields.Add("discountPercentText", &CargoOrderTile::discountPercentText);
    fields.Require("minusButton", &CargoOrderTile::minusButton);
    fields.Require("plusButton", &CargoOrderTile::plusButton);
    fields.Require("amountText", &CargoOrderTile::amountText);
    fields.Require("totalText", &CargoOrderTile::totalText);
    fields.Require("vehicleButton", &CargoOrderTile::vehicleButton);
    fields.Require("stockButton", &CargoOrderTile::stockButton);
    fields.Require("hereButton", &CargoOrderTile::hereButton);
    fields.Add("siteButton", &CargoOrderTile::siteButton);
    fields.Add("sellButton", &CargoOrderTile::sellButton);
    fields.Add("stockAllButton", &CargoOrderTile::stockAllButton);
    fields.Add("countsText", &CargoOrderTile::countsText);
}
SITEWORK_COMPONENT(CargoOrderTile);

// SetData calls this each time a row is filled, so the flag keeps the click handlers from being
// added twice. With two handlers on the plus button, one tap would pick two pieces.
void CargoOrderTile::Init() {
    if (initialized) {
        return;
    }
    initialized = true;
    ManagedBehaviour::Init();
    minusButton->GetClickEvent().Add([this] { ChangeAmount(-1); });
    plusButton->GetClickEvent().Add([this] { ChangeAmount(1); });
    vehicleButton->GetClickEvent().Add([this] { OrderToVehicle(); });
    stockButton->GetClickEvent().Add([this] { OrderToStock(); });
    hereButton->GetClickEvent().Add([this] { OrderHere(); });
    if (siteButton) {
        siteButton->GetClickEvent().Add([this] { OrderToSite(); });
    }
    if (sellButton) {
        sellButton->GetClickEvent().Add([this] { SellFromStock(); });
    }
    if (stockAllButton) {
        stockAllButton->GetClickEvent().Add([this] { ConfirmStockAll(); });
        stockAllButton->SetLabel(Localization::GetText(text::kCargoStockRecall));
    }
}

// Fills a new or reused row. The order matters: the row data is stored first because FromStock and
// the cost methods read it, and the counts are refreshed before ChangeAmount, which limits the
// plus button by the store count.
void CargoOrderTile::SetData(CargoRow data) {
    Init();
    row = std::move(data);
    const CargoDefinition& cargo = *row->cargo;
    titleText->SetText(LocalizationManager::GetTextByName(cargo.name));
    const Ref<CargoManager> manager = CargoManager::Instance();
    // The manager's factor for this type is preferred; the definition's own factor stands in when
    // there is no manager.
    const float factor = manager ? manager->GetPriceFactor(cargo.name) : cargo.GetPriceFactor();
    MoneyColor colour = MoneyColor::None;
    if (discountMarker) {
        // Only a cheaper type is marked: a reused row of a dearer one must not keep an old marker.
        const bool cheaper = row->rowMode == CargoRow::kBuy && factor < 1.0f;
        discountMarker->GetGameObject().SetActive(cheaper);
        if (cheaper) {
            colour = MoneyColor::Green;
            // The percentage is the distance of the factor from 1: a factor of 0.85 gives -0.15,
            // times 100 is -15, shown as 15.
            if (discountPercentText) {
                discountPercentText->SetText(
                    Localization::Format(text::kCargoShopOff, Mathf::RoundToInt(std::abs((factor - 1.0f) * 100.0f))));
            }
        }
    }
    // A row of the company's own pieces shows the plain list price. A buying row applies the
    // factor and rounds to whole money: a list price of 75 at a factor of 0.85 is 63.75, shown as
    // 64.
    const float unit = row->rowMode == CargoRow::kFromStock
                           ? static_cast<float>(cargo.GetPrice())
                           : static_cast<float>(Mathf::RoundToInt(static_cast<float>(cargo.GetPrice()) * factor));
    unitPriceText->SetText(Money(unit, colour));
    // Inside this block the name cargo means the manager and hides the definition above, so the
    // type's name is read through the row. Counting with false includes the world and the store,
    // with true the store alone: 10 and 4 leave 6 in the world.
    if (const Ref<CargoManager> cargo = CargoManager::Instance()) {
        row->totalCount = cargo->CountCargo(row->cargo->name, false);
        row->stockCount = cargo->CountCargo(row->cargo->name, true);
        row->worldCount = row->totalCount - row->stockCount;
    }
    // Pieces of the store go out, or are sold; they are not put into the store again.
    stockButton->SetVisible(!FromStock());
    if (sellButton) {
        sellButton->SetVisible(FromStock());
    }
    ShowCounts();
    // A change of 0 picks nothing but redraws the amount, the total and the buttons for the new
    // data.
    ChangeAmount(0);
}

void CargoOrderTile::ShowCounts() {
    if (countsText && row) {
        countsText->SetText(Localization::Format(text::kCargoStockCounts, row->stockCount, row->worldCount));
    }
}

// Every change of the picked amount goes through here, and a delta of 0 serves as a plain refresh.
// The lower bound is enforced by the clamp: 2 picked with a delta of -3 gives 0. There is no upper
// clamp; a stock row is limited by disabling the plus button, and a buying row has no limit here.
void CargoOrderTile::ChangeAmount(std::int32_t delta) {
    if (!row) {
        return;
    }
    row->amount = std::max(row->amount + delta, 0);
    minusButton->SetEnabled(row->amount > 0, false);
    amountText->SetText(std::to_string(row->amount));
    if (FromStock()) {
        // Only what the store holds can be picked.
        plusButton->SetEnabled(row->amount < row->stockCount, false);
        totalText->SetText(Money(GetSaleValue(), MoneyColor::None));
        // Fetching everything back ignores the picked amount, so the button gives way as soon as a
        // piece is picked. With nothing out in the world it stays visible but disabled.
        if (stockAllButton) {
            stockAllButton->SetVisible(row->amount == 0);
            stockAllButton->SetEnabled(row->worldCount > 0, false);
        }
    } else {
        totalText->SetText(Money(GetPrice(), MoneyColor::Red));
    }
    // Comes last because the captions and the affordability depend on the new amount.
    RefreshButtons();
}

// The sale price per piece times the picked amount: 3 pieces at 40 bring 120. A tile without data
// yields 0.
float CargoOrderTile::GetSaleValue() const {
    return row ? static_cast<float>(row->amount) * EconomyManager::Get().GetCargoSalePrice(row->cargo->name).value
               : 0.0f;
}

float CargoOrderTile::GetSiteCost() const {
    return row ? EconomyManager::Get().GetDeliveryFee(row->cargo->name, row->amount, DeliveryMode::Full, false) : 0.0f;
}

// The economy manager prices the whole amount in one call. The result is not the rounded unit
// price on the row multiplied up, so the two may differ slightly.
float CargoOrderTile::GetPrice() const {
    return row ? EconomyManager::Get().GetCargoPrice(row->cargo->name, row->amount).value : 0.0f;
}

// Buying onto the truck adds the reduced delivery fee to the price, where GetHereCost adds the
// full one. A price of 300 with a reduced fee of 20 costs 320.
float CargoOrderTile::GetVehicleCost() const {
    return GetPrice() +
           (row ? EconomyManager::Get().GetDeliveryFee(row->cargo->name, row->amount, DeliveryMode::Reduced, false)
                : 0.0f);
}

float CargoOrderTile::GetHereCost() const {
    return GetPrice() +
           (row ? EconomyManager::Get().GetDeliveryFee(row->cargo->name, row->amount, DeliveryMode::Full, false)
                : 0.0f);
}

// Decides from the funds, the picked amount, the perks, the mission and the tutorial which orders
// can be used, and writes their costs into the captions. ChangeAmount calls it, so it also runs
// after an order has been booked.
void CargoOrderTile::RefreshButtons() {
    const float money = static_cast<float>(Funds());
    const bool picked = row && row->amount > 0;
    const bool hasBed = owner && CargoHolder::OfCurrentMachine();
    // A company without a cent takes no order at all, not even a free one or a sale; the costs still show.
    const bool broke = Funds() == 0;
    // Applies one rule to a button: the first flag governs the look, the second whether it takes
    // taps. With 500 in funds and a usable order of 620, it looks disabled but still reacts, and
    // CanPay then shows the notice. An order that is not usable shows its caption without a cost.
    const auto show = [&](AnimatedButton& button, bool usable, float cost, TextId caption) {
        // Unaffordable looks disabled but still takes the tap, which then tells the player why.
        button.SetEnabled(usable && !broke && cost <= money, usable && !broke);
        button.SetLabel(usable ? fmt::format("{}  {}", Localization::GetText(caption), Money(cost, MoneyColor::None))
                               : Localization::GetText(caption));
    };
    // Sending an order straight to the job's site, or straight onto a truck, each takes its perk. The tutorial buys
    // nothing for the store, the site or a truck.
    const bool tutorial = MissionManager::IsTutorialRunning();
    const Ref<Mission> mission = MissionManager::IsMissionRunning() ? MissionManager::GetCurrentMission() : nullptr;
    const bool toSite =
        !tutorial && picked && mission && mission->HasAreaCargoSlots() && PerkModifiers::Get().GetCareerButtonFlagB();
    // The tutorial is not part of this condition; the buying branch below adds it for the truck
    // button.
    const bool ontoTruck = picked && PerkModifiers::Get().GetCareerButtonFlagA();
    if (FromStock()) {
        // The pieces are paid for already: only sending them to the job's site costs its delivery.
        const auto* page = dynamic_cast<const CargoStockPage*>(owner.Get());
        if (siteButton) {
            show(*siteButton, toSite, GetSiteCost(), text::kCargoStockToSite);
        }
        // Loading and placing stored pieces cost 0, so the affordability test cannot fail and just
        // usability and the broke rule count. The holder is looked up through the page, so an
        // owner that is not a CargoStockPage leaves the truck button disabled.
        show(*vehicleButton, ontoTruck && page && page->FindActiveHolder(), 0.0f, text::kCargoShopOntoTruck);
        show(*hereButton, picked, 0.0f, text::kCargoShopHere);
        if (sellButton) {
            sellButton->SetEnabled(picked && !broke, false);
            sellButton->SetLabel(picked ? fmt::format("{}  {}", Localization::GetText(text::kCargoShopSell),
                                                      Money(GetSaleValue(), MoneyColor::None))
                                        : Localization::GetText(text::kCargoShopSell));
        }
        // The buying rules below must not run for a stock row: they would replace the free
        // captions with purchase costs.
        return;
    }
    if (siteButton) {
        // Buying for the job's site costs the same as buying onto the ground here: the price plus
        // the full fee.
        show(*siteButton, toSite, GetHereCost(), text::kCargoStockToSite);
    }
    show(*vehicleButton, !tutorial && ontoTruck && hasBed, GetVehicleCost(), text::kCargoShopOntoTruck);
    // Buying into the store carries no delivery fee, so the price alone is compared and shown.
    show(*stockButton, !tutorial && picked, GetPrice(), text::kCargoShopToStore);
    show(*hereButton, picked, GetHereCost(), text::kCargoShopHere);
}

// Repeats the check at the moment of the tap, because an unaffordable button still takes taps. It
// charges nothing; a cost equal to the funds passes.
bool CargoOrderTile::CanPay(float cost) const {
    if (cost > static_cast<float>(Funds())) {
        PopupManager::ShowToastById(text::kCargoShopTooLittleMoney, 0, true, PopupManager::kToastSeconds, 0.0f);
        return false;
    }
    return true;
}

// Records a purchase. The owner may handle fewer pieces than were picked, and the rest stays
// picked: 5 picked and 3 handled leaves 2. With 0 handled the row is merely refreshed.
void CargoOrderTile::Book(std::int32_t handled, bool intoWorld) {
    row->totalCount += handled;
    if (intoWorld) {
        row->worldCount += handled;
    }
    // What was handled leaves the picked amount; the money has changed too, and with it what can be paid.
    ChangeAmount(-handled);
}

// Records pieces leaving the store. Sold pieces also leave the total, while moved ones count as
// being in the world, so the total stays the same.
void CargoOrderTile::BookFromStock(std::int32_t handled, bool sold) {
    row->stockCount -= handled;
    if (sold) {
        row->totalCount -= handled;
    } else {
        row->worldCount += handled;
    }
    // The picked amount is capped by what remains, not reduced by what was handled. With 10 stored
    // and 4 picked and handled, 6 remain and 4 stay picked; with 5 stored, 1 remains and 1 stays
    // picked. This must precede ChangeAmount, which has no upper clamp of its own.
    row->amount = std::min(row->amount, row->stockCount);
    ShowCounts();
    ChangeAmount(0);
    if (row->totalCount <= 0 && owner) {
        owner->Reload(false); // the row of a type the company no longer has goes
    }
}

// Stored pieces load free of charge, so that branch skips CanPay; a purchase must cover the price
// and the reduced fee first. In both cases the number returned by the owner is booked, not the
// number picked.
void CargoOrderTile::OrderToVehicle() {
    if (FromStock()) {
        if (owner && row->amount > 0) {
            BookFromStock(owner->LoadOntoMachine(*row), false);
        }
        return;
    }
    if (row && owner && row->amount > 0 && CanPay(GetVehicleCost())) {
        Book(owner->LoadOntoMachine(*row), true);
    }
}

void CargoOrderTile::OrderToSite() {
    if (!row || !owner || row->amount <= 0) {
        return;
    }
    // Both counts are kept in locals because booking changes the row's amount before they are
    // compared below.
    const std::int32_t ordered = row->amount;
    std::int32_t sent = 0;
    if (FromStock()) {
        // Stored pieces owe just the delivery fee; the buying branch checks the price as well.
        // Both then place the order through the same virtual method of the owner.
        if (!CanPay(GetSiteCost())) {
            return;
        }
        sent = owner->DeliverToMission(*row);
        BookFromStock(sent, false);
    } else {
        if (!CanPay(GetHereCost())) {
            return;
        }
        sent = owner->DeliverToMission(*row);
        Book(sent, true);
    }
    // Tells the player how many pieces arrived when the order was not met in full: 5 ordered and 3
    // sent reports 3, and 0 sent is reported too.
    if (sent != ordered) {
        PopupManager::ShowMessageWithButton(Localization::GetText(text::kCargoSiteShortTitle),
                                            Localization::Format(text::kCargoSiteShortText, sent), {},
                                            Localization::GetText(text::kOk));
    }
}

void CargoOrderTile::SellFromStock() {
    if (FromStock() && owner && row->amount > 0) {
        BookFromStock(owner->Sell(*row), true);
    }
}

// Nothing moves until the player confirms; the popup then calls StockAllWorldPieces.
void CargoOrderTile::ConfirmStockAll() {
    if (!FromStock() || !owner) {
        return;
    }
    PopupManager::ShowConfirmByIdWithTexts(
        text::kCargoStockRecallTitle, text::kCargoStockRecallText, Action(this, &CargoOrderTile::StockAllWorldPieces),
        {}, Localization::GetText(text::kCargoStockRecall), Localization::GetText(text::kCancel));
}

// Repeats the guard because it runs later, from the popup, when the row may have been given other
// data.
void CargoOrderTile::StockAllWorldPieces() {
    if (!FromStock() || !owner) {
        return;
    }
    // The count is taken before the fetch so that the shortfall can be told afterwards. With 8 out
    // and 6 fetched, the world count drops to 2, the store gains 6, and the message names 2. The
    // total is untouched, since the pieces merely change place.
    const std::int32_t out = row->worldCount;
    const std::int32_t fetched = owner->ReturnToStock(*row);
    row->worldCount -= fetched;
    row->stockCount += fetched;
    ShowCounts();
    ChangeAmount(0);
    // A job's own pieces stay at its site and a held piece is only let go: the player is told what stayed out.
    if (fetched < out) {
        PopupManager::ShowMessageWithButton(Localization::GetText(text::kCargoStockRecallShortTitle),
                                            Localization::Format(text::kCargoStockRecallShortText, out - fetched), {},
                                            Localization::GetText(text::kOk));
    }
}

// Handles purchases alone: SetData hides this button on stock rows, so there is no stock branch as
// in the other orders. The pieces are booked as not entering the world.
void CargoOrderTile::OrderToStock() {
    if (row && owner && row->amount > 0 && CanPay(GetPrice())) {
        Book(owner->ReturnToStock(*row), false);
    }
}

// Works like OrderToVehicle, but a purchase is checked against the full delivery fee.
void CargoOrderTile::OrderHere() {
    if (FromStock()) {
        if (owner && row->amount > 0) {
            BookFromStock(owner->PlaceAtLocation(*row), false);
        }
        return;
    }
    if (row && owner && row->amount > 0 && CanPay(GetHereCost())) {
        Book(owner->PlaceAtLocation(*row), true);
    }
}

} // namespace sitework
