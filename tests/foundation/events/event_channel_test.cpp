/*
 * Tests how EventChannel orders, holds, calls and drops its handlers. Each Listener writes its
 * name into the fixture's shared notes when it is called, so a test can compare the calls and
 * their order as one list. An optional onEvent then runs inside the raise, where a test can change
 * the channel, throw or capture the arguments. Problems during a raise do not reach the caller but
 * are logged, and TakeErrors collects them.
 */
#include "foundation/events/event_channel.h"
#include "foundation/events/event_channel_registry.h"
#include "support/allocation_counter.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace sitework {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

struct TestArgs : GameEventArgs {
    int value = 0;
    std::string label;

    TestArgs() = default;
    explicit TestArgs(int value) : value(value) {}
    // RaiseWithValues fills these members in this order, so it needs an int first and a
    // std::string second.
    static constexpr std::tuple kParameters{&TestArgs::value, &TestArgs::label};
};

/// Handlers by object and method, so that one built again is the same handler.
struct Listener : Trackable {
    std::string name;
    std::vector<std::string>* notes = nullptr;
    std::function<void(const TestArgs&)> onEvent;

    Listener(std::string name, std::vector<std::string>& notes) : name(std::move(name)), notes(&notes) {}
    void Hear(const TestArgs& args) {
        // The note comes before onEvent, so a handler that throws is still on record as called.
        notes->push_back(name);
        if (onEvent) {
            onEvent(args);
        }
    }
    void Other(const TestArgs&) { notes->push_back(name + " other"); }
    EventChannel<TestArgs>::Handler Handler() { return {this, &Listener::Hear}; }
};

class EventChannelTest : public test::EngineTest {
protected:
    // The unique_ptr keeps a Listener at one address while the vector grows, so references and
    // handlers stay valid. It also lets a test destroy a single listener by resetting its slot.
    Listener& Make(std::string name) { return *listeners.emplace_back(std::make_unique<Listener>(name, notes)); }

    EventChannel<TestArgs> channel{"Test"};
    std::vector<std::string> notes;
    // Declared last and so destroyed first: the channel and the notes outlive the listeners.
    std::vector<std::unique_ptr<Listener>> listeners;
};

TEST_F(EventChannelTest, HandlersRunByPriorityThenInOrderOfSubscribing) {
    Listener &zero = Make("0"), &firstFive = Make("first 5"), &secondFive = Make("second 5"), &ten = Make("10");
    // Added from lowest to highest, so subscribing order alone would give a different result; the
    // two fives show that equal priorities keep that order.
    channel.Add(zero.Handler(), 0);
    channel.Add(firstFive.Handler(), 5);
    channel.Add(secondFive.Handler(), 5);
    channel.Add(ten.Handler(), 10);
    channel.Raise(nullptr, TestArgs(1));
    EXPECT_THAT(notes, ElementsAre("10", "first 5", "second 5", "0"));
}

TEST_F(EventChannelTest, AHandlerIsHeldOnceAndIsKnownByObjectAndMethod) {
    Listener& listener = Make("L");
    EventChannel<TestArgs>& same = (channel += listener.Handler());
    EXPECT_EQ(&same, &channel);
    // This handler is built afresh but compares equal to the first, so it is not added again.
    // Other on the same object is a different handler, which makes two.
    channel += listener.Handler();
    channel.Add({&listener, &Listener::Other}, 3);
    EXPECT_EQ(channel.Count(), 2u);
    channel.Raise(nullptr, TestArgs(1));
    EXPECT_THAT(notes, ElementsAre("L other", "L"));

    channel -= listener.Handler();
    // Removing a handler that is no longer there must do nothing.
    channel -= listener.Handler();
    channel.Remove({&listener, &Listener::Other});
    EXPECT_FALSE(channel.Contains(listener.Handler()));
    notes.clear();
    channel.Raise(nullptr, TestArgs(1));
    EXPECT_THAT(notes, IsEmpty());
    channel += listener.Handler();
    EXPECT_TRUE(channel.Contains(listener.Handler()));
}

TEST_F(EventChannelTest, ARaiseGoesOnOverTheHandlersThatItBeganWith) {
    Listener &quitter = Make("Quitter"), &victim = Make("Victim"), &joiner = Make("Joiner");
    // The first handler changes the channel in the middle of a raise. Victim is still called
    // although it has just been removed, and Joiner has to wait for the next raise, when it is the
    // only one left.
    quitter.onEvent = [&](const TestArgs&) {
        channel -= quitter.Handler();
        channel -= victim.Handler();
        channel += joiner.Handler();
    };
    channel += quitter.Handler();
    channel += victim.Handler();
    channel.Raise(nullptr, TestArgs(1));
    EXPECT_THAT(notes, ElementsAre("Quitter", "Victim"));
    notes.clear();
    channel.Raise(nullptr, TestArgs(2));
    EXPECT_THAT(notes, ElementsAre("Joiner"));
}

TEST_F(EventChannelTest, HandlersOfDestroyedObjectsArePassedOver) {
    Listener& kept = Make("Kept");
    channel += Make("Gone").Handler();
    channel += kept.Handler();
    // Gone was made last although it subscribed first, so back() is its slot. Its handler now
    // stands dead in front of Kept.
    listeners.back().reset();
    channel.Raise(nullptr, TestArgs(1));
    EXPECT_THAT(notes, ElementsAre("Kept"));
    EXPECT_EQ(channel.Count(), 1u);
}

TEST_F(EventChannelTest, EveryHandlerSeesTheSenderAndAFailureStopsOnlyItself) {
    Listener &failing = Make("Failing"), &after = Make("After");
    // The exception must not leave Raise, or After would never be called and the test itself would
    // fail.
    failing.onEvent = [](const TestArgs&) { throw std::runtime_error("jammed"); };
    Ref<Trackable> seen;
    after.onEvent = [&](const TestArgs& args) { seen = args.sender; };
    channel += failing.Handler();
    channel += after.Handler();
    GameObject& sender = GameObject::Create("Raiser");
    // TestArgs(1) carries no sender; the one that After sees was put there by Raise.
    channel.Raise(&sender, TestArgs(1));
    EXPECT_THAT(notes, ElementsAre("Failing", "After"));
    EXPECT_EQ(seen, Ref<Trackable>(&sender));
    EXPECT_THAT(TakeErrors(), ElementsAre(AllOf(HasSubstr("Test"), HasSubstr("jammed"), HasSubstr("Raiser"))));
}

TEST_F(EventChannelTest, RaisingWithValuesChecksTheirNumberAndTypes) {
    Listener& listener = Make("L");
    std::vector<TestArgs> heard;
    listener.onEvent = [&](const TestArgs& args) { heard.push_back(args); };
    channel += listener.Handler();

    // A std::any keeps the exact type it was given, so the text must be a std::string; a bare
    // literal would be held as a const char*. For the same reason 7.0f below is refused for the
    // int member.
    const std::vector<std::any> good = {7, std::string("seven")};
    channel.RaiseWithValues(nullptr, good);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].value, 7);
    EXPECT_EQ(heard[0].label, "seven");

    const std::vector<std::any> tooFew = {7};
    const std::vector<std::any> wrongType = {7.0f, std::string("seven")};
    channel.RaiseWithValues(nullptr, tooFew);
    channel.RaiseWithValues(nullptr, wrongType);
    // Neither faulty call reached the listener, and each logged one error. Positions in the
    // message count from 0.
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("takes the values"), HasSubstr("position 0")));
}

TEST_F(EventChannelTest, AnEngineRestartDropsEveryHandler) {
    Listener& listener = Make("L");
    channel += listener.Handler();
    // A registry channel is shared by the whole program, so a handler left on it could reach into
    // later tests. The restart has to clear it just like the fixture's own channel.
    EventChannelRegistry::LevelChanged += {&listener, [&](const LevelChangedArgs&) { notes.push_back("level"); }};
    RestartEngine();
    channel.Raise(nullptr, TestArgs(1));
    EventChannelRegistry::LevelChanged.Raise(nullptr, LevelChangedArgs(2));
    EXPECT_THAT(notes, IsEmpty());
    // The restart removes the handlers but leaves the channel fit for new ones.
    channel += listener.Handler();
    channel.Raise(nullptr, TestArgs(1));
    EXPECT_THAT(notes, ElementsAre("L"));
}

TEST_F(EventChannelTest, RaisingToAThousandHandlersAllocatesNothing) {
    for (int i = 0; i < 1000; ++i) {
        channel += Make(std::to_string(i)).Handler();
    }
    // Room is set aside before counting starts, so that push_back does not allocate during the
    // raise. The names have at most three characters, which common standard libraries store inside
    // the string itself.
    notes.reserve(2000);
    const test::AllocationCounter allocations;
    channel.Raise(nullptr, TestArgs(1));
    EventChannelRegistry::LevelChanged.Raise(nullptr, LevelChangedArgs(2));
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(notes.size(), 1000u);
}

} // namespace
} // namespace sitework
