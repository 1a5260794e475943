// One row of the machine lists of the career menu.
#include "screens/fleet/machine_tile.h"

#include "career/finance/economy_manager.h"
#include "career/finance/money_rounding.h"
#include "career/perks/perk_modifiers.h"
#include "career/profile/game_state.h"
#include "career/profile/player_statistics.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/graphic.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "hud/pick_lists/selection_list_entry.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "machines/actions/supply_offer.h"
#include "machines/core/expansion_stage.h"
#include "machines/core/i_machine_company.h"
#include "machines/core/machine_services.h"
#include "machines/fleet/fleet_manager.h"
#include "machines/parts/fill_container.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "missions/runtime/mission.h"
#include "screens/fleet/fleet_window.h"
#include "screens/fleet/machine_category.h"
#include "screens/fleet/machine_dealer_window.h"
#include "screens/fleet/machine_window_id.h"
#include "texts/fleet.h"
#include "texts/machines.h"
#include "ui/canvas/interface_root.h"
#include "ui/controls/animated_button.h"
#include "ui/controls/status_badge.h"
#include "ui/controls/text_extensions.h"
#include "ui/controls/ui_text.h"
#include "ui/icons/icon_id.h"
#include "ui/widgets/scroll_list_view.h"
#include "ui/widgets/value_list_view.h"

#include <fmt/format.h>

#include <array>

namespace sitework {

namespace {

// Palette colours.
constexpr int kBadgeColour = 12;
constexpr int kDepotBadgeColour = 16;
constexpr int kLowConditionColour = 18;
constexpr int kSavingColour = 14;
constexpr int kDepotPictureColour = 4;
constexpr int kHighlightColour = 12;
constexpr int kBackgroundColour = 11;
constexpr int kTitleColour = 1;

/// The catalogue's type numbers 1 to 12 and their pictures; any other shows the truck.
constexpr std::array<std::string_view, 12> kPictures{
    "ui/icons/truck",    "ui/icons/excavator",    "ui/icons/wheel_loader", "ui/icons/low_loader",
    "ui/icons/dozer",    "ui/icons/roller",       "ui/icons/tipper",       "ui/icons/crane",
    "ui/icons/forklift", "ui/icons/mobile_crane", "ui/icons/mixer",        "ui/icons/tool_loader",
};

/// The road machines' and the tower crane's pictures.
constexpr std::string_view kPaverPicture = "ui/icons/paver";
constexpr std::string_view kMillPicture = "ui/icons/mill";
constexpr std::string_view kTowerCranePicture = "ui/icons/tower_crane";

// Rounds before formatting, so the price on the card is the same figure that ShowShopOffers
// compares with the player's money.
std::string Money(float value, MoneyColor colour = MoneyColor::None) {
    return ValueTextFormatter::FormatNumber(RoundMoney(value), colour, false, true);
}

// Joins caption, separator and amount into one text. A button without a label is left alone, as
// there is nothing to write on.
void SetLabel(AnimatedButton& button, TextId text, const std::string& amount) {
    if (!button.label) {
        return;
    }
    const std::array<std::string, 3> parts{Localization::GetText(text), std::string(MachineTile::kSeparator), amount};
    TextExtensions::SetTextFromList(*button.label, parts);
}

void SetLabel(AnimatedButton& button, TextId text) {
    button.SetLabel(Localization::GetText(text));
}

/// What returning the rented machine charges now.
std::string RentSoFarText(std::int32_t typeId) {
    return ValueTextFormatter::FormatNumber(EconomyManager::Get().GetRentSoFar(typeId).charged, MoneyColor::None, false,
                                            true);
}

// Without a fleet manager the answer is 0, which callers compare with a record's id to find the
// machine the player drives.
std::int32_t CurrentTypeId() {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    return fleet ? fleet->GetCurrentMachineTypeId() : 0;
}

bool IsOwned(std::int32_t typeId) {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    return fleet && fleet->IsOwned(typeId);
}

/// In the world and a machine that can be driven.
bool IsAvailableInWorld(const MachineRecord& record) {
    // All three must hold: the record is in the world, its machine object exists, and at least one
    // of the two drivable flags is set.
    return record.IsInWorld() && record.machine &&
           (record.kindFlags & (MachineRecord::kDrivableA | MachineRecord::kDrivableB)) != 0;
}

} // namespace

// The required parts are used below without a check. Those registered with Add may be absent from
// a prefab, so each use of them tests for null first; a part moved from one kind to the other
// needs its uses changed too.
void MachineTile::DescribeFields(FieldTable<MachineTile>& fields) {
    fields.Inherit<IconCellBase>();
    fields.Require("tabToggle", &MachineTile::tabToggle);
    fields.Require("canvasGroup", &MachineTile::canvasGroup);
    fields.Require("headerText", &MachineTile::headerText);
    fields.Add("nameText", &MachineTile::nameText);
    fields.Add("classText", &MachineTile::classText);
    fields.Require("priceText", &MachineTile::priceText);
    fields.Require("valueText", &MachineTile::valueText);
    fields.Add("valueLabel", &MachineTile::valueLabel);
    fields.Require("rateText", &MachineTile::rateText);
    fields.Add("descriptionText", &MachineTile::descriptionText);
    fields.Add("specList", &MachineTile::specList);
    fields.Require("buttonA", &MachineTile::buttonA);
    fields.Require("buttonB", &MachineTile::buttonB);
    fields.Require("buttonC", &MachineTile::buttonC);
    fields.Add("detailScroll", &MachineTile::detailScroll);
    fields.Add("newMarker", &MachineTile::newMarker);
    fields.Require("badgeTemplate", &MachineTile::badgeTemplate);
    fields.Add("lockObject", &MachineTile::lockObject);
    fields.Add("contentGroup", &MachineTile::contentGroup);
    fields.Add("lockInfoButton", &MachineTile::lockInfoButton);
    fields.Add("lockOverlay", &MachineTile::lockOverlay);
    fields.Add("serviceRow", &MachineTile::serviceRow);
    fields.Add("repairButton", &MachineTile::repairButton);
    fields.Add("refuelButton", &MachineTile::refuelButton);
}
SITEWORK_COMPONENT(MachineTile);

// The three named categories are answered first and the rest come from the table. Type numbers
// start at 1 and the table at 0, so type 3 takes entry 2, the wheel loader; type 0 lies outside
// and gets the truck.
std::string MachineTile::PicturePath(std::int32_t machineType) {
    switch (static_cast<MachineCategory>(machineType)) {
    case MachineCategory::Paver: return std::string(kPaverPicture);
    case MachineCategory::Mill: return std::string(kMillPicture);
    case MachineCategory::TowerCrane: return std::string(kTowerCranePicture);
    default: break;
    }
    if (machineType < 1 || machineType > static_cast<std::int32_t>(kPictures.size())) {
        return std::string(kPictures[0]);
    }
    return std::string(kPictures[static_cast<std::size_t>(machineType - 1)]);
}

std::string MachineTile::ClassCaption(const MachineRecord& record) {
    // A machine that is filed under another kind's type, as the grader under the dozers, names its own kind.
    const std::string own = record.modelName + std::string(kOwnClassSuffix);
    // The model's own caption wins if the texts have one; otherwise the caption of the category is
    // looked up by a name built from its enumerator.
    if (LocalizationManager::IsTextName(own)) {
        return LocalizationManager::GetTextByName(own);
    }
    return LocalizationManager::GetTextByName(
        fmt::format("Category{}", EnumName(static_cast<MachineCategory>(record.machineType))));
}

std::string MachineTile::LockCaption(const MachineRecord& record) {
    // What the lock itself asks of the company.
    IMachineCompany& company = MachineServices::Company();
    const std::int32_t level = company.GetLevel();
    const std::int32_t stage = company.GetEvoStage();
    const bool levelMissing = level < record.GetRequiredLevel();
    const bool stageMissing = stage < record.GetRequiredStage();
    // The case where both are missing is tested first, as either single test would hide the other
    // demand. At level 3 and stage 1, a machine that needs level 5 and stage 2 names both; at
    // level 5 it names only the stage.
    if (levelMissing && stageMissing) {
        return Localization::Format(text::kFleetOpensAtStageAndLevel, PlotOfStage(record.GetRequiredStage()),
                                    record.GetRequiredLevel());
    }
    if (stageMissing) {
        return Localization::Format(text::kFleetOpensAtStage, PlotOfStage(record.GetRequiredStage()));
    }
    if (levelMissing) {
        return Localization::Format(text::kFleetOpensAtLevel, record.GetRequiredLevel());
    }
    // Reached when level and stage both suffice and the record is locked all the same.
    return Localization::GetText(text::kFleetLocked);
}

std::string MachineTile::PriceText(std::int32_t typeId) {
    // Turns the perk's price factor into a percentage: a factor of 0.9 saves 10 percent and adds
    // "(-10%)" in the saving colour. A factor of 1 or more gives no positive saving, so the price
    // stands alone.
    const int saving = RoundMoney((1.0 - PerkModifiers::Get().GetMachinePriceModifier()) * 100.0);
    std::string suffix;
    if (saving > 0) {
        suffix = fmt::format(" ({})", ValueTextFormatter::Colorize(fmt::format("-{}%", saving),
                                                                   ValueTextFormatter::PaletteColor(kSavingColour)));
    }
    return Money(EconomyManager::Get().GetMachinePrice(typeId).value) + suffix;
}

// Spreads the leasing fee of one period over its minutes. Before rounding, a fee of 1200 and a
// period of 600 seconds give 1200 / 10 = 120 a minute. The fee is rounded before the division and
// the result again after it; the period length must be above zero.
std::int32_t MachineTile::RatePerMinute(std::int32_t typeId) {
    const EconomyManager& economy = EconomyManager::Get();
    const float fee = static_cast<float>(RoundMoney(economy.GetLeasingFee(typeId).value));
    const float minutes = economy.GetPeriodLength() / 60.0f;
    return RoundMoney(fee / minutes);
}

bool MachineTile::Init(Ref<Trackable> owner) {
    // A true answer from the base class ends here, before the wiring: the click handlers below are
    // added with each pass and must not be added twice.
    if (ToggleCell<MachineEntry>::Init(owner)) {
        return true;
    }
    const Ref<UIWindow> window = owner.As<UIWindow>();
    // Decides which set of handlers the buttons get, and later which details RefreshDetails draws.
    // An owner that is no window leaves 0.
    windowId = window ? window->windowId : 0;
    if (windowId == kFleetWindowId) {
        WireFleetWindow();
    } else if (windowId == kDealerWindowId) {
        WireDealerWindow();
    } else {
        // Such a tile gets no button handlers, and RefreshDetails draws no details for it.
        Log::Error("a machine tile belongs to window {}, which is neither the dealer's nor the fleet's", windowId);
    }
    if (detailScroll) {
        detailScroll->Initialize();
    }
    // The template itself stays hidden; PutBadge makes the visible copies from it.
    badgeTemplate->GetGameObject().SetActive(false);
    badgeList.clear();
    return false;
}

// Button A has one meaning here, so its icon and caption are set once. B and C change with the
// machine's state: ShowFleetDetails gives them icon and caption on each refresh, and their
// handlers look at the state when tapped.
void MachineTile::WireFleetWindow() {
    fleetWindow = Owner().As<FleetWindow>();
    ResetIcon();
    buttonA->SetIconById(IconId::Drive);
    SetLabel(*buttonA, text::kFleetTakeOver);
    buttonA->GetClickEvent().Add({this, &MachineTile::SwitchTo});
    buttonB->GetClickEvent().Add({this, &MachineTile::FleetActionB});
    buttonC->GetClickEvent().Add({this, &MachineTile::FleetActionC});
    // The two service buttons are wired only as a pair, just as ShowServices shows nothing unless
    // both exist.
    if (repairButton && refuelButton) {
        repairButton->SetIconById(IconId::Repair);
        refuelButton->SetIconById(IconId::MapFuelStation);
        repairButton->GetClickEvent().Add({this, &MachineTile::RepairClicked});
        refuelButton->GetClickEvent().Add({this, &MachineTile::RefuelClicked});
    }
    if (detailScroll && fleetWindow && fleetWindow->carousel) {
        // The details scroll inside a list that scrolls itself, so the inner view is told which
        // scroll it lies in.
        detailScroll->parentScroll = fleetWindow->carousel->GetScrollRect();
    }
}

// Icons and handlers stay fixed here, while the captions of B and C come with each refresh. C is
// wired to BuyClicked even where its caption offers a sale, and B to RentClicked even where it
// offers a return.
void MachineTile::WireDealerWindow() {
    dealerWindow = Owner().As<MachineDealerWindow>();
    SetLabel(*buttonA, text::kFleetMission);
    buttonA->SetIconById(IconId::OnMission);
    buttonB->SetIconById(IconId::SendBack);
    buttonC->SetIconById(IconId::Buy);
    buttonA->GetClickEvent().Add({this, &MachineTile::MissionClicked});
    buttonB->GetClickEvent().Add({this, &MachineTile::RentClicked});
    buttonC->GetClickEvent().Add({this, &MachineTile::BuyClicked});
    if (detailScroll && dealerWindow && dealerWindow->carousel) {
        detailScroll->parentScroll = dealerWindow->carousel->GetScrollRect();
    }
    if (lockInfoButton) {
        lockInfoButton->GetClickEvent().Add({this, &MachineTile::LockInfoClicked});
    }
}

void MachineTile::SetData(const MachineEntry& entry, Ref<Trackable> owner) {
    // The list reuses its tiles as it scrolls: a tile that comes back for another machine is not that machine's
    // choice, and a tile chosen while out of the list's sight is no sibling of the cards that let go of the choice.
    const bool sameMachine = item.record && item.record == entry.record;
    // Replaces the tile's item, which is why the comparison with the old record had to come first.
    ToggleCell<MachineEntry>::SetData(entry, owner);
    if (!sameMachine && tabToggle->IsOn()) {
        // Done silently, because OnToggled would count the new machine as seen although the player
        // has not touched it.
        tabToggle->SetIsOnWithoutNotify(false);
    }
    // An empty entry leaves the earlier texts and pictures in place.
    if (!item.record) {
        return;
    }
    const MachineRecord& record = Record();
    // Named for its machine, so that a card can be found by what it shows.
    GetGameObject().SetName(record.modelName);
    // The picture is one of the interface's icons, loaded with it: the tile shows it at once, also when the list
    // reuses the tile in place.
    ResetIcon();
    if (iconImage) {
        iconImage->SetSprite(InterfaceRoot::GetSprite(SelectionListEntry::MachineIconId(record.machineType)));
    }
    SetIconColour(Color::White(), true);
    headerText->SetText(LocalizationManager::GetTextByName(record.modelName));
    if (nameText) {
        nameText->SetText(record.modelName);
    }
    if (classText) {
        classText->SetText(ClassCaption(record));
    }
    // The price and rate texts have to be written before RefreshDetails, since the dealer's
    // details read them back as button captions. The value below is only a first figure: the
    // details of both windows write over it with the present sale value.
    priceText->SetText(PriceText(record.id));
    valueText->SetText(Money(static_cast<float>(record.saleValueBase)));
    rateText->SetText(ValueTextFormatter::FormatNumber(RatePerMinute(record.id), MoneyColor::None, false, true));
    if (descriptionText) {
        descriptionText->SetText(LocalizationManager::GetTextByName(record.modelName + "Description"));
    }
    if (specList) {
        std::vector<ValueListView::Entry> entries;
        for (const MachineRequirement& feature : record.features) {
            entries.emplace_back(static_cast<std::int64_t>(feature.key), RoundMoney(feature.amount));
        }
        specList->SetEntries(entries, true);
    }
    // Comes after the texts above, which belong to the machine and not to its state. What changes
    // with ownership, money or the running job is drawn there, so a refresh does not need a new
    // entry.
    RefreshDetails();
    if (detailScroll) {
        // 1 is the top of the view, so a reused tile does not open halfway down another machine's
        // details.
        detailScroll->SetVerticalNormalizedPosition(1.0f);
    }
}

void MachineTile::RefreshDetails() {
    if (!item.record) {
        return;
    }
    if (windowId == kDealerWindowId) {
        ShowDealerDetails();
    } else if (windowId == kFleetWindowId) {
        ShowFleetDetails();
    }
}

// Badges are hidden and not destroyed, so that PutBadge can use them again.
void MachineTile::HideBadges() {
    for (const Ref<StatusBadge>& badge : badgeList) {
        badge->SetVisible(false);
    }
}

// Takes the first hidden badge, or makes one more if all are in use. A refresh that needs two
// badges makes two; a later one that needs a single badge reuses the first and leaves the second
// hidden. Each refresh must therefore call HideBadges first, or old badges would stay beside the
// new ones.
void MachineTile::PutBadge(IconId icon, int paletteColour) {
    Ref<StatusBadge> badge;
    for (const Ref<StatusBadge>& candidate : badgeList) {
        if (!candidate->IsVisible()) {
            badge = candidate;
            break;
        }
    }
    if (!badge) {
        badge = Instantiate(badgeTemplate, badgeTemplate->GetTransform().Parent());
        // The template is inactive and its copy starts out the same, so it has to be switched on.
        badge->GetGameObject().SetActive(true);
        badgeList.push_back(badge);
    }
    badge->ShowIcon(InterfaceRoot::GetSprite(icon), ValueTextFormatter::PaletteTint(paletteColour));
}

/// What every dealer card offers, whether the company has the machine or not.
struct MachineTile::DealerOffers {
    // The captions repeat what the rate and price texts show, the purchase price with its saving
    // included.
    std::string rentLabel;
    std::string buyLabel;
    bool tutorial = false;
    bool missionOffered = false;
};

void MachineTile::ShowDealerDetails() {
    const MachineRecord& record = Record();
    const std::int32_t id = record.id;
    const bool tutorial = MissionManager::IsTutorialRunning();
    // During the tutorial no machine offers a mission, whatever the mission manager has for it.
    const bool missionOffered = !tutorial && MissionManager::HasMissionId(id);
    HideBadges();
    if (newMarker) {
        // Hidden for every card first; only ShowShopOffers brings the marker back, for an unlocked
        // machine not seen yet.
        newMarker->SetAlpha(0.0f);
    }
    valueText->SetText(Money(EconomyManager::Get().GetMachineSaleValue(id).value));
    NameResale(IsOwned(id));
    const DealerOffers offers{rateText->GetText(), priceText->GetText(), tutorial, missionOffered};
    // The fleet's answer covers rented machines and those on a mission as well, so ShowOwnedOffers
    // has to tell these apart by the record's state.
    if (IsOwned(id)) {
        ShowOwnedOffers(offers);
    } else {
        ShowShopOffers(offers);
    }
    // A machine that the company has is never shown locked, though the level that opens it for sale is still ahead,
    // as in the introduction, whose level 0 is below that of the starting fleet.
    ShowLock(record.IsUnlocked() || IsOwned(id));
}

// Sorts by state: rented, on a mission, or the company's own. Badges add up, so the machine the
// player drives can show that badge beside the one for its state. All three buttons are set on
// each path, because a reused tile still carries the last machine's settings.
void MachineTile::ShowOwnedOffers(const DealerOffers& offers) {
    const MachineRecord& record = Record();
    const std::int32_t id = record.id;
    if (id == CurrentTypeId()) {
        PutBadge(IconId::BadgeInHand, kBadgeColour);
    }
    // A machine that the running job still needs counts as on the job: it can be neither sent back nor sold.
    const bool neededByJob = record.state != MachineRecord::kOnMission && MissionManager::IsMachineNeeded(record);
    if (neededByJob) {
        // A machine whose state is already the mission one is left out of neededByJob, so it gets
        // this badge once, further down.
        PutBadge(IconId::BadgeOnMission, kBadgeColour);
    }
    if (record.state == MachineRecord::kRented) {
        // The return caption carries the rent run up so far, and B is blocked while the job needs
        // the machine. Buying is off for as long as it is rented.
        SetLabel(*buttonB, text::kMachineReturn, RentSoFarText(id));
        SetLabel(*buttonC, text::kFleetBuy, offers.buyLabel);
        buttonA->SetEnabled(offers.missionOffered);
        buttonB->SetEnabled(!neededByJob);
        buttonC->SetEnabled(false);
        PutBadge(IconId::BadgeRented, kBadgeColour);
        return;
    }
    SetLabel(*buttonB, text::kFleetRent, offers.rentLabel);
    if (record.state == MachineRecord::kOnMission) {
        SetLabel(*buttonC, text::kFleetBuy, offers.buyLabel);
        buttonA->SetEnabled(false);
        buttonB->SetEnabled(false);
        buttonC->SetEnabled(false);
        PutBadge(IconId::BadgeOnMission, kBadgeColour);
        return;
    }
    const EconomyManager& economy = EconomyManager::Get();
    SetLabel(*buttonC, text::kFleetSell, Money(economy.GetMachineSaleValue(id).value, MoneyColor::BySign));
    buttonA->SetEnabled(offers.missionOffered);
    buttonB->SetEnabled(false);
    // Selling needs all three: no tutorial, no job that needs the machine, and a required level
    // above 0. A machine with required level 0 is never offered for sale.
    buttonC->SetEnabled(!offers.tutorial && !neededByJob && record.GetRequiredLevel() > 0);
    PutBadge(IconId::BadgeOwned, kBadgeColour);
}

void MachineTile::ShowShopOffers(const DealerOffers& offers) {
    const MachineRecord& record = Record();
    // A locked machine shows the same offers, out of reach under its lock.
    SetLabel(*buttonB, text::kFleetRent, offers.rentLabel);
    SetLabel(*buttonC, text::kFleetBuy, offers.buyLabel);
    // Leaves before the marker is touched, so a locked machine is not announced as new.
    if (!record.IsUnlocked()) {
        buttonA->SetEnabled(false);
        buttonB->SetEnabled(false);
        buttonC->SetEnabled(false);
        return;
    }
    GameState* profile = SaveSlotManager::TryGetCurrentGameState();
    // Without a profile the money counts as 0, so any machine with a price above zero looks out of
    // reach.
    const int money = profile ? profile->GetMoney() : 0;
    buttonA->SetEnabled(offers.missionOffered);
    // As with selling, a required level of 0 rules the machine out, and so does the tutorial.
    buttonB->SetEnabled(!offers.tutorial && record.GetRequiredLevel() > 0);
    // Too little money looks disabled, and a tap still tells what is missing.
    buttonC->SetEnabled(money >= RoundMoney(EconomyManager::Get().GetMachinePrice(record.id).value), true);
    const bool seen = profile && profile->GetStatistics().HasSeenMachineType(record.id);
    if (newMarker) {
        newMarker->SetAlpha(seen ? 0.0f : 1.0f);
    }
}

// Runs after the offers are drawn and sets both directions, so a tile reused for an unlocked
// machine loses the lock of the last one. The caption is worked out only when it will be seen.
void MachineTile::ShowLock(bool unlocked) {
    tabToggle->SetInteractable(unlocked);
    SetInteractable(unlocked);
    if (contentGroup) {
        contentGroup->SetAlpha(unlocked ? 1.0f : kLockedAlpha);
    }
    if (lockObject) {
        lockObject->SetActive(!unlocked);
    }
    if (lockOverlay) {
        lockOverlay->SetActive(!unlocked);
    }
    if (lockInfoButton) {
        lockInfoButton->SetEnabled(!unlocked);
        if (!unlocked) {
            lockInfoButton->SetLabel(LockCaption(Record()));
        }
    }
}

// Repair depends on a workshop and refuelling on the tank, each on its own. The service row takes
// the place of the scrolling details as soon as one of them applies; the details return when
// neither does.
void MachineTile::ShowServices() {
    if (!serviceRow || !repairButton || !refuelButton) {
        return;
    }
    const MachineRecord& record = Record();
    const GameState* profile = SaveSlotManager::TryGetCurrentGameState();
    const bool workshop = profile && profile->GetData().GetWorkshopCount() > 0;
    // Only a machine with a tank of its own is refuelled.
    const Ref<FillContainer> tank = FleetWindow::ServicedTank(record);
    serviceRow->SetActive(workshop || tank);
    if (detailScroll) {
        detailScroll->GetGameObject().SetActive(!workshop && !tank);
    }
    repairButton->SetVisible(workshop);
    refuelButton->SetVisible(static_cast<bool>(tank));
    const std::optional<std::int32_t> repairPrice = FleetWindow::RepairPrice(record);
    const bool worn = record.GetCondition() < 1.0f;
    // A price is shown only for a worn machine that has one. At condition 0.8 with a price of 300
    // the button names 300 and can be pressed; at condition 1.0 it keeps the bare caption and is
    // disabled.
    if (repairPrice && worn) {
        SetLabel(*repairButton, text::kFleetRepair, Money(*repairPrice));
    } else {
        SetLabel(*repairButton, text::kFleetRepair);
    }
    repairButton->SetEnabled(repairPrice && worn);
    // No tank means no quote. A tank may also yield none, and then the button stays visible but
    // disabled, with no price.
    const std::optional<SupplyQuote> fuel = tank ? SupplyOffer::QuoteRefuel(*tank) : std::nullopt;
    if (fuel) {
        SetLabel(*refuelButton, text::kFleetRefuel, Money(fuel->price));
    } else {
        SetLabel(*refuelButton, text::kFleetRefuel);
    }
    refuelButton->SetEnabled(fuel.has_value());
}

void MachineTile::ShowFleetDetails() {
    const MachineRecord& record = Record();
    const std::int32_t id = record.id;
    const EconomyManager& economy = EconomyManager::Get();
    HideBadges();
    // Takes away the depot tint that an earlier refresh may have left on the picture.
    SetIconColour(Color::White(), true);
    valueText->SetText(Money(economy.GetMachineSaleValue(id).value));
    NameResale(true);
    SetInteractable(true);
    if (newMarker) {
        newMarker->SetAlpha(0.0f);
    }
    // Places are locked only during the tutorial, while the company's yard is still closed. This
    // keeps machines in use or rented from being repositioned; a yard that is not found does not
    // count as locked.
    bool placesLocked = false;
    if (MissionManager::IsTutorialRunning()) {
        const Ref<Location> place = LocationManager::Lookup(LocationManager::kCompanyYardName);
        placesLocked = place && !place->IsUnlocked();
    }
    const bool current = id == CurrentTypeId();
    if (current) {
        PutBadge(IconId::BadgeInHand, kBadgeColour);
    }
    // The limit itself counts as low.
    if (record.GetCondition() <= kLowCondition) {
        PutBadge(IconId::BadgeLowCondition, kLowConditionColour);
    }
    ShowServices();
    // A machine at the depot is handled here in full: it cannot be taken over, B requests it, and
    // C leads to the showroom.
    if (record.state == MachineRecord::kAtDepot) {
        SetIconColour(ValueTextFormatter::PaletteTint(kDepotPictureColour), true);
        buttonA->SetEnabled(false);
        buttonB->SetIconById(IconId::DepotRequest);
        SetLabel(*buttonB, text::kFleetRequest);
        buttonB->SetEnabled(true);
        buttonC->SetIconById(IconId::DepotShowroom);
        SetLabel(*buttonC, text::kFleetShowroom);
        // A game without the depot's showroom does not offer the way there.
        const bool showroom = fleetWindow && fleetWindow->HasShowroom();
        buttonC->SetVisible(showroom);
        buttonC->SetEnabled(showroom);
        PutBadge(IconId::BadgeAtDepot, kDepotBadgeColour);
        return;
    }
    // The machine the player already drives cannot be taken over again.
    buttonA->SetEnabled(IsAvailableInWorld(record) && !current);
    // Undoes the hiding that the depot case does when there is no showroom; without it a reused
    // tile would lack the button.
    buttonC->SetVisible(true);
    buttonB->SetIconById(IconId::ToDepot);
    SetLabel(*buttonB, text::kMachineToDepot);
    buttonC->SetIconById(IconId::Reposition);
    SetLabel(*buttonC, text::kFleetReposition);
    switch (record.state) {
    case MachineRecord::kOnMission: buttonB->SetEnabled(false); break;
    case MachineRecord::kInUse:
        buttonB->SetEnabled(true);
        buttonC->SetEnabled(!placesLocked);
        break;
    case MachineRecord::kRented:
        // Replaces the depot caption set above, because a rented machine goes back to its lender.
        // FleetActionB makes the same distinction when tapped.
        SetLabel(*buttonB, text::kMachineReturn, RentSoFarText(id));
        // A rented machine that the running job still needs stays until the job is done with it.
        buttonB->SetEnabled(!MissionManager::IsMachineNeeded(record));
        buttonC->SetEnabled(!placesLocked);
        PutBadge(IconId::BadgeRented, kBadgeColour);
        break;
    default:
        // A state not handled above offers nothing, and A is switched off again whatever was
        // decided before.
        buttonA->SetEnabled(false);
        buttonB->SetEnabled(false);
        buttonC->SetEnabled(false);
        break;
    }
}

void MachineTile::SetShown(bool shown) {
    GetGameObject().SetActive(shown);
    if (shown) {
        if (detailScroll) {
            detailScroll->SetVerticalNormalizedPosition(1.0f);
        }
    } else if (tabToggle->IsOn()) {
        // Set with notification, unlike in SetData, so that whoever follows the toggle learns that
        // the choice is gone.
        tabToggle->SetIsOn(false);
    }
}

void MachineTile::SetHighlight(bool on) {
    if (const Ref<Graphic> background = tabToggle->TargetGraphic()) {
        background->SetColor(ValueTextFormatter::PaletteTint(on ? kHighlightColour : kBackgroundColour));
    }
    headerText->SetColor(ValueTextFormatter::PaletteTint(on ? kHighlightColour : kTitleColour));
}

void MachineTile::SetInteractable(bool value) {
    ToggleCell<MachineEntry>::SetInteractable(value);
    canvasGroup->SetBlocksRaycasts(value);
    // A service row with a canvas group of its own is switched along with the tile, so that repair
    // and refuel follow the rest of the card.
    if (const Ref<CanvasGroup> services = serviceRow ? serviceRow->GetComponent<CanvasGroup>() : Ref<CanvasGroup>()) {
        services->SetInteractable(value);
        services->SetBlocksRaycasts(value);
    }
}

void MachineTile::NameResale(bool owned) {
    if (valueLabel) {
        valueLabel->textId = owned ? text::kFleetSaleValue : text::kFleetSaleValueNew;
        // Changing the id alone does not change the shown text; it has to be localized anew.
        valueLabel->Localize();
    }
}

void MachineTile::OnToggled(bool on) {
    if (on) {
        // One card is chosen at a time: choosing this one lets go of the card chosen before.
        if (const Ref<Transform> parent = GetTransform().Parent()) {
            for (Transform* sibling : parent->Children()) {
                const Ref<MachineTile> tile = sibling->GetGameObject().GetComponent<MachineTile>();
                if (tile && tile.Get() != this) {
                    // This runs OnToggled(false) on the sibling, which skips the loop over the
                    // siblings, so the calls do not go round in circles.
                    tile->SwitchOff();
                }
            }
        }
    }
    if (item.record) {
        // Counts on switching off as well as on: any change of the choice that is notified marks
        // the machine as seen, and ShowShopOffers then leaves its marker hidden.
        if (GameState* profile = SaveSlotManager::TryGetCurrentGameState()) {
            profile->GetStatistics().AddSeenMachineType(item.record->id);
        }
    }
    if (newMarker) {
        newMarker->SetAlpha(0.0f);
    }
}

// Switching the toggle on runs OnToggled, which lets go of the other cards. A card that is already
// chosen is left as it is.
void MachineTile::Choose() {
    if (!tabToggle->IsOn()) {
        tabToggle->SetIsOn(true);
    }
}

void MachineTile::SwitchOff() {
    if (tabToggle->IsOn()) {
        tabToggle->SetIsOn(false);
    }
}

// The common course of the button taps: choose the card, let the window answer, let go of the
// card. Without a window of the matching type or without a record the answer is skipped, but the
// card is still let go.
template <class Window, class Answer>
void MachineTile::Tap(const Ref<Window>& window, Answer answer) {
    Choose();
    if (window && item.record) {
        answer(*window);
    }
    SwitchOff();
}

void MachineTile::SwitchTo() {
    Tap(fleetWindow, [this](FleetWindow& window) { window.SelectMachine(item); });
}

void MachineTile::FleetActionB() {
    Tap(fleetWindow, [this](FleetWindow& window) {
        // Read at the tap, so the action fits the state the machine has now. The order matches the
        // captions in ShowFleetDetails: return if rented, request if at the depot, otherwise send
        // to the depot.
        const std::int32_t state = Record().state;
        if (state == MachineRecord::kRented) {
            window.ReturnRentedMachine(item);
        } else if (state == MachineRecord::kAtDepot) {
            window.ConfirmRequestMachine(item);
        } else {
            window.ConfirmUseMachine(item);
        }
    });
}

void MachineTile::FleetActionC() {
    Tap(fleetWindow, [this](FleetWindow& window) {
        // Follows the captions of C: the showroom for a machine at the depot, repositioning for
        // any other.
        if (Record().state == MachineRecord::kAtDepot) {
            window.ShowInShowroom(item);
        } else {
            window.ConfirmPlaceMachine(item);
        }
    });
}

void MachineTile::RepairClicked() {
    Tap(fleetWindow, [this](FleetWindow& window) { window.ConfirmRepairMachine(item); });
}

void MachineTile::RefuelClicked() {
    Tap(fleetWindow, [this](FleetWindow& window) { window.ConfirmRefuelMachine(item); });
}

void MachineTile::MissionClicked() {
    Tap(dealerWindow, [this](MachineDealerWindow& window) { window.ConfirmMachineMission(item); });
}

// Also answers the tap on a rented machine, where B reads as a return; the tile passes only the
// item and not which of the two was shown.
void MachineTile::RentClicked() {
    Tap(dealerWindow, [this](MachineDealerWindow& window) { window.OfferRent(item); });
}

// Also answers the tap where C reads as a sale, again with nothing but the item to tell the two
// apart.
void MachineTile::BuyClicked() {
    Tap(dealerWindow, [this](MachineDealerWindow& window) { window.OfferPurchase(item); });
}

// Does not go through Tap: choosing the card would let go of the others and count a locked machine
// as seen, which would cost it its new marker once it opens.
void MachineTile::LockInfoClicked() {
    if (dealerWindow && item.record) {
        dealerWindow->ShowRequirements(item);
    }
}

} // namespace sitework
