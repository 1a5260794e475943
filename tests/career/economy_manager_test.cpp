#include "career/finance/finance_clock.h"
#include "career/sites/site_prices.h"
#include "data/config/game_options.h"
#include "data/serializer/binary_serializer.h"
#include "economy_fixture.h"
#include "foundation/events/event_channel_registry.h"

#include <gtest/gtest.h>

namespace sitework::test {

namespace {

constexpr std::int32_t kMachine = 7;

class EconomyManagerTest : public EconomyTest {};

// One machine worth 100,000 makes each share easy to read: 75% on sale when new and half of that
// when worn out, 25% for a full repair, 10% for leasing. Upkeep is 500, doubles when worn out, and
// two stations take a tenth off: 500 x 2 x 0.9 = 900.
TEST_F(EconomyManagerTest, MachinePricesFollowConditionStationsAndPerks) {
    struct Case {
        const char* what;
        float condition;
        std::int32_t gasStations;
        float expected;
        // Each row carries its own call, so prices with different signatures share one loop. The
        // lambdas capture nothing, which is what allows them to be plain function pointers.
        float (*formula)(const EconomyManager&);
    };
    const Case cases[] = {
        {"price", 1.0f, 0, 100'000.0f, [](const EconomyManager& e) { return e.GetMachinePrice(kMachine).value; }},
        {"sale value new", 1.0f, 0, 75'000.0f,
         [](const EconomyManager& e) { return e.GetMachineSaleValue(kMachine).value; }},
        {"sale value worn out", 0.0f, 0, 37'500.0f,
         [](const EconomyManager& e) { return e.GetMachineSaleValue(kMachine).value; }},
        {"upkeep, two stations", 1.0f, 2, 450.0f,
         [](const EconomyManager& e) { return e.GetMachineUpkeep(kMachine, false).value; }},
        {"upkeep worn out, two stations", 0.0f, 2, 900.0f,
         [](const EconomyManager& e) { return e.GetMachineUpkeep(kMachine, false).value; }},
        {"upkeep worn out, condition ignored", 0.0f, 0, 500.0f,
         [](const EconomyManager& e) { return e.GetMachineUpkeep(kMachine, true).value; }},
        {"repair new", 1.0f, 0, 0.0f, [](const EconomyManager& e) { return e.GetRepairCost(kMachine).value; }},
        {"repair worn out", 0.0f, 0, 25'000.0f,
         [](const EconomyManager& e) { return e.GetRepairCost(kMachine).value; }},
        {"leasing fee", 1.0f, 0, 10'000.0f, [](const EconomyManager& e) { return e.GetLeasingFee(kMachine).value; }},
        {"transport 149 m", 1.0f, 0, 0.0f, [](const EconomyManager& e) { return e.GetTransportFee(kMachine, 149.0f); }},
        {"transport 150 m", 1.0f, 0, 500.0f,
         [](const EconomyManager& e) { return e.GetTransportFee(kMachine, 150.0f); }},
        {"transport 20 km", 1.0f, 0, 800.0f,
         [](const EconomyManager& e) { return e.GetTransportFee(kMachine, 20'000.0f); }},
    };
    for (const Case& each : cases) {
        fleet->records.clear();
        AddMachine(kMachine, 100'000, MachineOwnership::InUse, each.condition);
        // Sets every site in both directions, not just the owned ones, so stations from the row
        // before don't lower the next upkeep.
        for (std::int32_t station = 1; station <= kSiteCount; ++station) {
            profile.GetData().SetGasStationOwned(station, station <= each.gasStations);
        }
        // The tolerance covers float rounding in the shares and is far smaller than the gap
        // between any two expected prices.
        EXPECT_NEAR(each.formula(economy()), each.expected, 0.05f) << each.what;
    }
}

TEST_F(EconomyManagerTest, LeasingForPartOfAPeriodCountsTheHeldOrTheElapsedPart) {
    AddMachine(kMachine, 100'000, MachineOwnership::Leased);
    // The arguments are period number, length, waiting length and elapsed time. This starts
    // halfway through an hour with no new length waiting.
    economy().Start(1, 3600.0f, 0.0f, 1800.0f);
    // The full fee is 10,000. Held for 900 s of 3,600 s, the machine costs a quarter of it. Held
    // for 2,700 s, it is charged only for the 1,800 s that have elapsed, since earlier time
    // belongs to the period before.
    EXPECT_FLOAT_EQ(economy().GetLeasingFeeForTime(kMachine, 900.0f), 2'500.0f);
    EXPECT_FLOAT_EQ(economy().GetLeasingFeeForTime(kMachine, 2700.0f), 5'000.0f) << "held since before the period";
    EXPECT_FLOAT_EQ(economy().GetTotalLeasingFees(), 10'000.0f);
}

TEST_F(EconomyManagerTest, SitesUnitsCargoAndMaterialPrices) {
    GameStateData& data = profile.GetData();
    data.SetWorkshopOwned(1, true);
    data.evoStage = 3;
    // Setting stage 5 below removes 75,000 and leaves 2,500, so the stage accounts for the first
    // amount and the workshop for the second.
    EXPECT_FLOAT_EQ(economy().GetSiteCosts(), 77'500.0f);
    data.evoStage = 5;
    EXPECT_FLOAT_EQ(economy().GetSiteCosts(), 2'500.0f) << "no stage outside 1 to 4 costs anything";
    EXPECT_FLOAT_EQ(economy().GetUnitCost(2).value, 2'000.0f);
    EXPECT_FLOAT_EQ(economy().GetFixedUnitCost().value, 100.0f);
    EXPECT_FLOAT_EQ(economy().GetRepairRatePerMinute().value, 0.01f * 1.05f);

    cargo->definitions.push_back({"pipes", 400, 1.0f, 1, 2, 1, 2, 1});
    EXPECT_FLOAT_EQ(economy().GetDeliveryFee("pipes", 3, DeliveryMode::Full, false), 6'000.0f);
    // Reduced is a quarter of the full fee, 6,000 / 4. The last argument waives the fee even in
    // Full mode.
    EXPECT_FLOAT_EQ(economy().GetDeliveryFee("pipes", 3, DeliveryMode::Reduced, false), 1'500.0f);
    EXPECT_FLOAT_EQ(economy().GetDeliveryFee("pipes", 3, DeliveryMode::Free, false), 0.0f);
    EXPECT_FLOAT_EQ(economy().GetDeliveryFee("pipes", 3, DeliveryMode::Full, true), 0.0f);
    EXPECT_FLOAT_EQ(economy().GetCargoPrice("pipes", 3).value, 1'200.0f);
    // Selling brings half the price of one unit, 400 / 2, while buying three costs 3 x 400.
    EXPECT_FLOAT_EQ(economy().GetCargoSalePrice("pipes").value, 200.0f);

    EXPECT_FLOAT_EQ(EconomyManager::GetMaterialValue(123, 2.0f), 3'000.0f);
    // Material 123 is worth 1,500 a unit, so two units are 3,000 and sell for half.
    EXPECT_FLOAT_EQ(economy().GetMaterialSalePrice(123, 2.0f).value, 1'500.0f);
    EXPECT_FLOAT_EQ(EconomyManager::GetMaterialValue(99, 2.0f), 2.0f) << "an unlisted material is worth 1 a unit";
}

TEST_F(EconomyManagerTest, PerksLowerThePricesAfterPerksButNotBefore) {
    AddMachine(kMachine, 100'000, MachineOwnership::InUse);
    // Takes both nodes to their last step, so the discounts checked below are the largest these
    // two can give.
    for (int level = 0; level < PerkTree::kStepsPerNode; ++level) {
        PerkTree::FindNode(1)->LevelUp();
        PerkTree::FindNode(4)->LevelUp();
    }
    // The pair holds the price after perks in value and the one before them in basis, so a caller
    // can show or compare both. The leasing fee follows the lowered price: 10% of 90,000.
    const PricePair price = economy().GetMachinePrice(kMachine);
    EXPECT_FLOAT_EQ(price.value, 90'000.0f);
    EXPECT_FLOAT_EQ(price.basis, 100'000.0f);
    EXPECT_FLOAT_EQ(economy().GetLeasingFee(kMachine).value, 9'000.0f);
    EXPECT_FLOAT_EQ(economy().GetWorkshopPrice(), 18'750.0f);
    EXPECT_FLOAT_EQ(SitePrices::Get(SiteKind::GasStation), 18'750.0f) << "the site records ask the economy";
    EXPECT_NEAR(economy().GetCargoDiscount().value, 0.2f, 1e-6f);
}

TEST_F(EconomyManagerTest, ANewGameStartsPeriodOneAndALoadedOneContinues) {
    // Must come before Restart. The profile relies on the clock not running to tell that its own
    // stored numbers are still the ones to use.
    EXPECT_FALSE(economy().IsStarted());
    EXPECT_FALSE(FinanceClock::IsRunning()) << "until it starts, the profile keeps its stored clock";
    economy().SetPeriodLengthOption(1);
    economy().Restart();
    EXPECT_EQ(economy().GetPeriodCounter(), 1u);
    EXPECT_FLOAT_EQ(economy().GetPeriodLength(), 3600.0f);
    EXPECT_FLOAT_EQ(economy().GetElapsed(), 0.0f);
    EXPECT_EQ(FinanceClock::Read().counter, 1u) << "the career reads the running clock";

    // Loading hands in the stored numbers, and the period goes on from there: 1,200 s plus a tick
    // of 10 s, still in period 4.
    economy().Start(4, 3600.0f, 0.0f, 1200.0f);
    EXPECT_EQ(economy().GetPeriodCounter(), 4u);
    economy().Tick(10.0f);
    EXPECT_FLOAT_EQ(economy().GetElapsed(), 1210.0f);
}

TEST_F(EconomyManagerTest, TheProfileStoresTheRunningClock) {
    economy().Start(4, 3600.0f, 5400.0f, 1200.0f);
    economy().Tick(10.0f);
    // Writing the profile has to fetch the values from the running clock. The round trip shows
    // 1,210 s, which includes the tick, and not the 1,200 s the period started with.
    const GameStateData stored =
        BinarySerializer::Deserialize<GameStateData>(BinarySerializer::ToBytes(profile.GetData()));
    EXPECT_FLOAT_EQ(stored.savedPeriodElapsed, 1210.0f);
    EXPECT_EQ(stored.savedPeriodCounter, 4u);
    EXPECT_FLOAT_EQ(stored.savedPendingLength, 5400.0f);
}

TEST_F(EconomyManagerTest, ThePlayersPeriodLengthTakesEffectAtTheNextPeriod) {
    GameOptions::SetDayLength(2);
    economy().Restart();
    EXPECT_FLOAT_EQ(economy().GetPeriodLength(), 5400.0f) << "a new game starts with the chosen length";
    GameOptions::SetDayLength(0);
    EXPECT_FLOAT_EQ(economy().GetPendingLength(), 2700.0f);
    // One second short of 5,400 s. The waiting 2,700 s have long passed by then, so a period that
    // adopted the new length at once would have closed already.
    economy().Tick(5399.0f);
    EXPECT_EQ(economy().GetPeriodCounter(), 1u) << "the running period keeps its length";
    economy().Tick(1.0f);
    EXPECT_EQ(economy().GetPeriodCounter(), 2u);
    EXPECT_FLOAT_EQ(economy().GetPeriodLength(), 2700.0f);
    // Closing the period asked for a statement dialog that can't open here. The call clears that
    // error, and the count doesn't matter.
    TakeStatementDialogs();
    // The options are static, so the length is put back for the tests that follow.
    GameOptions::SetDayLength(1);
}

TEST_F(EconomyManagerTest, RestartWithoutAChosenLengthKeepsTheDefaultPeriod) {
    economy().Restart();
    EXPECT_FLOAT_EQ(economy().GetPeriodLength(), 3600.0f);
    // With no length chosen, nothing usable is waiting. Taken over as a length of zero, it would
    // close a period on each tick, and two frames are enough to show that in the counter.
    economy().Tick(1.0f / 30.0f);
    economy().Tick(1.0f / 30.0f);
    EXPECT_EQ(economy().GetPeriodCounter(), 1u) << "no period closes on each frame";
}

TEST_F(EconomyManagerTest, APeriodEndsOnceRaisesItsChannelAndTakesThePendingLength) {
    int ended = 0;
    // A local struct can't use the function's variables, so the counter is handed in through a
    // pointer.
    struct Listener : Trackable {
        int* count = nullptr;
        void Hear(const SceneToolEventArgs&) { ++*count; }
    } listener;
    listener.count = &ended;
    EventChannelRegistry::SceneToolEvent.Add({&listener, &Listener::Hear});

    economy().SetPeriodLengthOption(1);
    economy().Restart();
    // Chosen after Restart, so the running hour keeps its 3,600 s and the 5,400 s wait for the
    // next period.
    economy().SetPeriodLengthOption(2);
    economy().Tick(3599.0f);
    EXPECT_EQ(ended, 0);
    economy().Tick(1.0f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(economy().GetPeriodCounter(), 2u);
    EXPECT_FLOAT_EQ(economy().GetPeriodLength(), 5400.0f) << "the option takes effect with the next period";
    EXPECT_FLOAT_EQ(economy().GetElapsed(), 0.0f);

    economy().SkipToPeriodEnd();
    // The skip moves the clock to five seconds before the end and doesn't close the period itself.
    // 4.9 s stay short of that and 5.1 s pass it.
    economy().Tick(4.9f);
    EXPECT_EQ(ended, 1);
    economy().Tick(0.2f);
    EXPECT_EQ(ended, 2) << "a skip leaves five seconds";
    EXPECT_EQ(TakeStatementDialogs(), 2) << "each period's end shows its statement";
    // The channel outlives this function, so the local listener must be removed before it is
    // destroyed.
    EventChannelRegistry::SceneToolEvent.Remove({&listener, &Listener::Hear});
}

TEST_F(EconomyManagerTest, APausedClockHoldsButTheBarStillRefreshes) {
    std::vector<float> fills;
    // Declared after the vector it fills, so it is destroyed first and can't write to a vector
    // that is gone.
    const Subscription bar =
        EconomyManager::Events().periodBarFill.Subscribe([&](float fill) { fills.push_back(fill); });
    economy().Restart();
    // Drops what Restart may have sent, so the count below belongs to the paused tick alone.
    fills.clear();
    EventChannelRegistry::PausedChanged.Raise({}, PausedChangedArgs(true));
    economy().Tick(6.0f);
    EXPECT_FLOAT_EQ(economy().GetElapsed(), 0.0f);
    EXPECT_EQ(fills.size(), 1u);
    EventChannelRegistry::PausedChanged.Raise({}, PausedChangedArgs(false));
    economy().Tick(6.0f);
    EXPECT_FLOAT_EQ(economy().GetElapsed(), 6.0f);
}

TEST_F(EconomyManagerTest, TheStatementPraisesWarnsOrCommentsOnTheFleet) {
    // Praise needs more than 10,000, since exactly that amount gets the middle text. Zero still
    // counts as balanced, and the warning begins at -1.
    EXPECT_EQ(EconomyManager::PickBalanceText(12'000), 3622);
    EXPECT_EQ(EconomyManager::PickBalanceText(10'000), 3623);
    EXPECT_EQ(EconomyManager::PickBalanceText(0), 3623);
    EXPECT_EQ(EconomyManager::PickBalanceText(-1), 3624);

    FinanceLedger& ledger = profile.GetData().GetLedger();
    ledger.AddEntry(LedgerKind::Income, LedgerCategory::MissionReward, 50'000);
    // Expenses are booked as negative amounts, here and in the larger fine below.
    ledger.AddEntry(LedgerKind::Expense, LedgerCategory::Fine, -1'000);
    EXPECT_EQ(economy().PickStatementComment(), 0) << "a good period needs no comment";
    // Leasing a machine worth 50,000 costs 5,000 a period, against only 1,000 booked as fines. The
    // fee is worked out from the fleet, as no leasing entry is in the ledger.
    AddMachine(3, 50'000, MachineOwnership::Leased);
    EXPECT_EQ(economy().PickStatementComment(), 3627) << "leasing is a third of the costs or more";
    // Removes the lease so that only the totals decide. Costs are then 201,000, and the income of
    // 50,000 is below half of that, 100,500.
    fleet->records.clear();
    ledger.AddEntry(LedgerKind::Expense, LedgerCategory::Fine, -200'000);
    EXPECT_EQ(economy().PickStatementComment(), 3626) << "income at most half the costs";
    // Totals are still as poor as before, so the changed answer shows that the worn machine is
    // looked at first.
    AddMachine(kMachine, 100'000, MachineOwnership::InUse, 0.5f);
    EXPECT_EQ(economy().PickStatementComment(), 3625) << "a worn machine in use, whatever the totals";
}

TEST_F(EconomyManagerTest, AMarketChangeDiscountsAQuarterOfTheEligibleTypes) {
    for (int i = 0; i < 7; ++i) {
        // Alternates between categories 2 and 6, so both eligible ones are present, all at a stage
        // the new profile has reached.
        cargo->definitions.push_back({"traded" + std::to_string(i), 100, 0.5f, 1, 1, 1, i % 2 == 0 ? 2 : 6, 1});
    }
    cargo->definitions.push_back({"later", 100, 0.5f, 1, 1, 1, 2, 3});
    cargo->definitions.push_back({"other", 100, 0.5f, 1, 1, 1, 1, 1});
    // The number is a fixed seed, which makes the choice repeatable. The checks don't depend on
    // which type is picked.
    economy().ChangeMarketPrices(12345);
    int discounted = 0;
    for (const CargoPricing& definition : cargo->definitions) {
        if (definition.priceFactor < 1.0f) {
            ++discounted;
            EXPECT_TRUE(definition.category == 2 || definition.category == 6);
            EXPECT_LE(definition.requiredStage, 1);
        }
    }
    // Whole-number division: 7 / 4 = 1. The type for stage 3 and the one of category 1 mustn't be
    // counted, because 8 or 9 types would give two discounts.
    EXPECT_EQ(discounted, 1) << "7 / 4 types";

    // Leaves three eligible types, too few for a quarter to amount to one, so every factor has to
    // be back at 1.
    cargo->definitions.resize(3);
    economy().ChangeMarketPrices(12345);
    for (const CargoPricing& definition : cargo->definitions) {
        EXPECT_FLOAT_EQ(definition.priceFactor, 1.0f) << "3 / 4 is none";
    }
}

} // namespace

} // namespace sitework::test
