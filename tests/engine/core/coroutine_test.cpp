/*
 * Runs coroutines on a host Behaviour and checks in which frame, and in which order, they go on.
 * The fixture's routines write through Note, which stamps the frame count into the text, so a list
 * such as first@1, after@1 fixes order and frame together. Tests start routines before the first
 * frame or between frames, advance with RunFrames and compare the notes; TakeNotes empties the
 * list where a test has several stages.
 */
#include "engine_api/objects/behaviour.h"
#include "engine_api/time/time.h"
#include "support/allocation_counter.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class CoroutineTest : public test::EngineTest {
protected:
    static Behaviour& MakeHost() { return GameObject::Create("Host").AddComponent<Behaviour>(); }

    void Note(const std::string& what) { notes.push_back(fmt::format("{}@{}", what, Time::FrameCount())); }
    std::vector<std::string> TakeNotes() { return std::exchange(notes, {}); }

    Routine NoteAfter(Wait wait, std::string what) {
        co_await wait;
        Note(what);
    }

    Routine NoteAround(Routine inner) {
        Note("before");
        co_await inner;
        Note("after");
    }

    // Counts once at the start and once a frame after it. The pointer lives in the coroutine's
    // frame, so its use count shows whether that frame has been released.
    static Routine Forever(std::shared_ptr<int> steps) {
        for (;; co_await NextFrame()) {
            ++*steps;
        }
    }

    static Routine Nothing() { co_return; }

    Routine NoteEachFrame(std::string what) {
        for (;;) {
            co_await NextFrame();
            Note(what);
        }
    }

    Routine NoteEachWaking() {
        for (;;) {
            co_await UntilWoken();
            Note("woken");
        }
    }

    Routine WakeIn(int frame, Coroutine sleeper) {
        while (Time::FrameCount() < frame) {
            co_await NextFrame();
        }
        Note("wake");
        sleeper.Wake();
    }

    static Routine FailNextFrame() {
        co_await NextFrame();
        throw std::runtime_error("snapped");
    }

    Routine Catch(Routine inner) {
        try {
            co_await inner;
        } catch (const std::runtime_error&) {
            Note("caught");
        }
    }

    // Destroys the object it runs on and must still run up to its next co_await; the note after
    // that must not come.
    Routine DestroyOwnHost(Ref<Behaviour> own) {
        DestroyImmediate(own->GetGameObject());
        Note("runs on");
        co_await NextFrame();
        Note("too far");
    }

    // Nothing ends without waiting, so all the rounds run in one go. If each await left something
    // on the native stack, a million of them would overflow it.
    static Routine AwaitManyTimes() {
        for (int i = 0; i < 1'000'000; ++i) {
            co_await Nothing();
        }
    }

    std::vector<std::string> notes;
    Behaviour& host = MakeHost();
};

TEST_F(CoroutineTest, WaitsEndInThePhasesOfTheFrameAndInTheOrderOfStarting) {
    host.StartCoroutine(NoteAfter(Seconds(0.1f), "seconds"));
    host.StartCoroutine(NoteAfter(EndOfFrame(), "end"));
    host.StartCoroutine(NoteAround(NoteAfter(NextFrame(), "first")));
    host.StartCoroutine(NoteAfter(NextFrame(), "second"));
    host.StartCoroutine(NoteAfter(NextFixedUpdate(), "fixed"));
    RunFrames(5);
    EXPECT_THAT(notes, ElementsAre("before@0", "fixed@1", "first@1", "after@1", "second@1", "end@1", "seconds@3"));
}

TEST_F(CoroutineTest, OneThatSleepsGoesOnOnlyInAFrameAfterItIsWokenAndInItsOwnPlace) {
    host.StartCoroutine(NoteEachFrame("a"));
    const Coroutine sleeper = host.StartCoroutine(NoteEachWaking());
    host.StartCoroutine(NoteEachFrame("b"));
    host.StartCoroutine(WakeIn(2, sleeper)); // after the sleeper's place in that frame
    const Coroutine waiting = host.StartCoroutine(NoteAfter(Seconds(1), "a second"));
    RunFrames(3);
    EXPECT_THAT(TakeNotes(), ElementsAre("a@1", "b@1", "a@2", "b@2", "wake@2", "a@3", "woken@3", "b@3"));

    // Woken twice it goes on once; a routine that waits for something else is not hurried.
    sleeper.Wake();
    sleeper.Wake();
    waiting.Wake();
    RunFrames(2);
    EXPECT_THAT(TakeNotes(), ElementsAre("a@4", "woken@4", "b@4", "a@5", "b@5"));

    // Stopped, it is not woken; the other goes on when its second has passed.
    sleeper.Stop();
    sleeper.Wake();
    RunFrames(30);
    EXPECT_FALSE(sleeper.IsRunning());
    const std::vector<std::string> later = TakeNotes();
    EXPECT_THAT(later, testing::Not(testing::Contains(HasSubstr("woken"))));
    EXPECT_THAT(later, testing::Contains(HasSubstr("a second")));
}

TEST_F(CoroutineTest, OnlyScaledWaitsStopAtTimeScaleZero) {
    Time::SetTimeScale(0);
    host.StartCoroutine(NoteAfter(Seconds(0.1f), "scaled"));
    host.StartCoroutine(NoteAfter(RealSeconds(0.1f), "real"));
    host.StartCoroutine(NoteAfter(NextFrame(), "frame"));
    host.StartCoroutine(NoteAfter(EndOfFrame(), "end"));
    RunFrames(10);
    // Ten frames passed at scale zero, so the scaled wait begins to count in frame 11 and ends at
    // 13, in its third frame, just as the real one ended at 3.
    Time::SetTimeScale(1);
    RunFrames(10);
    EXPECT_THAT(notes, ElementsAre("frame@1", "end@1", "real@3", "scaled@13"));
}

TEST_F(CoroutineTest, ARoutineOutlivesDisablingButNotSwitchingOffAndThenReleasesItsLocals) {
    const auto steps = std::make_shared<int>();
    const Coroutine coroutine = host.StartCoroutine(NoteAround(Forever(steps)));
    host.SetEnabled(false);
    RunFrames(2);
    host.GetGameObject().SetActive(false);
    // Refused on an inactive object: the handle is not running and a warning is logged. The
    // refused routine must also drop its copy of steps, or the use count below would not be 1.
    EXPECT_FALSE(host.StartCoroutine(Forever(steps)).IsRunning());
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("inactive")));
    host.GetGameObject().SetActive(true);
    RunFrames(2);

    // One step at the start and two in the frames while the component was disabled; none after the
    // object was switched off, though it is active again.
    EXPECT_EQ(*steps, 3);
    EXPECT_FALSE(coroutine.IsRunning());
    EXPECT_EQ(steps.use_count(), 1);
}

TEST_F(CoroutineTest, AParentGoesOnHoweverItsChildEnds) {
    const auto awaitChild = [&](Coroutine child) {
        // Turns the handle into the Wait that co_await on it would use, so NoteAfter can wait for
        // a coroutine as it does for a time.
        host.StartCoroutine(NoteAfter(child.operator co_await(), "parent"));
    };
    Behaviour& other = MakeHost();

    awaitChild(other.StartCoroutine(Nothing()));
    EXPECT_THAT(TakeNotes(), ElementsAre("parent@0"));

    awaitChild(other.StartCoroutine(NoteAfter(EndOfFrame(), "child")));
    RunFrames();
    EXPECT_THAT(TakeNotes(), ElementsAre("child@1", "parent@1"));

    awaitChild(other.StartCoroutine(FailNextFrame()));
    RunFrames();
    EXPECT_THAT(TakeNotes(), ElementsAre("parent@2"));
    // A started child's error goes to the log and its parent goes on, whereas an awaited Routine
    // throws into the one that awaits it, as Catch shows.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("snapped")));

    awaitChild(other.StartCoroutine(NoteAfter(Seconds(100), "child")));
    Destroy(other.GetGameObject());
    RunFrames(2);
    // Frames 1 and 2 are spent above. Destroy takes effect at the end of frame 3, so the parent
    // goes on in frame 4.
    EXPECT_THAT(TakeNotes(), ElementsAre("parent@4"));
}

TEST_F(CoroutineTest, AnAwaitedRoutineIsLikeACall) {
    host.StartCoroutine(Catch(FailNextFrame()));
    EXPECT_FALSE(host.StartCoroutine(AwaitManyTimes()).IsRunning());
    RunFrames();
    EXPECT_THAT(notes, ElementsAre("caught@1"));
}

TEST_F(CoroutineTest, OneThatDestroysItsHostRunsToItsNextWait) {
    host.StartCoroutine(DestroyOwnHost(host));
    RunFrames(2);
    EXPECT_THAT(notes, ElementsAre("runs on@0"));
}

TEST_F(CoroutineTest, AnOldHandleDoesNotStopTheRoutineThatTookItsPlace) {
    const Coroutine old = host.StartCoroutine(Nothing());
    const Coroutine young = host.StartCoroutine(NoteAfter(NextFrame(), "young"));
    old.Stop();
    EXPECT_TRUE(young.IsRunning());
    young.Stop();
    RunFrames();
    EXPECT_THAT(notes, IsEmpty());
}

TEST_F(CoroutineTest, ResumingAllocatesNothing) {
    host.StartCoroutine(NoteAround(Forever(std::make_shared<int>())));
    // Two frames first, so that what is allocated at the start and on first use is not counted.
    RunFrames(2);
    const test::AllocationCounter allocations;
    RunFrames(10);
    EXPECT_EQ(allocations.Count(), 0u);
}

} // namespace
} // namespace sitework
