#include "data/config/game_flags.h"
#include "data/serializer/binary_serializer.h"
#include "engine_api/canvas/text.h"
#include "missions/cargo_mission_fixture.h"
#include "missions/data/mission_progress_record.h"
#include "missions/objectives/deliver_cargo_objective.h"
#include "missions/runtime/mission_stage.h"
#include "ui/popups/dialog_view.h"
#include "ui/popups/popup_manager.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

constexpr std::string_view kMission = "missions/cargo_delivery";
const Vector3 kInDepot{-100, 32, -60};

class CargoDeliveryMissionTest : public CargoMissionTest {
protected:
    Ref<Mission> Start() {
        listenersBefore = ListenerCount();
        const Ref<Mission> mission = LoadMission(kMission);
        mission->StartCoroutine(mission->CreateStartRoutine(std::nullopt));
        PlayFrames(mission, 3);
        return mission;
    }

    Ref<DeliverCargoObjective> Objective(const Ref<Mission>& mission) {
        return mission->GetCurrentStage()->GetAllObjectives().front().As<DeliverCargoObjective>();
    }

    std::size_t listenersBefore = 0;
};

TEST_F(CargoDeliveryMissionTest, BothPalletsInTheDepotFinishAndPayTheJobAndTakeThePalletsAway) {
    const Ref<Mission> mission = Start();
    ASSERT_EQ(mission->GetState(), MissionState::Running);
    ASSERT_EQ(cargo->GetPiecesByTag("cargo_delivery").size(), 2u) << "the pallets wait at the supplier";
    const Ref<DeliverCargoObjective> deliver = Objective(mission);
    ASSERT_TRUE(deliver->GetTargetLocation());

    MovePiece("cargo_delivery_pallet_1", kInDepot);
    PlayFrames(mission, 1);
    EXPECT_FLOAT_EQ(deliver->GetRawCompletion(), 0.5f);
    EXPECT_EQ(deliver->RemainingCount("BlockPallet"), 1);

    const std::int32_t before = Profile().GetMoney();
    MovePiece("cargo_delivery_pallet_2", kInDepot + Vector3(3, 0, 0));
    PlayUntil(mission, [&] { return !mission; });
    EXPECT_FALSE(mission) << "the mission is over";
    EXPECT_EQ(Profile().GetMoney(), before + 3600);
    EXPECT_EQ(cargo->PieceCount(), 0u) << "the delivered pallets are taken away";
    EXPECT_EQ(ListenerCount(), listenersBefore);
}

// The job starts behind the loading screen: its "Where to?" question opens once the screen has lifted.
TEST_F(CargoDeliveryMissionTest, ItsQuestionWaitsForTheLoadingScreenToLift) {
    const Ref<DialogView> dialog = PopupManager::Instance()->dialogView;
    GameFlags::SetBusy(true);
    const Ref<Mission> mission = Start();
    PlayFrames(mission, 3);
    EXPECT_FALSE(dialog->IsOpen()) << "asked under the loading screen";
    GameFlags::SetBusy(false);
    PlayFrames(mission, 3);
    ASSERT_TRUE(dialog->IsOpen());
    EXPECT_NE(std::string(dialog->bodyText->GetText()).find("Fetch the cargo at"), std::string::npos)
        << dialog->bodyText->GetText();
    dialog->OnConfirmClicked();
    mission->StartCoroutine(mission->CreateAbortRoutine(true, {}));
    PlayUntil(mission, [&] { return !mission; });
    TakeErrors();
    TakeWarnings();
}

TEST_F(CargoDeliveryMissionTest, AbortingLeavesNoPalletNorListenerAndTheJobCanBeTakenAgain) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Ref<Mission> mission = Start();
        MovePiece("cargo_delivery_pallet_1", kInDepot);
        MovePiece("cargo_delivery_pallet_2", kInDepot + Vector3(3, 0, 0));
        // Counted, then carried out again: it is still the mission's cargo.
        MovePiece("cargo_delivery_pallet_2", Vector3(0, 32, 0));
        PlayFrames(mission, 1);
        mission->StartCoroutine(mission->CreateAbortRoutine(true, {}));
        PlayUntil(mission, [&] { return !mission; });
        EXPECT_FALSE(mission);
        EXPECT_EQ(cargo->PieceCount(), 0u) << attempt;
        EXPECT_EQ(ListenerCount(), listenersBefore) << attempt;
    }
}

TEST_F(CargoDeliveryMissionTest, ASavedDeliveryComesBackWithItsCountAndPaysOnce) {
    Ref<Mission> mission = Start();
    MovePiece("cargo_delivery_pallet_1", kInDepot);
    PlayFrames(mission, 1);
    const MissionProgressRecord saved =
        BinarySerializer::Deserialize<MissionProgressRecord>(BinarySerializer::ToBytes(mission->MakeState()));
    // Quitting: the mission goes with the scene, the cargo stays in the cargo save.
    Destroy(&mission->GetGameObject());
    RunFrames(1);
    EXPECT_EQ(ListenerCount(), listenersBefore);

    mission = LoadSavedMission(kMission);
    mission->StartCoroutine(mission->CreateRestoreRoutine(saved));
    PlayFrames(mission, 3);
    ASSERT_TRUE(mission);
    EXPECT_EQ(cargo->PieceCount(), 2u) << "the restore finds the pallets and spawns none";
    EXPECT_FLOAT_EQ(Objective(mission)->GetRawCompletion(), 0.5f);

    const std::int32_t before = Profile().GetMoney();
    MovePiece("cargo_delivery_pallet_2", kInDepot + Vector3(3, 0, 0));
    PlayUntil(mission, [&] { return !mission; });
    EXPECT_FALSE(mission);
    EXPECT_EQ(Profile().GetMoney(), before + 3600);
}

} // namespace
} // namespace sitework::test
