/*
 * Follows soil from being added to a deposit until it is paid for, dropped or settled early. The
 * constructor sets up the place, the popups and the deposit, and notes the money held at the
 * start, against which each test measures. Machines are not simulated: their arrival is announced
 * by raising the location event directly. Payment depends on time, so the seconds run between the
 * steps are part of what is tested.
 */
#include "career/finance/finance_ledger.h"
#include "career/finance/ledger_category.h"
#include "career/profile/game_state.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "locations/installations/material_deposit.h"
#include "locations/location_fixture.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/toast_view.h"

#include <gmock/gmock.h>

namespace sitework::test {
namespace {

/// A tip, its deposit, and a company on the first slot.
class MaterialDepositTest : public LocationTest {
protected:
    static constexpr std::uint8_t kSoil = 2;
    /// Half the value of a cubic metre of soil.
    static constexpr std::int32_t kSoilSalePrice = 250;

    MaterialDepositTest() {
        // The place is spawned first because the deposit refers to Tip by name and is set to
        // initialise on awake.
        Spawn(R"(name: Places
LocationManager:
  locations:
    - {name: Tip, kind: Depot, position: [0, 0, 0], outline: [[-10, 0, -10], [10, 0, -10], [10, 0, 10], [-10, 0, 10]]}
)");
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        deposit = Spawn("MaterialDeposit: {locationName: Tip, initMode: OnAwake}").GetComponent<MaterialDeposit>();
        RunFrames(3);
        EXPECT_TRUE(LocationManager::Instance()->TryGetLocation("Tip", tip));
        // Read last, so that whatever the setup does to the balance is not taken for a sale.
        startMoney = Profile().GetMoney();
    }

    static std::string Toast() { return PopupManager::Instance()->toastView->label->GetText(); }
    static GameState& Profile() { return SaveSlotManager::GetCurrentGameState(); }
    // This is the income total of the whole ledger, so it equals the sales only while a test books
    // no other income.
    std::int32_t SalesBooked() const { return Profile().GetData().GetLedger().GetIncomeTotal(); }
    // Needs the tip already looked up, since the event carries it.
    void MachineEnters() { EventChannelRegistry::MachineLocationChanged.Raise({}, {&record, tip, true}); }

    Ref<MaterialDeposit> deposit;
    Ref<Location> tip;
    std::int32_t startMoney = 0;
};

TEST_F(MaterialDepositTest, PaysThreeSecondsAfterTheLastAddition) {
    MachineEnters();
    deposit->AddMaterial(kSoil, 0.5f);
    EXPECT_EQ(deposit->GetMaterialType(), kSoil);
    RunSeconds(1);
    deposit->AddMaterial(kSoil, 0.5f);
    // Now 3.5 seconds after the first addition but only 2.5 after the second, so a timer that ran
    // from the first would already have paid.
    RunSeconds(2.5);
    EXPECT_EQ(Profile().GetMoney(), startMoney) << "each addition puts the payment off";
    EXPECT_FLOAT_EQ(deposit->GetCollectedAmount(), 1.0f);
    // This brings the time since the second addition to 3.5 seconds, past the three. The two
    // halves make one cubic metre, sold for 250.
    RunSeconds(1);
    EXPECT_EQ(Profile().GetMoney(), startMoney + kSoilSalePrice);
    EXPECT_EQ(SalesBooked(), kSoilSalePrice);
    EXPECT_THAT(Toast(), testing::StartsWith("Material sold: "));
    EXPECT_THAT(Toast(), testing::HasSubstr("250"));
    EXPECT_EQ(deposit->GetMaterialType(), MaterialDeposit::kNoMaterial);
    EXPECT_EQ(deposit->GetPayTime(), MaterialDeposit::kNever);
}

TEST_F(MaterialDepositTest, AnAmountWorthNothingIsStillBooked) {
    MachineEnters();
    // Worth 0.001 * 250 = 0.25, which comes to nothing in whole money.
    deposit->AddMaterial(kSoil, 0.001f);
    RunSeconds(4);
    EXPECT_EQ(Profile().GetMoney(), startMoney);
    EXPECT_EQ(deposit->GetCollectedAmount(), 0.0f) << "paid, at nothing";
    EXPECT_THAT(Toast(), testing::StartsWith("Material sold: "));
}

TEST_F(MaterialDepositTest, AMachineDrivingInDropsWhatWasNotYetPaid) {
    MachineEnters();
    deposit->AddMaterial(kSoil, 1.0f);
    MachineEnters();
    EXPECT_EQ(deposit->GetCollectedAmount(), 0.0f);
    EXPECT_EQ(deposit->GetMaterialType(), MaterialDeposit::kNoMaterial);
    // Longer than the delay, to show that the dropped soil is not paid for later either.
    RunSeconds(4);
    EXPECT_EQ(Profile().GetMoney(), startMoney);
}

TEST_F(MaterialDepositTest, WhatIsStillCollectedIsPaidWhenTheDepositGoes) {
    MachineEnters();
    deposit->AddMaterial(kSoil, 2.0f);
    Destroy(&deposit->GetGameObject());
    // A single frame is far short of three seconds, so the 500 must come from the deposit's
    // removal and not from its timer.
    RunFrames(1);
    EXPECT_EQ(Profile().GetMoney(), startMoney + 2 * kSoilSalePrice);
}

} // namespace
} // namespace sitework::test
