/*
 * Builds map marks on a fake layer and checks where they are placed, how they merge and how a
 * group comes apart. CreateMergedTarget turns single marks into a group, UpdateScreenPosition
 * places it again, and SplitApart hands marks back through the layer, whose two lists the tests
 * then read. The geometry tests use stage area marks without a scene. Two fixtures at the end
 * spawn real job sites and a machine, to check the world point that a mission's or a machine's
 * mark takes.
 */
#include "career/save/save_slot_manager.h"
#include "foundation/io/file_store.h"
#include "hud/map/indicator_layer.h"
#include "hud/map/map_stage_area.h"
#include "hud/map/world_indicator_target.h"
#include "locations/job_sites/job_site_registry.h"
#include "machines/core/machine.h"
#include "missions/data/mission_data.h"
#include "support/company_test.h"
#include "support/driven_machine.h"
#include "support/engine_test.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace sitework {
namespace {

/// A layer 1000 x 600 about its centre, whose screen is the world seen from straight above at one pixel a metre:
/// x is x, y is z. Its ground reaches far, so that nothing is clamped on the ground.
class FlatLayer final : public IIndicatorLayer {
public:
    // Both lists keep call order and are compared as whole vectors, so the tests fix the order in
    // which marks are handed back as well as which ones.
    std::vector<std::shared_ptr<WorldIndicatorTarget>> added;
    std::vector<std::shared_ptr<WorldIndicatorTarget>> dropped;
    // The corners are in world metres, with larger z nearer the top of the screen. A test that
    // wants clamping on the ground overwrites them before it builds its group.
    Vector3 topLeft{-1e4f, 0, 1e4f};
    Vector3 topRight{1e4f, 0, 1e4f};
    Vector3 bottomLeft{-1e4f, 0, -1e4f};

    Vector3 GetTopLeftGround() const override { return topLeft; }
    Vector3 GetTopRightGround() const override { return topRight; }
    Vector3 GetBottomLeftGround() const override { return bottomLeft; }
    // With the rectangle's half size of 500 x 300, this margin puts the lines for pushed marks at
    // x = ±442 and y = ±242.
    float GetEdgeMargin() const override { return 58; }
    // Counts against the upper line: 242 - 104 = 138, so a mark at y 139 is moved and one at 137
    // stays.
    float GetVerticalMargin() const override { return 104; }
    // A squared distance, 5041. Marks 70 m apart give 4900 and stay together, while 71 m reaches
    // the limit exactly and parts them.
    float GetSplitDistanceSquared() const override { return 71 * 71; }
    std::int32_t GetStageIdAt(const Vector3& point) const override { return point.x < 0 ? 2 : 1; }
    void Project(const Vector3& world, Vector3& screen, Vector2& local) const override {
        screen = {world.x, world.z, 10};
        local = {world.x, world.z};
    }
    Vector2 GetRectMin() const override { return {-500, -300}; }
    Vector2 GetRectMax() const override { return {500, 300}; }
    // An empty reference: the marks under test have to work out position and edge without any view
    // to draw them.
    Ref<MapIndicatorView> TakeView() override { return {}; }
    void ReleaseView(const Ref<MapIndicatorView>&) override {}
    void ClearSelection(const Ref<MapIndicatorView>&) override {}
    void AddGroups(const std::vector<std::shared_ptr<WorldIndicatorTarget>>& targets) override {
        added.insert(added.end(), targets.begin(), targets.end());
    }
    void MarkMerged(const std::shared_ptr<WorldIndicatorTarget>& target) override { dropped.push_back(target); }
};

/// A stage area's mark at a point: the one kind of target that needs nothing of the scene.
std::shared_ptr<WorldIndicatorTarget> AreaAt(FlatLayer& layer, float x, float z) {
    auto target = std::make_shared<WorldIndicatorTarget>(layer);
    auto area = std::make_shared<MapStageArea>();
    // The height of 32 has no effect on the screen, as Project drops y, but it shows in the world
    // position of a group.
    area->position = {x, 32, z};
    target->SetStageArea(area);
    return target;
}

// Two members at the same point have that point as their mean, so the group starts exactly at the
// case's point and any difference in the result comes from the pushing. For {530, 0}, x passes 442
// and is set to it, while y stays 0.
TEST(WorldIndicatorTarget, IsPushedInFromTheEdgeItLiesBeyond) {
    FlatLayer layer;
    struct Case {
        Vector2 point;
        Vector2 placed;
        IndicatorEdge edge;
    };
    // A group is always pushed in; a member placed where the point lies.
    const Case cases[] = {
        {{530, 0}, {442, 0}, IndicatorEdge::Right},
        {{-600, 10}, {-442, 10}, IndicatorEdge::Left},
        // Beyond the top right corner both are clamped and the vertical edge wins.
        {{530, 330}, {442, 242}, IndicatorEdge::Top},
        // Within the margin and the pin's height of the top, the mark goes to the line below the top.
        {{0, 139}, {0, 242}, IndicatorEdge::Top},
        {{0, 137}, {0, 137}, IndicatorEdge::None},
        // At the bottom it is lifted only once it lies below the margin less the pin's height.
        {{0, -250}, {0, -250}, IndicatorEdge::None},
        {{0, -400}, {0, -242}, IndicatorEdge::Bottom},
    };
    for (const Case& c : cases) {
        const auto a = AreaAt(layer, c.point.x, c.point.y);
        const auto b = AreaAt(layer, c.point.x, c.point.y);
        // Creating the group already places it: position and edge are read below with no
        // UpdateScreenPosition between.
        const auto group = WorldIndicatorTarget::CreateMergedTarget({a, b});
        ASSERT_TRUE(group);
        EXPECT_EQ(group->ScreenPosition(), c.placed) << c.point.x << " " << c.point.y;
        EXPECT_EQ(group->Edge(), c.edge) << c.point.x << " " << c.point.y;
        // The members are stage areas, which keep their own point and no edge.
        EXPECT_EQ(a->ScreenPosition(), c.point);
        EXPECT_EQ(a->Edge(), IndicatorEdge::None);
    }
}

// The ground shown runs over x -100 to 100 and z -50 to 80, so the point (400, -90) is brought to
// (100, -50). That lies well inside the lines at 442 and 242, which is why no edge is reported.
TEST(WorldIndicatorTarget, IsClampedIntoTheGroundTheScreenShows) {
    FlatLayer layer;
    layer.topLeft = {-100, 0, 80};
    layer.topRight = {100, 0, 80};
    layer.bottomLeft = {-100, 0, -50};
    const auto group = WorldIndicatorTarget::CreateMergedTarget({AreaAt(layer, 400, -90), AreaAt(layer, 400, -90)});
    group->UpdateScreenPosition(0.1f);
    EXPECT_EQ(group->ScreenPosition(), Vector2(100, -50));
    EXPECT_EQ(group->Edge(), IndicatorEdge::None);
}

TEST(WorldIndicatorTarget, ShowsAPlaceByTheIconOfItsKind) {
    // Kind 99 lies outside the listed 0 to 11 and gets 212, the icon that kinds 4, 5, 8 and 9
    // share.
    const std::pair<int, int> icons[] = {{0, 170}, {1, 167}, {2, 134}, {3, 210},  {4, 212},  {5, 212}, {6, 196},
                                         {7, 133}, {8, 212}, {9, 212}, {10, 204}, {11, 176}, {99, 212}};
    for (const auto& [kind, icon] : icons) {
        EXPECT_EQ(static_cast<int>(WorldIndicatorTarget::LocationIcon(kind)), icon) << kind;
    }
}

TEST(WorldIndicatorTarget, AGroupTakesInTheMembersOfAGroupAndSitsAtTheirMean) {
    FlatLayer layer;
    const auto a = AreaAt(layer, 0, 0);
    const auto b = AreaAt(layer, 30, 0);
    const auto c = AreaAt(layer, 60, 30);
    const auto pair = WorldIndicatorTarget::CreateMergedTarget({a, b});
    // Merging a group flattens it: its members move to the new group in order and the old one is
    // left empty. The mean is taken over the three single marks, x (0 + 30 + 60) / 3 = 30 and z 30
    // / 3 = 10. Averaging the pair's centre with c would give 37.5 and 15 instead.
    const auto three = WorldIndicatorTarget::CreateMergedTarget({pair, c});
    ASSERT_TRUE(three->IsMerged());
    EXPECT_EQ(three->GetMembers(), (WorldIndicatorTarget::Members{a, b, c}));
    EXPECT_TRUE(pair->GetMembers().empty());
    EXPECT_EQ(three->WorldPosition(), Vector3(30, 32, 10));
    EXPECT_EQ(three->ZoneId(), 1);
    EXPECT_EQ(three->Kind(), IndicatorKind::StageArea);
    // An empty list makes no group and gives a null pointer.
    EXPECT_FALSE(WorldIndicatorTarget::CreateMergedTarget({}));
}

TEST(WorldIndicatorTarget, AGroupPartsOnlyOnceTwoMembersAreTheSplitDistanceApart) {
    FlatLayer layer;
    const auto a = AreaAt(layer, 0, 0);
    const auto b = AreaAt(layer, 70, 0);
    const auto group = WorldIndicatorTarget::CreateMergedTarget({a, b});
    group->SplitApart();
    EXPECT_TRUE(layer.added.empty());
    EXPECT_EQ(group->GetMembers().size(), 2u);

    // The second member drifts to 71 px: both go back as single marks, and the group goes.
    const auto far = AreaAt(layer, 71, 0);
    const auto parting = WorldIndicatorTarget::CreateMergedTarget({a, far});
    parting->SplitApart();
    // The drifted mark comes back first, then the one it leaves behind, since a single mark does
    // not remain a group.
    EXPECT_EQ(layer.added, (WorldIndicatorTarget::Members{far, a}));
    EXPECT_EQ(layer.dropped, (WorldIndicatorTarget::Members{parting}));
    EXPECT_TRUE(parting->GetMembers().empty());
}

TEST(WorldIndicatorTarget, AGroupOfThreeLetsTheOneThatDriftedGoAndMovesToTheRest) {
    FlatLayer layer;
    const auto a = AreaAt(layer, 0, 0);
    const auto b = AreaAt(layer, 20, 0);
    const auto c = AreaAt(layer, 200, 0);
    // c is 200 m from a and 180 m from b, both past 71, while a and b are 20 m apart. Two members
    // remain, so the group lives on, is not reported as dropped, and moves to x (0 + 20) / 2 = 10.
    const auto group = WorldIndicatorTarget::CreateMergedTarget({a, b, c});
    group->SplitApart();
    EXPECT_EQ(layer.added, (WorldIndicatorTarget::Members{c}));
    EXPECT_TRUE(layer.dropped.empty());
    EXPECT_EQ(group->GetMembers(), (WorldIndicatorTarget::Members{a, b}));
    EXPECT_EQ(group->WorldPosition(), Vector3(10, 32, 0));
}

/// Two job sites of the yard, one held by a job that runs.
class OfferMarkTest : public test::CompanyTest {
protected:
    OfferMarkTest() {
        Spawn(R"(
children:
  - name: Ground
    GroundTileManager: {priority: 1}
  - name: Locations
    LocationManager:
      priority: 2
      locations:
        - {name: CompanyYard, kind: StageYard, requiredStage: 1, position: [20, 32, 10], trackingRadius: 30,
           outline: [[0, 32, -10], [40, 32, -10], [40, 32, 30], [0, 32, 30]]}
  - name: Job Sites
    JobSiteRegistry: {priority: 3}
    children:
      - {name: Free, position: [62.5, 32, 53], JobSite: {name: YardDigEast, category: 4, width: 25, length: 25}}
      - {name: Held, position: [12.5, 32, 53], JobSite: {name: YardDigWest, category: 4, width: 25, length: 25,
                                                          state: Reserved}}
)");
        RunFrames(3); // the managers' set-up
        // The registry exists once the managers have had their frames. PrepareAll is a coroutine,
        // so it needs further frames to run before its sites can be looked up.
        const Ref<JobSiteRegistry> registry = JobSiteRegistry::Instance();
        registry->StartCoroutine(registry->PrepareAll());
        RunFrames(3);
        // Emptied here so that the error counts in the test cover its own lookups alone.
        TakeErrors();
        TakeWarnings();
    }

    // The flag chooses which of the offer's two name fields receives the site, so one helper
    // covers both ways a mission names its place.
    Vector3 MarkOf(std::string site, bool fixed) {
        auto offer = std::make_shared<MissionData>();
        offer->useFixedLocation = fixed;
        (fixed ? offer->fixedLocationName : offer->offeredLocationName) = std::move(site);
        WorldIndicatorTarget target(layer);
        target.SetMission(offer, false);
        return target.WorldPosition();
    }

    FlatLayer layer;
};

TEST_F(OfferMarkTest, AnOfferStandsOnItsJobSiteAndOneWithoutAFreeSiteSaysSo) {
    EXPECT_EQ(MarkOf("YardDigEast", true), (Vector3{62.5f, 32, 53}));
    EXPECT_EQ(MarkOf("YardDigEast", false), (Vector3{62.5f, 32, 53}));
    EXPECT_EQ(MarkOf("CompanyYard", true), (Vector3{20, 32, 10})) << "a job in the company's own yard";
    // Taking the errors also clears them: the three good lookups log none, and the two that fail
    // below log one each, which makes the final count 2.
    EXPECT_EQ(TakeErrors().size(), 0u);
    EXPECT_EQ(MarkOf("YardDigWest", false), Vector3::Zero()) << "a site that another job holds is no place for it";
    EXPECT_EQ(MarkOf("Nowhere", true), Vector3::Zero());
    EXPECT_EQ(TakeErrors().size(), 2u);
}

/// A company's slot, which a machine's record asks for.
class MachineMarkTest : public test::EngineTest {
protected:
    MachineMarkTest() {
        // The store gets its folders before a slot is selected, and all three lie in the temporary
        // directory, so nothing is written among real saves.
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        SaveSlotManager::SelectSlot(1);
    }

    test::TemporaryDirectory folder;
};

TEST_F(MachineMarkTest, AMachinesMarkStandsWhereItsBodyHasDrivenAndNotWhereItWasPutDown) {
    Machine& paver = *Spawn(test::kDrivenMachineYaml).GetComponent<Machine>();
    paver.Setup(nullptr);
    // Moves the child named Body and leaves the machine's root alone, so the mark can match this
    // point only by following the body.
    paver.GetTransform().Find("Body")->SetPosition({30, 32, 48});
    TakeErrors();
    FlatLayer layer;
    WorldIndicatorTarget target(layer);
    target.SetMachine(Ref<Machine>(&paver));
    EXPECT_EQ(target.WorldPosition(), (Vector3{30, 32, 48}));
}

} // namespace
} // namespace sitework
