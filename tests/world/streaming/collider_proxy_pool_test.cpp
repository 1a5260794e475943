/*
 * Checks how the pool lends colliders to records near a focus point and takes them back. The tests
 * add records, move the focus, call Update by hand, and then look at the records, the pool's
 * counts and, where solidity matters, rays cast into the physics. A released proxy has to end up
 * inactive at the park position or be destroyed, and its record has to forget it. The first
 * fixture supplies the focus itself, while the second leaves it to a fleet registered in
 * MachineServices and withdraws that registration afterwards.
 */
#include "career/save/save_slot_manager.h"
#include "engine_api/math/ray.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/physics.h"
#include "foundation/io/file_store.h"
#include "machines/core/machine.h"
#include "machines/core/machine_services.h"
#include "support/driven_machine.h"
#include "support/engine_test.h"
#include "support/temporary_directory.h"
#include "world/current_machine_fleet.h"
#include "world/streaming/collider_proxy_pool.h"
#include "world/streaming/collider_proxy_record.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class ColliderProxyPoolTest : public test::EngineTest {
protected:
    ColliderProxyPoolTest() {
        root = &GameObject::Create("Detail");
        pool.emplace(&root->GetTransform(), Ref<Transform>(), 4, 4);
        // The lambda reads the member at each call, so a test moves the focus by assigning to it
        // and running the next Update.
        pool->SetFocusSource([this] { return focus; });
        pool->radius = 50;
    }

    /// A 4 m box standing on the ground at (x, z).
    std::shared_ptr<ColliderProxyRecord> Box(float x, float z, int layer = 9, std::string owner = {}) {
        // The centre lies 2 m above the position and the size is 4 m, so the box spans heights 0
        // to 4 and reaches 2 m to each side: Box(10, 0) covers x 8 to 12.
        auto record = std::make_shared<ColliderProxyRecord>(Vector3(x, 0, z), Quaternion::Identity(), Vector3(0, 2, 0),
                                                            Vector3(4, 4, 4));
        record->layer = layer;
        record->owner = std::move(owner);
        pool->AddRecord(record);
        return record;
    }

    /// Whether a ray from above hits something solid at (x, z).
    static bool SolidAt(float x, float z) { return Physics::Raycast(Ray({x, 50, z}, {0, -1, 0}), 100).has_value(); }

    // Static, so that ForEachPooled can take it directly as its callback. It expects rather than
    // asserts, so a loop goes on to the next proxy after a failure.
    static void ExpectParked(const GameObject& object) {
        EXPECT_FALSE(object.IsActiveSelf());
        EXPECT_EQ(object.GetTransform().Position(), ColliderProxyPool::kParkPosition);
    }

    // Update has to come first: it attaches and releases proxies, and the fixed steps then let the
    // physics take the change in before a ray is cast. A test that looks at flags and counts alone
    // can call Update by itself.
    void Step() {
        pool->Update();
        RunFixedSteps();
    }

    Ref<GameObject> root;
    std::optional<ColliderProxyPool> pool;
    Vector3 focus;
};

TEST_F(ColliderProxyPoolTest, IdleProxiesAreParkedAndSwitchedOffFromTheStart) {
    EXPECT_EQ(pool->PooledCount(), 4);
    EXPECT_EQ(pool->CreatedCount(), 4);
    int seen = 0;
    pool->ForEachPooled([&](GameObject& object) {
        ExpectParked(object);
        ++seen;
    });
    EXPECT_EQ(seen, 4);
    RunFixedSteps();
    EXPECT_FALSE(SolidAt(0, 0)) << "nothing solid waits at the origin";
}

TEST_F(ColliderProxyPoolTest, ARecordNearTheFocusBecomesSolidAndStopsBeingSoWhenLeftBehind) {
    const auto house = Box(10, 0);
    const auto far = Box(50, 0); // exactly at the radius: outside
    Step();
    ASSERT_TRUE(house->active);
    EXPECT_FALSE(far->active);
    EXPECT_TRUE(SolidAt(10, 0));
    EXPECT_EQ(house->proxy->Layer(), 9);

    // The house is now 190 m away, well past the radius of 50, so one Update has to let it go.
    focus = {200, 0, 0};
    Step();
    EXPECT_FALSE(house->active);
    EXPECT_FALSE(house->proxy);
    EXPECT_FALSE(SolidAt(10, 0)) << "a released proxy does not stay where its prop was";
    EXPECT_EQ(pool->PooledCount(), 4);
    pool->ForEachPooled(ExpectParked);
}

TEST_F(ColliderProxyPoolTest, AtMostSixRecordsAttachInOneFrame) {
    std::vector<std::shared_ptr<ColliderProxyRecord>> records;
    for (int i = 0; i < 7; ++i) {
        records.push_back(Box(static_cast<float>(i) * 5, 0));
    }
    // The seven boxes stand at x 0 to 30, all within the radius, so the limit per update alone
    // decides. Records 0 to 5 attach and the cursor stops on 5; the next update looks at 5 again,
    // attaches 6 and wraps to 0. Three new proxies come on top of the four pooled ones.
    pool->Update();
    EXPECT_TRUE(records[5]->active);
    EXPECT_FALSE(records[6]->active) << "the seventh waits";
    EXPECT_EQ(pool->Cursor(), 5) << "the sixth is looked at again";
    pool->Update();
    EXPECT_TRUE(records[6]->active);
    EXPECT_EQ(pool->Cursor(), 0);
    EXPECT_EQ(pool->CreatedCount(), 7) << "the factory makes what the pool lacks";

    // Releases are not held to six an update: all seven go at once, four back to the pool and
    // three destroyed.
    focus = {500, 0, 0};
    pool->Update();
    EXPECT_EQ(pool->PooledCount(), 4);
    EXPECT_EQ(pool->CreatedCount(), 4) << "what the full pool cannot keep is destroyed";
}

TEST_F(ColliderProxyPoolTest, RemovingACellTakesItsContentAndKeepsOwnedRecords) {
    const auto content = Box(10, 0);
    const auto cargo = Box(14, 0, 9, "cargo.7");
    const auto neighbour = Box(10, 160); // another cell, out of reach
    Step();
    ASSERT_TRUE(content->active && cargo->active);
    // Kept apart because a release clears the record's own reference, and the parked object is
    // still to be examined.
    const Ref<GameObject> proxy = content->proxy;

    // Content and cargo share cell (0, 0). With false as the last argument the owned record
    // outlives the removal and stays ahead of the neighbour in the list.
    pool->RemoveCellRecords(0, 0, false);
    RunFixedSteps();
    ASSERT_EQ(pool->GetRecords().size(), 2u);
    EXPECT_EQ(pool->GetRecords()[0], cargo);
    EXPECT_EQ(pool->GetRecords()[1], neighbour);
    EXPECT_FALSE(content->active);
    ExpectParked(*proxy);

    pool->RemoveRecordsOf("cargo.7");
    RunFixedSteps();
    EXPECT_FALSE(SolidAt(14, 0));
    ASSERT_EQ(pool->GetRecords().size(), 1u);
}

TEST_F(ColliderProxyPoolTest, ReleaseAllTakesEveryProxyBackAndKeepsTheRecords) {
    Box(10, 0);
    Box(20, 0);
    Step();
    pool->ReleaseAll();
    RunFixedSteps();
    // Idle proxies go as well as attached ones: two were in use and two waiting, and both counts
    // drop to zero.
    EXPECT_EQ(pool->PooledCount(), 0);
    EXPECT_EQ(pool->CreatedCount(), 0);
    EXPECT_EQ(pool->GetRecords().size(), 2u);
    EXPECT_FALSE(SolidAt(10, 0));
}

TEST_F(ColliderProxyPoolTest, LayersFollowTheRecordAndTheFootprint) {
    struct Case {
        int layer;
        Vector3 size;
        int expected;
    };
    const Case cases[] = {
        {9, {4, 4, 4}, 9},       // a house keeps its layer
        {9, {0.5f, 1, 0.5f}, 4}, // (0.5 + 1) x (0.5 + 1) < 3: a small prop
        {4, {4, 4, 4}, 4},       // asked for the small-prop layer, whatever the proxy had before
    };
    for (const Case& c : cases) {
        // This record never joins the pool's list, so the test has to take and return the proxy
        // itself.
        ColliderProxyRecord record(Vector3(), Quaternion::Identity(), Vector3(), c.size);
        record.layer = c.layer;
        record.proxy = pool->Take();
        // No case expects this layer, so a proxy that kept its old one would show. The second case
        // gives 1.5 x 1.5 = 2.25, below 3, while the first gives 5 x 5 = 25 and keeps 9.
        record.proxy->SetLayer(17);
        ColliderProxyPool::ApplyRecord(record);
        EXPECT_EQ(record.proxy->Layer(), c.expected) << "layer " << c.layer << ", width " << c.size.x;
        EXPECT_TRUE(record.proxy->IsActiveSelf());
        pool->Release(record.proxy);
    }
}

/// The pool without a focus of its own, as the streamed scenery has it: it asks the fleet for the machine.
class ColliderProxyFleetTest : public test::EngineTest {
protected:
    ColliderProxyFleetTest() {
        // A company's slot, which a machine's record asks for.
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        SaveSlotManager::SelectSlot(1);
        root = &GameObject::Create("Detail");
        pool.emplace(&root->GetTransform(), Ref<Transform>(), 4, 4);
        pool->radius = 50;
        fleet = &GameObject::Create("Fleet").AddComponent<test::CurrentMachineFleet>();
        MachineServices::Get().fleet = Ref<IMachineFleet>(fleet.Get());
    }
    // The services outlive the fixture, so the reference is cleared before the base fixture is
    // torn down and no later test finds this fleet.
    ~ColliderProxyFleetTest() override { MachineServices::Get().fleet = {}; }

    test::TemporaryDirectory folder;
    Ref<GameObject> root;
    std::optional<ColliderProxyPool> pool;
    Ref<test::CurrentMachineFleet> fleet;
};

TEST_F(ColliderProxyFleetTest, TheCollidersFollowTheMachineThatDrivesOffFromWhereItWasPutDown) {
    Machine& truck = *Spawn(test::kDrivenMachineYaml).GetComponent<Machine>();
    truck.Setup(nullptr);
    TakeErrors();
    fleet->current = &truck;
    auto record = [this](float x) {
        auto made = std::make_shared<ColliderProxyRecord>(Vector3(x, 0, 0), Quaternion::Identity(), Vector3(0, 2, 0),
                                                          Vector3(4, 4, 4));
        made->layer = 9;
        pool->AddRecord(made);
        return made;
    };
    const auto yard = record(10);
    const auto house = record(400);
    pool->Update();
    EXPECT_TRUE(yard->active);
    EXPECT_FALSE(house->active);

    // The Body child moves while the truck's root stays where it was, so a pool that followed the
    // root would keep the yard. From x 395 the house at 400 is 5 m away and the yard at 10 is 385
    // m away.
    truck.GetTransform().Find("Body")->SetPosition({395, 1, 0});
    pool->Update();
    RunFixedSteps();
    EXPECT_TRUE(house->active) << "the house the machine has driven to is solid";
    EXPECT_TRUE(Physics::Raycast(Ray({400, 50, 0}, {0, -1, 0}), 100).has_value());
    EXPECT_FALSE(yard->active) << "the yard it left is not";
}

} // namespace
} // namespace sitework
