#include "career/profile/game_state.h"
#include "career/save/save_file_store.h"
#include "data/config/game_flags.h"
#include "data/datafile/data_file_section.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/physics.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/system/date_time.h"
#include "locations/collectibles/collectible.h"
#include "locations/core/location_manager.h"
#include "locations/location_fixture.h"
#include "ui/context_menu/context_menu.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <set>

namespace sitework::test {
namespace {

constexpr std::string_view kHat = R"(name: Hat
Collectible: {visual: Visual, scaleCurve: {keys: [[0, 1], [4, 2]]}}
children:
  - {name: Visual, MeshRenderer: {}}
  - {name: Tap, SphereCollider: {radius: 1.2, isTrigger: true}}
)";

class CollectiblesTest : public LocationTest {
protected:
    CollectiblesTest() {
        WriteContent("hats/hat.prefab.yaml", kHat);
        std::string places = "name: Places\nLocationManager:\n  defaultCollectiblePrefab: hats/hat\n"
                             "  springCollectiblePrefab: hats/spring\n  winterCollectiblePrefab: hats/winter\n"
                             "  autumnCollectiblePrefab: hats/autumn\n  collectibleSpots:\n";
        // Twenty places along +x from the camera at the origin: at 10, 20, ... 150 m, then 170 m and four behind.
        for (int i = 0; i < 20; ++i) {
            const float x = i < 15 ? 10.0f * static_cast<float>(i + 1) : (i == 15 ? 170.0f : -10.0f);
            places += fmt::format("    - {{position: [{}, 0, 0]}}\n", x);
        }
        manager = Spawn(places).GetComponent<LocationManager>();
        RunFrames(3);
        CalendarTime ordinary;
        ordinary.month = 6;
        ordinary.day = 1;
        manager->PrepareCollectibles(ordinary);
    }

    /// Enough frames of ten places each to look at all twenty.
    void LookAlongX(int frames = 2) {
        for (int frame = 0; frame < frames; ++frame) {
            manager->UpdateCollectibles({0, 0, 0}, {1, 0, 0});
        }
    }

    /// What the physics finds at each place, looked for straight down onto it: the tap spheres standing there.
    std::vector<std::set<const Collider*>> CollidersAtPlaces() const {
        std::vector<std::set<const Collider*>> found;
        for (const CollectibleSpot& spot : manager->collectibleSpots) {
            std::set<const Collider*>& here = found.emplace_back();
            for (const RaycastHit& hit : Physics::RaycastAll({spot.position + Vector3{0, 5, 0}, Vector3::Down()}, 10)) {
                here.insert(hit.collider.Get());
            }
        }
        return found;
    }

    Ref<LocationManager> manager;
};

TEST_F(CollectiblesTest, TheModelFollowsTheSeasonsWindows) {
    const struct {
        int month, day;
        std::string_view model;
    } days[] = {{3, 26, "hats/hat"},     {3, 27, "hats/spring"}, {4, 21, "hats/spring"},  {4, 22, "hats/hat"},
                {1, 6, "hats/winter"},   {1, 7, "hats/hat"},     {12, 20, "hats/winter"}, {12, 19, "hats/hat"},
                {10, 26, "hats/autumn"}, {11, 5, "hats/autumn"}, {11, 6, "hats/hat"}};
    for (const auto& [month, day, model] : days) {
        EXPECT_EQ(manager->ChooseCollectiblePrefab(month, day), model) << month << "/" << day;
    }
}

TEST_F(CollectiblesTest, PlacesShowAheadAndWithin170MetresAndNotWhileTheMapIsOpen) {
    LookAlongX();
    // The fifteen ahead within 170 m; not the one at exactly 170 m, nor those behind.
    EXPECT_EQ(manager->GetShownCollectibles().size(), 15u);
    for (const Ref<Collectible>& shown : manager->GetShownCollectibles()) {
        EXPECT_LT(shown->GetIndex(), 15);
        EXPECT_TRUE(shown->GetGameObject().IsActiveSelf());
    }
    GameFlags::SetMapViewActive(true);
    LookAlongX();
    EXPECT_TRUE(manager->GetShownCollectibles().empty());
    GameFlags::SetMapViewActive(false);
    LookAlongX(4);
    EXPECT_EQ(manager->GetShownCollectibles().size(), 15u); // they show again, from the pool
}

TEST_F(CollectiblesTest, EveryHatStandsInTheWorldWhereverTheCameraLooksAndOnlyAShownOneIsDrawnOrTapped) {
    LookAlongX();
    RunFrames(1);
    const auto ahead = CollidersAtPlaces();
    // Turned round, the camera shows the four behind instead; the physics holds the same twenty spheres.
    for (int frame = 0; frame < 2; ++frame) {
        manager->UpdateCollectibles({0, 0, 0}, {-1, 0, 0});
    }
    RunFrames(1);
    EXPECT_EQ(manager->GetShownCollectibles().size(), 4u);
    EXPECT_EQ(CollidersAtPlaces(), ahead);
    for (std::size_t place = 0; place < ahead.size(); ++place) {
        EXPECT_EQ(ahead[place].size(), place < 16 ? 1u : 4u) << place; // the four behind share one place
    }

    const std::vector<Ref<Collectible>> hats = manager->GetComponentsInChildren<Collectible>(true);
    ASSERT_EQ(hats.size(), 20u);
    for (const Ref<Collectible>& hat : hats) {
        const bool behind = hat->GetIndex() >= 16;
        EXPECT_EQ(hat->IsShown(), behind) << hat->GetIndex();
        EXPECT_TRUE(hat->GetGameObject().IsActiveSelf());
        EXPECT_EQ(hat->GetComponentInChildren<Renderer>(true)->IsEnabled(), behind);
        // A tap on a hat not shown finds no one to ask, and its entry picks up nothing.
        const Ref<Collider> tap = hat->GetComponentInChildren<Collider>(true);
        EXPECT_EQ(ContextMenu::PickProvider(std::span(&tap, 1)) == hat, behind);
        EXPECT_EQ(hat->IsContextMenuAvailable(), behind);
    }
    const std::int32_t money = SaveSlotManager::GetCurrentGameState().GetMoney();
    Collectible& hidden =
        **std::find_if(hats.begin(), hats.end(), [](const Ref<Collectible>& hat) { return !hat->IsShown(); });
    hidden.Collect();
    EXPECT_FALSE(hidden.IsCollecting());
    EXPECT_EQ(SaveSlotManager::GetCurrentGameState().GetMoney(), money);

    // The open map hides them all from the eye and the tap, not from the physics.
    GameFlags::SetMapViewActive(true);
    LookAlongX();
    RunFrames(1);
    EXPECT_TRUE(manager->GetShownCollectibles().empty());
    EXPECT_EQ(CollidersAtPlaces(), ahead);
    GameFlags::SetMapViewActive(false);
}

TEST_F(CollectiblesTest, AFoundPlaceIsPaidAndSavedOnceAndNeverShownAgain) {
    int autosaves = 0;
    *HiddenCollectibles::autoSaveRequest = Action([&autosaves] { ++autosaves; });
    LookAlongX();
    Collectible& first = *manager->GetShownCollectibles().front();
    const int index = first.GetIndex();
    const std::int32_t money = SaveSlotManager::GetCurrentGameState().GetMoney();
    first.Collect();
    EXPECT_FALSE(first.IsContextMenuAvailable()); // spinning away
    manager->CollectItem(first);
    TakeErrors(); // the notice of the find, with no popups in this scene
    EXPECT_EQ(SaveSlotManager::GetCurrentGameState().GetMoney(), money + HiddenCollectibles::kCollectibleReward);
    EXPECT_EQ(autosaves, 1); // the find is kept at once, and a second tap asks for nothing
    *HiddenCollectibles::autoSaveRequest = {};

    for (int frame = 0; frame < 150 && first.IsCollecting(); ++frame) {
        first.UpdateSpin(1.0f / 30);
    }
    EXPECT_FALSE(first.IsCollecting());
    EXPECT_EQ(first.visual->LocalScale(), Vector3::One());
    EXPECT_EQ(manager->GetShownCollectibles().size(), 14u);
    RunFrames(1);
    EXPECT_TRUE(CollidersAtPlaces()[static_cast<std::size_t>(index)].empty()); // out of the world once found
    LookAlongX(4);
    for (const Ref<Collectible>& shown : manager->GetShownCollectibles()) {
        EXPECT_NE(shown->GetIndex(), index);
    }

    DataFileSection section;
    manager->WriteCollectiblesSection(section);
    const auto stored = section.FirstValue<std::vector<bool>>();
    ASSERT_TRUE(stored && stored->size() == 20u);
    EXPECT_TRUE((*stored)[static_cast<std::size_t>(index)]);
}

TEST_F(CollectiblesTest, AFindComesBackThroughTheSlotsSave) {
    LookAlongX();
    Collectible& first = *manager->GetShownCollectibles().front();
    const int index = first.GetIndex();
    first.Collect();
    manager->CollectItem(first);
    TakeErrors(); // the notice of the find, with no popups in this scene

    // Through the slot's file, as leaving and loading the game does: the find is kept, and nothing else counts as
    // found.
    SaveFileStore::SaveGame();
    manager->ApplyCollectedFlags(std::vector<bool>(20, false));
    ASSERT_FALSE(manager->collectibleSpots[static_cast<std::size_t>(index)].collected);
    manager->ReadCollectiblesSection();
    for (std::size_t spot = 0; spot < manager->collectibleSpots.size(); ++spot) {
        EXPECT_EQ(manager->collectibleSpots[spot].collected, spot == static_cast<std::size_t>(index)) << spot;
    }
}

TEST_F(CollectiblesTest, StoredFlagsOfAnotherCountAreLeftAside) {
    manager->ApplyCollectedFlags(std::vector<bool>(19, true));
    EXPECT_EQ(TakeWarnings().size(), 1u);
    LookAlongX();
    EXPECT_EQ(manager->GetShownCollectibles().size(), 15u);
    std::vector<bool> found(20, false);
    found[0] = true;
    manager->ApplyCollectedFlags(found);
    EXPECT_TRUE(manager->collectibleSpots[0].collected);
}

} // namespace
} // namespace sitework::test
