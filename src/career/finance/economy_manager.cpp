// The game's money rules: every price, fee, wear rate and running cost, the finance period clock with its market
// changes, and the statement shown when a period ends.
#include "career/finance/economy_manager.h"

#include "career/finance/finance_clock.h"
#include "career/finance/loan_catalogue.h"
#include "career/finance/money_rounding.h"
#include "career/finance/statement_period.h"
#include "career/perks/perk_modifiers.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "career/sites/site_prices.h"
#include "data/config/game_options.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/events/event_channel_registry.h"
#include "texts/career.h"
#include "texts/common.h"
#include "ui/popups/popup_manager.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace sitework {

namespace {

/// The market's draw is seeded from the engine's frame count, its own tick: a run of fixed frames prices its cargo
/// the same way every time, which the wall clock would not, and the game's shared random sequence stays untouched.
std::uint32_t MarketSeed() {
    return static_cast<std::uint32_t>(Time::FrameCount());
}

// The events live beside the manager, so Events() can be used before a manager exists and does not
// create one.
struct EconomyHolder {
    EconomyEvents events;
    std::unique_ptr<EconomyManager> manager;
};

EngineStatic<EconomyHolder> holder;

/// Each gas station lowers upkeep and wear by this share.
constexpr float kGasStationBonus = 0.05f;
/// Each workshop raises the repair rate by this much.
constexpr float kWorkshopRepairBonus = 0.05f;
constexpr float kFixedUnitBase = 100.0f;
// In metres, as GetTransportFee divides the distance by 1,000.
constexpr float kShortestPaidTransport = 150.0f;
constexpr float kLeastTransportFee = 500.0f;
constexpr float kTransportBaseDivisor = 2.5f;
constexpr float kMetresPerKilometre = 1000.0f;
// Charged for each cell of the cargo's volume, before the tuning factor.
constexpr float kFullDeliveryFee = 1000.0f;
constexpr float kReducedDeliveryFee = 250.0f;
constexpr float kMaterialSaleShare = 0.5f;
// ChangeMarketPrices discounts cargo of these two categories only.
constexpr std::int32_t kMarketCategoryA = 2;
constexpr std::int32_t kMarketCategoryB = 6;

/// Running cost units of the expansion stage, by stage 1 to 4.
constexpr std::array<std::int32_t, 4> kStageCostUnits{0, 1, 3, 6};

// Texts of the statement.
constexpr std::int32_t kCommentWornMachine = 3625;
constexpr std::int32_t kCommentLowIncome = 3626;
constexpr std::int32_t kCommentLeasing = 3627;
/// Above this balance the statement praises the period.
constexpr std::int32_t kHighBalance = 10'000;
// A working machine at or below this condition brings the worn-machine comment.
constexpr float kWornCondition = 0.5f;
// Both shares are measured against the period's expense total: with expenses of 9,000, leasing
// counts as heavy from 2,970, and income as low at 4,500 or less.
constexpr float kLeasingShareOfCosts = 0.33f;
constexpr float kIncomeShareOfCosts = 0.5f;

// Stands in until SetFleet provides a source, so that callers need no null check. A record asked
// for by id has default values apart from its id.
class EmptyFleet final : public IEconomyFleet {
public:
    EconomyMachineRecord GetMachineRecord(std::int32_t typeId) const override {
        EconomyMachineRecord record;
        record.typeId = typeId;
        return record;
    }
    std::vector<EconomyMachineRecord> GetMachineRecords() const override { return {}; }
    std::vector<EconomyMachineRecord> GetOwnedRecords() const override { return {}; }
    std::vector<EconomyMachineRecord> GetDepotRecords() const override { return {}; }
};

// Three stations give a share of 0.15, which GetMachineUpkeep takes off as a factor of 0.85.
float GasStationShare(const GameState& profile) {
    return static_cast<float>(profile.GetData().GetGasStationCount()) * kGasStationBonus;
}

} // namespace

// Makes this object the source of site prices. A kind other than Workshop is given the gas
// station's price.
EconomyManager::EconomyManager() {
    SitePrices::SetSource(
        [this](SiteKind kind) { return kind == SiteKind::Workshop ? GetWorkshopPrice() : GetGasStationPrice(); });
    // The player's period length, now and whenever it is set: it takes effect at the next period.
    optionsSubscription = GameOptions::Subscribe({this, [this](GameOption option) {
                                                      if (option == GameOption::DayLength) {
                                                          SetPeriodLengthOption(GameOptions::GetDayLength());
                                                      }
                                                  }});
}

EconomyManager::~EconomyManager() {
    // The clock and price seams end with the engine, as this does; only the channel outlives it.
    if (started) {
        EventChannelRegistry::PausedChanged.Remove({this, &EconomyManager::OnPauseChanged});
    }
}

EconomyManager& EconomyManager::Get() {
    if (!holder->manager) {
        holder->manager = std::make_unique<EconomyManager>();
    }
    return *holder->manager;
}

EconomyEvents& EconomyManager::Events() {
    return holder->events;
}

// A null source brings the empty fleet back.
void EconomyManager::SetFleet(std::shared_ptr<const IEconomyFleet> source) {
    fleet = std::move(source);
}

// Without a source, cargo lookups log a warning and give a price of 0, and the market does not
// change.
void EconomyManager::SetCargo(std::shared_ptr<IEconomyCargo> source) {
    cargo = std::move(source);
}

// Looked up at each use rather than held, so the rules follow a change of save slot.
GameState& EconomyManager::Profile() const {
    return SaveSlotManager::GetCurrentGameState();
}

const IEconomyFleet& EconomyManager::Fleet() const {
    static const EmptyFleet empty;
    return fleet ? *fleet : empty;
}

EconomyMachineRecord EconomyManager::Record(std::int32_t id) const {
    return Fleet().GetMachineRecord(id);
}

// The first number includes the perk, the second does not: a basis of 100,000 with a modifier of
// 0.9 gives 90,000 and 100,000.
PricePair EconomyManager::GetMachinePrice(std::int32_t id) const {
    const float basis = static_cast<float>(Record(id).price) * tuning.machinePriceFactor;
    return {basis * PerkModifiers::Get().GetMachinePriceModifier(), basis};
}

// Wear takes its weighted share off the sale value. With condition 0.6 and a weight of 0.5, w is
// 0.2; a price of 100,000 at a value share of 0.5 then sells for 40,000. The price used already
// includes the perk, so a perk that cuts the purchase price cuts the sale value by the same share.
MachineSaleValue EconomyManager::GetMachineSaleValue(std::int32_t id) const {
    const float condition = Record(id).condition;
    const float w = (1.0f - condition) * tuning.saleConditionWeight;
    const float price = GetMachinePrice(id).value;
    return {price * tuning.saleValueShare * (1.0f - w), 1.0f - w, w, 1.0f - condition};
}

// Wear raises upkeep slowly at first: the factor is 1 at condition 1, about 1.25 at 0.5 and 2 at
// 0. Condition has to stay within 0 to 1, because outside it a negative base reaches std::pow and
// the result is NaN. The second number returned is the gas stations' factor, not a price before
// perks.
PricePair EconomyManager::GetMachineUpkeep(std::int32_t id, bool ignoreCondition) const {
    const EconomyMachineRecord record = Record(id);
    const float g = GasStationShare(Profile());
    // 1 for a new machine, 2 for a worn-out one.
    const float wear = ignoreCondition ? 1.0f : std::pow(2.0f, std::pow(1.0f - std::pow(record.condition, 0.9f), 1.5f));
    const float value = wear * static_cast<float>(record.upkeepBase) * (1.0f - g) * tuning.upkeepFactor *
                        PerkModifiers::Get().GetUpkeepModifier();
    return {value, 1.0f - g};
}

PricePair EconomyManager::GetLeasingFee(std::int32_t id) const {
    const float basis = tuning.leasingRate * static_cast<float>(Record(id).price);
    return {basis * PerkModifiers::Get().GetLeasingModifier(), basis};
}

// Charges the part of a whole period's fee that falls in the current period. For a fee of 600, a
// period of 1,200 s and 600 s elapsed, something held for 900 s costs 300, since only this
// period's time counts, and something held for 300 s costs 150.
float EconomyManager::Prorate(float fee, float held) const {
    if (fee == 0.0f) {
        return 0.0f;
    }
    // Once the period has run out the whole fee is due, whatever the time held.
    if (elapsed / periodLength >= 1.0f) {
        return fee;
    }
    if (held > elapsed) {
        return fee * elapsed / periodLength;
    }
    return fee * held / periodLength;
}

float EconomyManager::GetLeasingFeeForTime(std::int32_t id, float heldSeconds) const {
    return Prorate(GetLeasingFee(id).value, heldSeconds);
}

// Works without a loaded game too, taking the time held as 0. The exact fee and the rounded charge
// come from one calculation, so they cannot drift apart.
RentSoFar EconomyManager::GetRentSoFar(std::int32_t id) const {
    GameState* held = SaveSlotManager::TryGetCurrentGameState();
    RentSoFar rent;
    rent.heldSeconds = held ? held->GetMachineTypeStats(id).timeOwned : 0.0f;
    rent.fee = GetLeasingFeeForTime(id, rent.heldSeconds);
    rent.charged = RoundMoney(rent.fee);
    return rent;
}

float EconomyManager::GetTotalLeasingFees() const {
    float total = 0.0f;
    for (const EconomyMachineRecord& record : Fleet().GetOwnedRecords()) {
        // Only leased machines count, each with the fee for a whole period rather than for the
        // time held.
        if (record.state == MachineOwnership::Leased) {
            total += GetLeasingFee(record.typeId).value;
        }
    }
    return total;
}

// The cost is a multiple of the price times the repair rate. The multiple is 0 at condition 1,
// about 0.5 at 0.5 and 2 at 0, so a machine priced at 100,000 with a rate of 0.1 costs about 5,000
// to repair at half condition. As with upkeep, condition has to stay within 0 to 1.
PricePair EconomyManager::GetRepairCost(std::int32_t id) const {
    const EconomyMachineRecord record = Record(id);
    // 0 for a new machine, 2 for a worn-out one.
    const float k = std::pow(3.0f, std::pow(1.0f - std::pow(record.condition, 0.9f), 1.3f)) - 1.0f;
    const float basis = k * static_cast<float>(record.price) * tuning.repairCostRate;
    return {basis * PerkModifiers::Get().GetRepairCostModifier(), basis};
}

// Short moves are free and others cost at least 500. With a transport base of 1,000 and no perk,
// 2,000 m costs 800, while 1,000 m comes to 400 and is raised to 500. The minimum is applied after
// the perk, so a perk cannot bring the fee below it.
float EconomyManager::GetTransportFee(std::int32_t id, float distance) const {
    if (distance < kShortestPaidTransport) {
        return 0.0f;
    }
    const float fee = distance / kMetresPerKilometre *
                      (static_cast<float>(Record(id).transportBase) / kTransportBaseDivisor) *
                      PerkModifiers::Get().GetTransportModifier();
    return std::max(kLeastTransportFee, fee);
}

// Workshops add to the perk's modifier rather than multiply it: a modifier of 1 with two workshops
// gives 1.1 times the tuned rate.
RepairRate EconomyManager::GetRepairRatePerMinute() const {
    const float workshops = static_cast<float>(Profile().GetData().GetWorkshopCount());
    return {tuning.repairPerMinute * (PerkModifiers::Get().GetRepairRateModifier() + workshops * kWorkshopRepairBonus),
            tuning.repairPerMinute, -1.0f};
}

// Site perks change this price, the gas station's price and the sites' running costs alike,
// through the same modifier.
float EconomyManager::GetWorkshopPrice() const {
    return tuning.workshopPrice * PerkModifiers::Get().GetSiteModifier();
}

float EconomyManager::GetGasStationPrice() const {
    return tuning.gasStationPrice * PerkModifiers::Get().GetSiteModifier();
}

// Workshops and gas stations cost the same to run, and the perk applies to them but not to the
// stage's cost.
float EconomyManager::GetSiteCosts() const {
    const GameStateData& data = Profile().GetData();
    const float sites = static_cast<float>(data.GetWorkshopCount() * tuning.siteRunningCost +
                                           data.GetGasStationCount() * tuning.siteRunningCost) *
                        PerkModifiers::Get().GetSiteModifier();
    const std::int32_t stage = data.evoStage;
    // Stages count from 1 and the table from 0, so stage 3 reads the third entry, 3 units. A stage
    // outside 1 to 4 costs nothing, and the check keeps the index inside the table.
    const std::int32_t units =
        stage >= 1 && stage <= static_cast<std::int32_t>(kStageCostUnits.size()) ? kStageCostUnits[stage - 1] : 0;
    return sites + static_cast<float>(units * tuning.stageCostUnit);
}

PricePair EconomyManager::GetUnitCost(std::int32_t count) const {
    return {static_cast<float>(count) * tuning.extraUnitCost, static_cast<float>(count)};
}

PricePair EconomyManager::GetFixedUnitCost() const {
    return {tuning.fixedUnitCostFactor * kFixedUnitBase, kFixedUnitBase};
}

float EconomyManager::GetLoanRepaymentInterest(const LoanOffer* loan) const {
    if (!loan) {
        return 0.0f;
    }
    // The factor includes the loan itself, so 1 is taken off to leave the interest: 10,000 at a
    // factor of 1.1 costs 1,000 for a whole period, and Prorate reduces that to the time held.
    const float fee = static_cast<float>(loan->GetAmount()) * (tuning.loanInterestFactor - 1.0f);
    return Prorate(fee, loan->GetHeldTime());
}

PricePair EconomyManager::GetCargoPrice(std::string_view name, std::int32_t count) const {
    // The tuned offset is subtracted from the perk's modifier, not multiplied in: 1.0 with an
    // offset of 0.1 gives 0.9. The modifier is returned even when the name is unknown.
    const float modifier = PerkModifiers::Get().GetCargoPriceModifier() - tuning.cargoPriceOffset;
    const CargoPricing* definition = cargo ? cargo->FindDefinition(name) : nullptr;
    if (!definition) {
        Log::Warning("No cargo type is called {}", name);
        return {0.0f, modifier};
    }
    // The market's factor applies on top of the modifier: three pieces at 200, with a market
    // factor of 0.8, a tuned factor of 1 and a modifier of 0.9, cost 432.
    return {static_cast<float>(definition->price) * definition->priceFactor * static_cast<float>(count) *
                tuning.cargoPriceFactor * modifier,
            modifier};
}

// The price of one piece. It leaves out the market's factor and the perks, so a market discount
// lowers what the player pays but not what a sale brings.
PricePair EconomyManager::GetCargoSalePrice(std::string_view name) const {
    const CargoPricing* definition = cargo ? cargo->FindDefinition(name) : nullptr;
    if (!definition) {
        Log::Warning("No cargo type is called {}", name);
        return {};
    }
    const float price = static_cast<float>(definition->price);
    return {price * tuning.cargoSaleFactor, price};
}

PricePair EconomyManager::GetCargoDiscount() const {
    // The counterpart of the modifier in GetCargoPrice: a perk of 0.95 and an offset of 0.1 give a
    // discount of 0.15 there and here. The two have to change together.
    return {tuning.cargoPriceOffset + (1.0f - PerkModifiers::Get().GetCargoPriceModifier()), 1.0f};
}

float EconomyManager::GetDeliveryFee(std::string_view name, std::int32_t count, DeliveryMode mode, bool free) const {
    // Checked before the lookup, so a free delivery of an unknown cargo gives 0 without a warning.
    if (free) {
        return 0.0f;
    }
    const CargoPricing* definition = cargo ? cargo->FindDefinition(name) : nullptr;
    if (!definition) {
        Log::Warning("No cargo type is called {}", name);
        return 0.0f;
    }
    // A mode other than Full or Reduced keeps this 0 and costs nothing.
    float perCell = 0.0f;
    if (mode == DeliveryMode::Full) {
        perCell = kFullDeliveryFee;
    } else if (mode == DeliveryMode::Reduced) {
        perCell = kReducedDeliveryFee;
    }
    // Volume in cells for the whole load: four pieces of 2 by 1 by 3 take 24 cells, which makes
    // 24,000 in full mode and 6,000 in reduced mode before the tuned factor.
    const std::int32_t cells = definition->cellsX * count * definition->cellsZ * definition->cellsY;
    return static_cast<float>(cells) * perCell * tuning.deliveryFeeFactor;
}

// A type not listed is worth 1 per unit of amount; an amount of 3 of type 4 is worth 3,000.
float EconomyManager::GetMaterialValue(std::int32_t materialType, float amount) {
    float unit = 1.0f;
    switch (materialType) {
    case 2:
    case 255: unit = 500.0f; break;
    case 4: unit = 1000.0f; break;
    case 6: unit = 750.0f; break;
    case 123:
    case 124: unit = 1500.0f; break;
    default: break;
    }
    return amount * unit;
}

// Half the material's value, then the perk: a value of 3,000 has a basis of 1,500, returned
// second.
PricePair EconomyManager::GetMaterialSalePrice(std::int32_t materialType, float amount) const {
    const float basis = GetMaterialValue(materialType, amount) * kMaterialSaleShare;
    return {basis * PerkModifiers::Get().GetMaterialSaleModifier(), basis};
}

// Balances from 0 to 10,000, both included, get the modest text. ShowPeriodStatement draws the
// same limits, so a change here belongs there too.
std::int32_t EconomyManager::PickBalanceText(std::int32_t balance) {
    if (balance < 0) {
        return static_cast<std::int32_t>(text::kStatementBalanceNegative);
    }
    return static_cast<std::int32_t>(balance > kHighBalance ? text::kStatementBalanceHigh
                                                            : text::kStatementBalanceModest);
}

// The first match wins: a worn machine comes before heavy leasing, and leasing before low income.
// A result of 0 means there is no comment.
std::int32_t EconomyManager::PickStatementComment() const {
    for (const EconomyMachineRecord& record : Fleet().GetMachineRecords()) {
        const bool working = record.state == MachineOwnership::InUse || record.state == MachineOwnership::AtDepot;
        if (working && record.condition <= kWornCondition) {
            return kCommentWornMachine;
        }
    }
    FinanceLedger& ledger = Profile().GetData().GetLedger();
    // The totals are read right after this, so they have to be brought up to date first.
    ledger.Recalculate();
    // The absolute value lets the comparisons below work with a positive amount whichever sign the
    // expenses carry.
    const float expenses = static_cast<float>(std::abs(ledger.GetExpenseTotal()));
    const float income = static_cast<float>(ledger.GetIncomeTotal());
    if (GetTotalLeasingFees() >= expenses * kLeasingShareOfCosts) {
        return kCommentLeasing;
    }
    if (income <= expenses * kIncomeShareOfCosts) {
        return kCommentLowIncome;
    }
    return 0;
}

// The charged sum is only displayed; the balance comes from the ledger, recalculated first.
void EconomyManager::ShowPeriodStatement(std::int32_t chargedSum) {
    FinanceLedger& ledger = Profile().GetData().GetLedger();
    ledger.Recalculate();
    const std::int32_t balance = ledger.GetBalance();
    TextId balanceText = text::kStatementBalanceModest;
    if (balance < 0) {
        balanceText = text::kStatementBalanceNegative;
    } else if (balance > kHighBalance) {
        balanceText = text::kStatementBalanceHigh;
    }
    const std::string sentence =
        Localization::Format(balanceText, ValueTextFormatter::FormatMoney(balance, MoneyColor::BySign));
    const std::int32_t commentId = PickStatementComment();
    const std::string comment = commentId != 0 ? Localization::GetText(static_cast<TextId>(commentId)) : std::string();
    const std::string body = Localization::Format(
        text::kStatementBody, sentence, ValueTextFormatter::FormatMoney(chargedSum, MoneyColor::Red), comment);
    // The statement's OK leads on to the finance screen where the game has one; without one a second button that
    // does the same as OK would only puzzle, so the statement is a message with OK alone.
    if (!Events().financeScreenRequested.HasListeners()) {
        PopupManager::ShowMessageWithButton(Localization::GetText(text::kStatementTitle), body, {},
                                            Localization::GetText(text::kOk));
        return;
    }
    // OK asks for the finance screen at the statement's tab, and the other button just closes the
    // popup.
    PopupManager::ShowConfirm(
        Localization::GetText(text::kStatementTitle), body,
        [] { EconomyManager::Events().financeScreenRequested.Raise(kStatementTab); }, [] {},
        Localization::GetText(text::kOk), Localization::GetText(text::kStatementDismiss));
}

// Begins or resumes the clock from the given state. A length of 0 or less falls back to the
// default, which also keeps the divisions by periodLength valid.
void EconomyManager::Start(std::uint32_t counter, float length, float pending, float startElapsed) {
    periodLength = length > 0.0f ? length : kDefaultPeriodLength;
    pendingLength = pending;
    periodCounter = counter;
    elapsed = startElapsed;
    running = true;
    // A second Start without a Stop must not add the pause listener again.
    if (!started) {
        EventChannelRegistry::PausedChanged.Add({this, &EconomyManager::OnPauseChanged});
        // From now on the profile saves the live clock rather than its stored copy.
        FinanceClock::SetSource(
            [this] { return FinancePeriodReading{elapsed, periodCounter, periodLength, pendingLength}; });
    }
    started = true;
    ChangeMarketPrices(MarketSeed());
    // An elapsed time of 0 marks a fresh period, which takes the next number: counter 0 becomes
    // period 1. Resuming at 120 s of period 4 stays in period 4.
    if (startElapsed == 0.0f) {
        ++periodCounter;
    }
    RefreshPeriodBar();
    Log::Info("The finance clock starts at {} s of period {}", elapsed, periodCounter);
}

void EconomyManager::Restart() {
    // A pending length of 0 means "keep the current one"; a new game without a chosen length keeps the default
    // rather than a period of no length, which would close a period every frame.
    periodLength = pendingLength > 0.0f ? pendingLength : kDefaultPeriodLength;
    // The pending length has just become the current one, so 0 is passed on as nothing pending.
    Start(0, periodLength, 0.0f, 0.0f);
}

// Undoes what Start registered, and a second call does nothing more. The elapsed time and the
// counter keep their values, but Tick ignores the clock until the next Start.
void EconomyManager::Stop() {
    if (started) {
        EventChannelRegistry::PausedChanged.Remove({this, &EconomyManager::OnPauseChanged});
        FinanceClock::SetSource({});
    }
    started = false;
    running = false;
}

void EconomyManager::OnPauseChanged(const PausedChangedArgs& args) {
    running = !args.paused;
}

void EconomyManager::SetPeriodLengthOption(std::int32_t option) {
    // The option is an index into the table of lengths; one outside it leaves the pending length
    // alone.
    if (option >= 0 && option < static_cast<std::int32_t>(kPeriodLengthOptions.size())) {
        pendingLength = kPeriodLengthOptions[static_cast<std::size_t>(option)];
    }
}

// A fraction of 0.25 in a period of 1,200 s sets the clock to 300 s. With 1 the period ends at the
// next Tick, even while paused.
void EconomyManager::SetProgress(float fraction) {
    elapsed = periodLength * std::clamp(fraction, 0.0f, 1.0f);
}

void EconomyManager::SkipToPeriodEnd() {
    // Stops just short of the end, so that the period still closes through Tick and EndPeriod.
    elapsed = periodLength - kSkipLead;
    RefreshPeriodBar();
}

void EconomyManager::SkipToPeriodEndWithLength(float length) {
    // EndPeriod takes this over after closing the current period, so the skip itself is measured
    // with the old length.
    pendingLength = length;
    SkipToPeriodEnd();
}

// Drives three timers: the period, the market and the bar on screen. Pausing stops the first two
// from advancing.
void EconomyManager::Tick(float dt) {
    if (!started) {
        return;
    }
    if (running) {
        elapsed += dt;
        marketAccumulator += dt;
    }
    // Counts outside the pause check, so the bar still follows a clock that SetProgress moved
    // while paused.
    hudAccumulator += dt;
    if (hudAccumulator >= tuning.hudRefreshInterval) {
        RefreshPeriodBar();
    }
    // The market's timer starts again from 0, and time beyond the interval is not carried over.
    if (marketAccumulator >= static_cast<float>(tuning.marketChangeInterval)) {
        ChangeMarketPrices(MarketSeed());
        marketAccumulator = 0.0f;
    }
    if (elapsed >= periodLength) {
        EndPeriod();
    }
}

void EconomyManager::RefreshPeriodBar() {
    // Cleared on every refresh, so after an extra one the next regular refresh comes a full
    // interval later.
    hudAccumulator = 0.0f;
    Events().periodBarFill.Raise(elapsed / periodLength);
}

void EconomyManager::EndPeriod() {
    Log::Info("The finance period ends");
    EventChannelRegistry::SceneToolEvent.Raise(this, SceneToolEventArgs{});
    // The statement closes while the clock still shows the finished period; after the reset below,
    // Prorate would see no time elapsed.
    StatementPeriod::CloseStatementPeriod(Profile());
    // A pending length of 0 means no change. It is cleared once used, so a choice is applied one
    // time and then stays as the current length.
    if (pendingLength != 0.0f) {
        periodLength = pendingLength;
        pendingLength = 0.0f;
    }
    elapsed = 0.0f;
    running = true;
    Log::Info("The next finance period lasts {} s", periodLength);
    ++periodCounter;
    // Comes after the reset, so the bar drops to empty at once.
    RefreshPeriodBar();
}

void EconomyManager::ChangeMarketPrices(std::uint32_t seed) {
    if (!cargo) {
        return;
    }
    const std::int32_t stage = Profile().GetEvoStage();
    std::vector<CargoPricing*> candidates;
    for (CargoPricing* definition : cargo->Definitions()) {
        // Each factor returns to 1 first, including those of cargo that is not traded. The
        // discounts are subtracted from it and would otherwise add up from one change to the next.
        definition->priceFactor = 1.0f;
        const bool traded = definition->category == kMarketCategoryA || definition->category == kMarketCategoryB;
        // Only cargo that the company's stage has already unlocked can be discounted.
        if (traded && definition->requiredStage <= stage) {
            candidates.push_back(definition);
        }
    }
    std::mt19937 random(seed);
    // A quarter of the candidates, rounded down: 11 give 2, and fewer than 4 give none. The draw
    // below therefore cannot run out of candidates.
    const std::size_t wanted = candidates.size() / 4;
    std::vector<CargoPricing*> chosen;
    while (chosen.size() < wanted) {
        std::uniform_int_distribution<std::size_t> pick(0, candidates.size() - 1);
        const std::size_t index = pick(random);
        chosen.push_back(candidates[index]);
        // A drawn candidate leaves the list, so no cargo is discounted twice in one change.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
    }
    std::uniform_int_distribution<std::size_t> discount(0, kMarketDiscounts.size() - 1);
    for (CargoPricing* definition : chosen) {
        // A discount of 0.2 leaves a factor of 0.8, which GetCargoPrice multiplies in until the
        // next change.
        definition->priceFactor -= kMarketDiscounts[discount(random)];
    }
}

} // namespace sitework
