#include "data/config/app_config.h"
#include "devtools/menu/mission_debug_page.h"
#include "devtools/menu/mission_debug_row.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/resources.h"
#include "ui/screen_rects.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/scroll_list_view.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace sitework {
namespace {

using test::Corners;
using test::Overlap;

/// The missions page's row of a running job, with its stage and one objective, on screens of several shapes: its
/// texts, bars and buttons each stand clear of the others, as on the widest screen so on the narrowest.
class MissionDebugRowLayoutTest : public test::UITest, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    MissionDebugRowLayoutTest() {
        RestartOnScreen(GetParam().first, GetParam().second);
        AppConfig::SetDebugMenuEnabled(true);
        menu = Instantiate(Resources::LoadPrefab("devtools/menu/debug_menu"));
        menu->SetActive(true);
        RunFrames(1);
        GameObject& page = Find(*menu, "Missions");
        page.SetActive(true);
        const Ref<MissionDebugPage> missions = page.GetComponent<MissionDebugPage>();
        row = Instantiate(Ref<GameObject>(&missions->rowTemplate->GetGameObject()));
        missions->list->AddItem(row->GetComponent<RectTransform>(), true);
        row->SetActive(true);
        // As a running job shows it: the job's bar and End, the stage, and an objective's line.
        Find(*row, "Progress").SetActive(true);
        Find(*row, "End").SetActive(true);
        Find(*row, "Running").SetActive(true);
        const Ref<GameObject> objective = Instantiate(Ref<GameObject>(&Find(*row, "Running/Objective")));
        objective->GetTransform().SetParent(Ref<Transform>(&Find(*row, "Running/Objectives").GetTransform()), false);
        objective->SetActive(true);
        objectiveLine = objective;
        RunFrames(2);
    }

    Corners At(GameObject& root, std::string_view path) {
        return Find(root, path).GetComponent<RectTransform>()->WorldCorners();
    }

    /// Every pair of the named parts that cover each other.
    std::vector<std::string> Overlaps(GameObject& root, const std::vector<std::string_view>& parts) {
        std::vector<std::string> found;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                if (Overlap(At(root, parts[i]), At(root, parts[j]))) {
                    found.push_back(fmt::format("{} over {}", parts[i], parts[j]));
                }
            }
        }
        return found;
    }

    Ref<GameObject> menu;
    Ref<GameObject> row;
    Ref<GameObject> objectiveLine;
};

TEST_P(MissionDebugRowLayoutTest, NoTextBarOrButtonCoversAnother) {
    const std::string screen = fmt::format("{}x{}", GetParam().first, GetParam().second);
    EXPECT_EQ(Overlaps(*row, {"Name", "State", "Progress", "End", "Main", "Open"}), std::vector<std::string>{})
        << "the job's line at " << screen;
    EXPECT_EQ(Overlaps(*row, {"Running/Stage", "Running/Stage State", "Running/Stage Progress",
                              "Running/Complete Stage", "Running/End Stage"}),
              std::vector<std::string>{})
        << "the stage's line at " << screen;
    EXPECT_EQ(Overlaps(*objectiveLine, {"Name", "State", "Progress", "Force", "Target"}), std::vector<std::string>{})
        << "the objective's line at " << screen;
}

INSTANTIATE_TEST_SUITE_P(Screens, MissionDebugRowLayoutTest,
                         testing::Values(std::pair{1136, 640}, std::pair{2048, 1536}, std::pair{2436, 1125}));

} // namespace
} // namespace sitework
