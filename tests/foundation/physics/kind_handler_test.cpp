/*
 * Checks the relays that pass physics messages from an object to an owner, for collisions and
 * triggers alike. An owner states its wanted messages as a bit mask; SetKindHandlerActive then
 * attaches or detaches a KindHandler on its event source and stores the link in the owner. The
 * tests send messages straight to the listeners found on the object and read what the owner noted.
 */
#include "foundation/physics/kind_handler.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace sitework {
namespace {

using testing::ElementsAre;

/// An owner of either family that notes what it is handed.
template <class Family>
class Listener : public Component, public IKindOwner<Family> {
public:
    using Argument = typename Family::Argument;

    // A mask of the wanted messages. It has to be set before the relay is switched on, as the
    // relay is chosen by it.
    int kind = kPhysicsEnter | kPhysicsExit;
    Ref<KindHandler<Family>> handler;
    std::vector<std::string> heard;

    int GetKind() const override { return kind; }
    Ref<KindHandler<Family>> GetKindHandler() const override { return handler; }
    void SetKindHandler(Ref<KindHandler<Family>> value) override { handler = value; }
    // The relay is added to this object, which here is the owner's own.
    GameObject& GetEventSource() override { return GetGameObject(); }

    void HandleEnter(Argument) override { heard.push_back("enter"); }
    void HandleStay(Argument) override {
        if ((kind & kPhysicsStay) == 0) {
            // A Stay reaching an owner that didn't ask for it fails the test at once, rather than
            // leaving just an odd entry in the list.
            throw std::logic_error("not wanted");
        }
        heard.push_back("stay");
    }
    void HandleExit(Argument) override { heard.push_back("exit"); }
};

using CollisionListener = Listener<CollisionFamily>;
using TriggerListener = Listener<TriggerFamily>;

class KindHandlerTest : public test::EngineTest {
protected:
    /// Sends all three collision messages to whatever on the object listens.
    static void SendCollisions(GameObject& object) {
        const Collision collision;
        // Looked up by interface, so the helper works whichever relay class was chosen for the
        // kind.
        for (const Ref<ICollisionListener>& listener : object.GetComponents<ICollisionListener>()) {
            listener->OnCollisionEnter(collision);
            listener->OnCollisionStay(collision);
            listener->OnCollisionExit(collision);
        }
    }

    GameObject& object = GameObject::Create("Truck");
};

TEST_F(KindHandlerTest, AnOwnerHearsOnlyTheMessagesOfItsKind) {
    struct Case {
        int kind;
        std::vector<std::string> heard;
    };
    for (const Case& test :
         {Case{kPhysicsEnter | kPhysicsExit, {"enter", "exit"}}, Case{kPhysicsEnter | kPhysicsStay, {"enter", "stay"}},
          Case{kPhysicsStay, {"stay"}}, Case{kPhysicsEnter | kPhysicsStay | kPhysicsExit, {"enter", "stay", "exit"}}}) {
        // A new object for each case, so no relay of an earlier kind is there to hear the
        // messages.
        GameObject& truck = GameObject::Create("Truck");
        CollisionListener& owner = truck.AddComponent<CollisionListener>();
        owner.kind = test.kind;
        owner.SetKindHandlerActive(true);
        SendCollisions(truck);
        EXPECT_EQ(owner.heard, test.heard) << test.kind;
    }
}

TEST_F(KindHandlerTest, SwitchingOnTwiceAddsOneRelayAndOffRemovesIt) {
    CollisionListener& owner = object.AddComponent<CollisionListener>();
    // Switching off with nothing attached has to be harmless; the owner's handler is still empty
    // here.
    owner.SetKindHandlerActive(false);
    owner.SetKindHandlerActive(true);
    owner.SetKindHandlerActive(true);
    EXPECT_EQ(object.GetComponents<CollisionKindHandler>().size(), 1u);
    // The link runs both ways: the owner holds the relay, and the relay holds the owner it hands
    // messages to.
    EXPECT_EQ(owner.handler->owner, Ref<ICollisionKindOwner>(&owner));

    owner.SetKindHandlerActive(false);
    EXPECT_FALSE(owner.handler);
    // The owner lets go of the relay at once, but the component leaves the object only when the
    // frame has run.
    RunFrames();
    EXPECT_TRUE(object.GetComponents<CollisionKindHandler>().empty());
    owner.SetKindHandlerActive(true);
    EXPECT_EQ(object.GetComponents<CollisionKindHandler>().size(), 1u);
}

TEST_F(KindHandlerTest, OwnersOfOneKindShareARelayButStayExitTriggersGetTheirOwn) {
    CollisionListener& first = object.AddComponent<CollisionListener>();
    CollisionListener& second = object.AddComponent<CollisionListener>();
    first.SetKindHandlerActive(true);
    second.SetKindHandlerActive(true);
    // Both owners want Enter and Exit on the same object, so the second finds the relay of the
    // first and takes it over.
    EXPECT_EQ(first.handler, second.handler);
    SendCollisions(object);
    EXPECT_TRUE(first.heard.empty()); // the shared relay hands on to the last owner linked
    EXPECT_THAT(second.heard, ElementsAre("enter", "exit"));

    TriggerListener& a = object.AddComponent<TriggerListener>();
    TriggerListener& b = object.AddComponent<TriggerListener>();
    a.kind = b.kind = kPhysicsStay | kPhysicsExit;
    a.SetKindHandlerActive(true);
    b.SetKindHandlerActive(true);
    // Equal kinds on one object again, yet two relays: with one shared relay only the owner linked
    // last would hear anything.
    EXPECT_NE(a.handler, b.handler);
}

TEST_F(KindHandlerTest, AKindWithoutARelayKeepsWhatTheOwnerHolds) {
    TriggerListener& owner = object.AddComponent<TriggerListener>();
    owner.kind = kPhysicsEnter; // triggers have no relay for Enter alone
    // The owner held no relay before, so an empty one is what it keeps; nothing is added to the
    // object either.
    EXPECT_FALSE(KindHandlerFactory::Attach(owner));
    EXPECT_TRUE(object.GetComponents<TriggerKindHandler>().empty());
}

} // namespace
} // namespace sitework
