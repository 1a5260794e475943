#include "cargo/manager/cargo_definition.h"
#include "cargo/manager/cargo_manager.h"
#include "engine/system/build_info.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "missions/data/mission_objective_data.h"
#include "missions/mission_fixture.h"
#include "missions/objectives/mission_objective.h"
#include "missions/runtime/mission_stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace sitework::test {
namespace {

/// The jobs of the content that set out their own cargo pieces, with what the cargo manager prices them at: the
/// company buys none of them, so neither the money a job asks of it nor the experience it pays counts their price.
class CargoBroughtAlongTest : public MissionTest {
protected:
    CargoBroughtAlongTest() {
        cargo = Instantiate(Resources::LoadPrefab("cargo/cargo_manager"))->GetComponent<CargoManager>();
    }

    /// The names of the content's missions whose definitions, as the game reads them, bring cargo along.
    static std::vector<std::string> JobsBringingCargo() {
        std::vector<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator(engine::build_info::ContentDirectory() / "missions")) {
            const std::string file = entry.path().filename().string();
            if (!file.ends_with(".prefab.yaml")) {
                continue;
            }
            const std::string name = file.substr(0, file.size() - std::string(".prefab.yaml").size());
            const std::shared_ptr<MissionData> definition = MissionManager::LoadMissionInfo(name);
            if (definition && !definition->cargoBroughtAlong.IsEmpty()) {
                names.push_back(name);
            }
        }
        return names;
    }

    /// The experience that each stage of the mission pays with every objective done.
    static std::vector<std::int32_t> StagesExperience(const Mission& mission) {
        std::vector<std::int32_t> experience;
        for (const Ref<MissionStage>& stage : mission.stages) {
            stage->GetListedRequiredObjectives();
            for (const Ref<MissionObjective>& objective : stage->GetAllObjectives()) {
                objective->SetCompletion(1);
            }
            experience.push_back(stage->GetEarnedXp());
        }
        return experience;
    }

    /// What a stage pays in experience when no cargo is priced: each objective's fixed amount or 2% of its payment
    /// less its other costs, rounded up.
    static std::int32_t ExperienceWithoutCargo(MissionStage& stage) {
        stage.GetListedRequiredObjectives();
        std::int32_t experience = 0;
        for (const Ref<MissionObjective>& objective : stage.GetAllObjectives()) {
            const MissionObjectiveData& record = *objective->data;
            const float share = record.useFixedXp ? static_cast<float>(record.fixedXp)
                                                  : static_cast<float>(record.GetPayment() - record.otherCosts) * 0.02f;
            experience += static_cast<std::int32_t>(std::ceil(share));
        }
        return std::max(experience, 0);
    }

    std::int32_t Price(const std::string& cargoName) const { return cargo->GetDefinition(cargoName)->GetPrice(); }

    Ref<CargoManager> cargo;
};

TEST_F(CargoBroughtAlongTest, TheCargoThatAJobSetsOutTakesNothingOffTheExperienceOfItsStages) {
    // The north plot's two pallets ($1,100 each) are hauled for $6,700, then set down for $2,500 after the forklift
    // is taken for $200: 2% of each, where the pallets' price once took 90 and 10 of it.
    const Ref<Mission> blocks = LoadMission("missions/north_plot_blocks");
    EXPECT_EQ(blocks->GetData()->cargoBroughtAlong.Size(), 1u);
    EXPECT_EQ(StagesExperience(*blocks), (std::vector<std::int32_t>{134, 54}));
    Destroy(&blocks->GetGameObject());

    const std::vector<std::string> jobs = JobsBringingCargo();
    EXPECT_GT(jobs.size(), 20u);
    for (const std::string& name : jobs) {
        SCOPED_TRACE(name);
        const Ref<Mission> mission = LoadMission("missions/" + name);
        // The game's own definition and the one baked here bring the same.
        EXPECT_EQ(MissionManager::LoadMissionInfo(name)->cargoBroughtAlong.Size(),
                  mission->GetData()->cargoBroughtAlong.Size());
        const std::vector<std::int32_t> earned = StagesExperience(*mission);
        for (std::size_t i = 0; i < mission->stages.size(); ++i) {
            EXPECT_EQ(earned[i], ExperienceWithoutCargo(*mission->stages[i])) << "stage " << i;
        }
        Destroy(&mission->GetGameObject());
    }
}

TEST_F(CargoBroughtAlongTest, AJobAsksNoMoneyForTheCargoItSetsOutAndTheFullPriceOfWhatTheCompanyBuys) {
    const std::int32_t pallet = Price("BlockPallet");
    ASSERT_GT(pallet, 0);
    // A company with less money than one pallet.
    Profile().AddMoney(pallet / 2 - Profile().GetMoney());
    for (const std::string& name : JobsBringingCargo()) {
        SCOPED_TRACE(name);
        const std::shared_ptr<MissionData> job = MissionManager::LoadMissionInfo(name);
        std::int32_t otherCosts = 0;
        for (const MissionStageData& stage : job->stages) {
            otherCosts += stage.GetTotalOtherCosts();
        }
        EXPECT_EQ(job->GetTotalCosts(), otherCosts);
        EXPECT_EQ(job->GetAvailability().missingMoney, std::max(otherCosts - Profile().GetMoney(), 0));
    }

    // The same job, were its pallets bought: their price is asked for (both stages list the two pallets), and it is
    // taken off the experience.
    std::shared_ptr<MissionData> bought = MissionManager::LoadMissionInfo("north_plot_blocks");
    bought->cargoBroughtAlong.Clear();
    EXPECT_EQ(bought->GetTotalCosts(), 4 * pallet);
    EXPECT_EQ(bought->GetAvailability().missingMoney, 4 * pallet - pallet / 2);
    const MissionObjectiveData& haul = *bought->stages[0].objectives[0];
    EXPECT_EQ(haul.GetXpReward(bought->cargoBroughtAlong), 90);
    EXPECT_EQ(haul.GetXpReward(MissionManager::LoadMissionInfo("north_plot_blocks")->cargoBroughtAlong), 134);
}

} // namespace
} // namespace sitework::test
