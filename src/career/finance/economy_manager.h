/// The game's money rules: every price, fee, wear rate and running cost, the finance period clock with its market
/// changes, and the statement shown when a period ends.
#pragma once

#include "career/finance/economy_records.h"
#include "engine_api/objects/event.h"
#include "engine_api/objects/subscription.h"
#include "engine_api/objects/trackable.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace sitework {

class GameState;
class LoanOffer;
struct PausedChangedArgs;

/// The tuning of the economy; the defaults are the game's.
struct EconomyTuning {
    /// Seconds between refreshes of the period bar.
    float hudRefreshInterval = 5.0f;
    /// Seconds of clock time between cargo price changes.
    std::int32_t marketChangeInterval = 600;
    // Expense factors.
    float machinePriceFactor = 1.0f;
    float cargoPriceFactor = 1.0f;
    float upkeepFactor = 1.0f;
    /// Share of a machine's price charged each period while it is leased.
    float leasingRate = 0.1f;
    float extraUnitCost = 1000.0f;
    /// Factor of the base cost 100 of one fixed cost unit.
    float fixedUnitCostFactor = 1.0f;
    /// Condition lost per minute.
    float wearPerMinuteControlled = 0.001f;
    /// Condition lost per minute.
    float wearPerMinuteUncontrolled = 0.001f;
    /// Condition repaired per minute.
    float repairPerMinute = 0.01f;
    /// A loan costs (factor - 1) of its amount each period.
    float loanInterestFactor = 1.04f;
    float saleValueShare = 0.75f;
    float cargoSaleFactor = 0.5f;
    float saleConditionWeight = 0.5f;
    float deliveryFeeFactor = 1.0f;
    float cargoPriceOffset = 0.0f;
    std::int32_t stageCostUnit = 25'000;
    std::int32_t siteRunningCost = 2'500;
    float repairCostRate = 0.125f;
    float workshopPrice = 25'000.0f;
    float gasStationPrice = 25'000.0f;
};

/// A value after perks and the same before them, so that the screens can show the saving.
struct PricePair {
    float value = 0.0f;
    float basis = 0.0f;
};

struct MachineSaleValue {
    float value = 0.0f;
    /// 1 - w, the share kept.
    float share = 1.0f;
    /// w, the share lost to wear.
    float wearLoss = 0.0f;
    /// 1 - condition.
    float wear = 0.0f;
};

struct RepairRate {
    float value = 0.0f;
    float basis = 0.0f;
    float unused = -1.0f;
};

/// What returning a rented machine costs now: the time it has been held, its fee for that part of the running period,
/// and the whole money that is charged for it, which every screen that offers the return shows.
struct RentSoFar {
    float heldSeconds = 0.0f;
    float fee = 0.0f;
    std::int32_t charged = 0;
};

/// How the cargo delivery fee is charged.
enum class DeliveryMode : std::int32_t {
    Full = 0,
    Free = 1,
    Reduced = 2,
};

/// What the economy tells the rest of the game and asks of it; each is empty until its owner fills it.
struct EconomyEvents {
    /// The HUD's period bar takes the fill, 0 to 1.
    Event<float> periodBarFill;
    /// The statement's confirm button opens the finance screen on this tab.
    Event<std::int32_t> financeScreenRequested;
};

/// Main thread only. Every price is a pure read of the tuning, the records, the perks and the current profile.
class EconomyManager : public Trackable {
public:
    static constexpr float kDefaultPeriodLength = 3600.0f;
    /// Lengths of the period option, seconds.
    static constexpr std::array<float, 3> kPeriodLengthOptions{2700.0f, 3600.0f, 5400.0f};
    /// Taken from a discounted cargo type's price factor.
    static constexpr std::array<float, 3> kMarketDiscounts{0.1f, 0.2f, 0.3f};
    /// A developer skip leaves this many seconds of the period.
    static constexpr float kSkipLead = 5.0f;
    /// The finance screen's tab of the statement.
    static constexpr std::int32_t kStatementTab = 1;

    EconomyManager();
    ~EconomyManager() override;
    EconomyManager(const EconomyManager&) = delete;
    EconomyManager& operator=(const EconomyManager&) = delete;

    static EconomyManager& Get();
    static EconomyEvents& Events();

    EconomyTuning& Tuning() { return tuning; }
    const EconomyTuning& Tuning() const { return tuning; }
    /// Null goes back to a fleet without machines.
    void SetFleet(std::shared_ptr<const IEconomyFleet> source);
    void SetCargo(std::shared_ptr<IEconomyCargo> source);
    /// The profile whose sites, stage and ledger count: the current slot's.
    GameState& Profile() const;
    /// A fleet without machines until the machines give theirs.
    const IEconomyFleet& Fleet() const;

    // Machines; id is the machine type.
    PricePair GetMachinePrice(std::int32_t id) const;
    MachineSaleValue GetMachineSaleValue(std::int32_t id) const;
    PricePair GetMachineUpkeep(std::int32_t id, bool ignoreCondition) const;
    /// Per period.
    PricePair GetLeasingFee(std::int32_t id) const;
    /// The fee for the part of the running period during which the machine was held.
    float GetLeasingFeeForTime(std::int32_t id, float heldSeconds) const;
    /// The rent of a rented machine for the time that the profile has held it; nothing held without a profile.
    RentSoFar GetRentSoFar(std::int32_t id) const;
    float GetTotalLeasingFees() const;
    PricePair GetRepairCost(std::int32_t id) const;
    /// Metres.
    float GetTransportFee(std::int32_t id, float distance) const;
    RepairRate GetRepairRatePerMinute() const;
    float GetWearPerMinuteControlled() const { return tuning.wearPerMinuteControlled; }
    float GetWearPerMinuteUncontrolled() const { return tuning.wearPerMinuteUncontrolled; }

    // Sites, units and loans.
    float GetWorkshopPrice() const;
    float GetGasStationPrice() const;
    std::int32_t GetSiteRunningCost() const { return tuning.siteRunningCost; }
    float GetSiteCosts() const;
    PricePair GetUnitCost(std::int32_t count) const;
    PricePair GetFixedUnitCost() const;
    float GetLoanInterestFactor() const { return tuning.loanInterestFactor; }
    /// The interest for the held part of the running period; 0 without a loan.
    float GetLoanRepaymentInterest(const LoanOffer* loan) const;

    // Cargo and material.
    PricePair GetCargoPrice(std::string_view name, std::int32_t count) const;
    PricePair GetCargoSalePrice(std::string_view name) const;
    PricePair GetCargoDiscount() const;
    float GetDeliveryFee(std::string_view name, std::int32_t count, DeliveryMode mode, bool free) const;
    static float GetMaterialValue(std::int32_t materialType, float amount);
    PricePair GetMaterialSalePrice(std::int32_t materialType, float amount) const;

    /// Opens the statement of the closing ledger with the running costs just charged.
    void ShowPeriodStatement(std::int32_t chargedSum);
    /// The text id of the statement's sentence on the balance.
    static std::int32_t PickBalanceText(std::int32_t balance);
    /// The text id of the statement's comment; 0 for none.
    std::int32_t PickStatementComment() const;

    // The period clock.
    void Start(std::uint32_t counter, float length, float pending, float startElapsed);
    void Restart();
    /// Once a frame with the scaled frame time, seconds.
    void Tick(float dt);
    void SetPaused(bool paused) { running = !paused; }
    void OnPauseChanged(const PausedChangedArgs& args);
    void SetPeriodLengthOption(std::int32_t option);
    void Stop();
    bool IsRunning() const { return running; }
    bool IsStarted() const { return started; }
    float GetElapsed() const { return elapsed; }
    std::uint32_t GetPeriodCounter() const { return periodCounter; }
    float GetPeriodLength() const { return periodLength; }
    float GetPendingLength() const { return pendingLength; }
    void SetProgress(float fraction);
    void SkipToPeriodEnd();
    void SkipToPeriodEndWithLength(float length);
    /// Prices every cargo type afresh, a quarter of the eligible ones discounted. The seed makes it repeatable.
    void ChangeMarketPrices(std::uint32_t seed);

private:
    EconomyMachineRecord Record(std::int32_t id) const;
    float Prorate(float fee, float held) const;
    void RefreshPeriodBar();
    void EndPeriod();

    EconomyTuning tuning;
    std::shared_ptr<const IEconomyFleet> fleet;
    std::shared_ptr<IEconomyCargo> cargo;

    bool running = false;
    bool started = false;
    float elapsed = 0.0f;
    std::uint32_t periodCounter = 0;
    float periodLength = kDefaultPeriodLength;
    float pendingLength = 0.0f;
    float hudAccumulator = 0.0f;
    float marketAccumulator = 0.0f;
    Subscription optionsSubscription;
};

} // namespace sitework
