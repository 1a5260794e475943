/*
 * Lets components take their update calls from a manager, and checks when Init runs, who receives
 * the calls and what unsubscribing undoes. A crane subscribes to a channel, the manager queues the
 * change, and a later frame calls the crane's hook, which notes itself in the list of the fixture.
 * Tests run frames between a change and its check, because both the set-up of managers and queued
 * changes need them.
 */
#include "engine_api/resources/field_table.h"
#include "foundation/core/managed_behaviour.h"
#include "foundation/core/manager.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

using testing::ElementsAre;

// Two types are needed because a second manager of the same type is logged as an error.
class Yard : public Manager<Yard> {};
class Depot : public Manager<Depot> {};

class Crane : public ManagedBehaviour {
public:
    int inits = 0;
    // Stays null for cranes built by Spawn, which is why Note checks it.
    std::vector<std::string>* notes = nullptr;

    void Init() override {
        ManagedBehaviour::Init();
        ++inits;
    }

    // Takes in the fields of the base, so that initMode can be given in the text passed to Spawn.
    static void DescribeFields(FieldTable<Crane>& fields) { fields.Inherit<ManagedBehaviour>(); }

protected:
    void OnManagedUpdate() override { Note("update"); }
    void OnManagedLateUpdate() override { Note("late"); }
    void OnManagedFixedUpdate() override { Note("fixed"); }

    void Note(const char* what) {
        if (notes) {
            notes->push_back(what);
        }
    }
};
SITEWORK_COMPONENT(Crane);

/// Calls of its own override, to show that the most-derived hook is what the manager calls.
class TowerCrane : public Crane {
protected:
    void OnManagedUpdate() override { Note("tower update"); }
};

class ManagedBehaviourTest : public test::EngineTest {
protected:
    ManagedBehaviourTest() {
        yardA = &GameObject::Create("Yard A").AddComponent<Yard>();
        // Finishes the set-up of the yard; no callback is dispatched before that.
        RunFrames(2);
    }

    template <class T = Crane>
    T& MakeCrane() {
        T& crane = GameObject::Create("Crane").AddComponent<T>();
        crane.notes = &notes;
        return crane;
    }

    Ref<Yard> yardA;
    std::vector<std::string> notes;
};

TEST_F(ManagedBehaviourTest, InitRunsFromTheCallbackThatItsModeNames) {
    struct Case {
        const char* mode;
        int initsAfterWaking;
        int initsAfterStarting;
    };
    // Spawn wakes the object, so with OnAwake Init has run by the time it returns. OnStart needs a
    // frame, and None leaves Init uncalled.
    for (const Case& test : {Case{"None", 0, 0}, Case{"OnAwake", 1, 1}, Case{"OnStart", 0, 1}}) {
        GameObject& object = Spawn(fmt::format("Crane: {{initMode: {}}}", test.mode));
        const Ref<Crane> crane = object.GetComponent<Crane>();
        EXPECT_EQ(crane->inits, test.initsAfterWaking) << test.mode;
        RunFrames();
        EXPECT_EQ(crane->inits, test.initsAfterStarting) << test.mode;
    }
}

TEST_F(ManagedBehaviourTest, TheFirstSubscriptionStandsUntilUnsubscribed) {
    const Ref<Depot> yardB = &GameObject::Create("Depot").AddComponent<Depot>();
    // The new manager restarts the set-up run, which has to end before calls go out again.
    RunFrames(2);
    Crane& crane = MakeCrane();

    crane.SubscribeUpdate(nullptr);
    EXPECT_FALSE(crane.IsSubscribed(ManagedBehaviour::kUpdateSubscribed));

    // The second subscription is ignored while the first stands, so yardB gets nothing until the
    // crane lets go of yardA.
    crane.SubscribeUpdate(yardA);
    crane.SubscribeUpdate(yardB);
    RunFrames();
    EXPECT_EQ(yardA->UpdateCount(), 1u);
    EXPECT_EQ(yardB->UpdateCount(), 0u);

    crane.UnsubscribeUpdate();
    // Unsubscribing twice does no harm: the flag is already clear.
    crane.UnsubscribeUpdate();
    crane.SubscribeUpdate(yardB);
    RunFrames();
    EXPECT_EQ(yardA->UpdateCount(), 0u);
    EXPECT_EQ(yardB->UpdateCount(), 1u);
    EXPECT_EQ(crane.UpdateChannel(), Ref<IUpdateChannel>(yardB));
}

TEST_F(ManagedBehaviourTest, UnsubscribeAllTakesOnlyWhatIsSubscribed) {
    Crane& crane = MakeCrane();
    crane.SubscribeUpdate(yardA);
    crane.SubscribeLateUpdate(yardA);
    RunFrames();
    EXPECT_THAT(notes, ElementsAre("update", "late"));
    EXPECT_EQ(crane.SubscriptionFlags(), ManagedBehaviour::kConstructed | ManagedBehaviour::kUpdateSubscribed |
                                             ManagedBehaviour::kLateUpdateSubscribed);

    crane.UnsubscribeAll();
    notes.clear();
    RunFrames();
    EXPECT_TRUE(notes.empty());
    // kConstructed marks no subscription and stays set.
    EXPECT_EQ(crane.SubscriptionFlags(), ManagedBehaviour::kConstructed);
    EXPECT_EQ(yardA->UpdateCount() + yardA->LateUpdateCount() + yardA->FixedUpdateCount(), 0u);
}

TEST_F(ManagedBehaviourTest, TheManagerCallsTheMostDerivedHook) {
    TowerCrane& crane = MakeCrane<TowerCrane>();
    crane.SubscribeUpdate(yardA);
    crane.SubscribeFixedUpdate(yardA);
    RunFixedSteps();
    EXPECT_THAT(notes, testing::Contains("tower update"));
    EXPECT_THAT(notes, testing::Contains("fixed"));
    // Contains compares whole strings, so "tower update" does not match "update". This shows that
    // the hook of the base did not run as well.
    EXPECT_THAT(notes, testing::Not(testing::Contains("update")));
}

TEST_F(ManagedBehaviourTest, AComponentWhoseManagerIsGoneMaySubscribeToItsSuccessor) {
    Crane& crane = MakeCrane();
    crane.SubscribeUpdate(yardA);
    Destroy(yardA->GetGameObject());
    RunFrames();

    // The manager is gone, yet the flag must still be cleared. Left set, it would make the next
    // SubscribeUpdate count as a repeat and be ignored.
    crane.UnsubscribeUpdate();
    EXPECT_FALSE(crane.IsSubscribed(ManagedBehaviour::kUpdateSubscribed));
    const Ref<Depot> successor = &GameObject::Create("Depot").AddComponent<Depot>();
    crane.SubscribeUpdate(successor);
    RunFrames(3);
    EXPECT_THAT(notes, testing::Contains("update"));
}

} // namespace
} // namespace sitework
