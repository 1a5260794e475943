/*
 * Drives managers through set-up, dispatch and clean-up, and compares the order of events in a
 * shared journal. Managers that wake join a run that sets them up one by one in order of priority,
 * and callbacks are dispatched only once that run is over. Subscriptions and removals are queued
 * and take effect at a following dispatch, so tests run frames before they look. Sites and workers
 * write to the same journal, which has to be emptied before the part under test.
 */
#include "engine_api/system/engine_static.h"
#include "engine_api/time/time.h"
#include "foundation/core/manager.h"
#include "support/allocation_counter.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace sitework {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

EngineStatic<std::vector<std::string>> journal;

// Hands over the notes and leaves an empty vector behind. The reserved memory goes with them,
// which matters to the allocation test.
std::vector<std::string> TakeJournal() {
    return std::exchange(*journal, {});
}

/// Managers of distinct types that note their hooks; a set-up takes `setUpFrames` frames.
template <int N>
class Site : public Manager<Site<N>> {
public:
    // Read while OnInitialize runs, so tests set it after MakeSite but before the first frame.
    int setUpFrames = 1;

    Routine OnInitialize() override {
        Note("begins");
        for (int i = 0; i < setUpFrames; ++i) {
            co_await NextFrame();
        }
        Note("ends");
    }
    Routine OnPrepare() override {
        Note("prepares");
        co_return;
    }
    Routine Deactivate() override {
        Note("deactivates");
        co_return;
    }

private:
    // The base class depends on N, so Name is found only through this.
    void Note(const char* what) { journal->push_back(fmt::format("{} {}", this->Name(), what)); }
};

/// Callbacks by object and method, so that one built again is the same callback.
struct Worker : Trackable {
    std::string name;
    // Left empty by most tests; calling it then does nothing.
    Action onWork;

    explicit Worker(std::string name) : name(std::move(name)) {}
    void Work() {
        journal->push_back(name);
        onWork();
    }
    void Late() { journal->push_back(name + " late"); }
    // Builds a new Action at each call. Removal works because two Actions with the same object and
    // method compare equal.
    Action WorkCallback() { return {this, &Worker::Work}; }
};

class ManagerTest : public test::EngineTest {
protected:
    template <int N>
    Site<N>& MakeSite(std::string name, int priority = 0) {
        // AddComponent on an inactive object does not wake the component. SetActive(true) does,
        // and by then the priority by which the run sorts is in place.
        GameObject& object = GameObject::Create(std::move(name));
        object.SetActive(false); // so that the priority is set before it wakes, as content would set it
        Site<N>& site = object.AddComponent<Site<N>>();
        site.priority = priority;
        object.SetActive(true);
        return site;
    }

    /// One manager, set up, and nothing in the journal.
    Site<0>& ReadySite() {
        Site<0>& site = MakeSite<0>("Yard");
        // Enough for a set-up that waits one frame; the expectation below stops a test from
        // starting on a manager that is not ready.
        RunFrames(3);
        EXPECT_TRUE(ManagerBase::AllInitialized());
        TakeJournal();
        return site;
    }
};

TEST_F(ManagerTest, CallbacksRunFromTheLastSubscribedToTheFirst) {
    Site<0>& site = ReadySite();
    Worker a("A"), b("B"), c("C");
    // Subscribed as A, B, C and called as C, B, A in each of the two frames.
    for (Worker* worker : {&a, &b, &c}) {
        site.AddUpdate(worker->WorkCallback());
    }
    RunFrames(2);
    EXPECT_THAT(TakeJournal(), ElementsAre("C", "B", "A", "C", "B", "A"));
}

TEST_F(ManagerTest, QueuedChangesHoldACallbackOnce) {
    Site<0>& site = ReadySite();
    Worker worker("W");
    struct Case {
        const char* name;
        bool activeBefore;
        // A callback is either in the list or not; adds are not counted. Two adds and one remove
        // therefore leave it out, and two removes and one add leave it in.
        std::vector<bool> adds; // true adds, false removes, all within one frame
        std::size_t activeAfter;
    };
    const std::vector<Case> cases = {
        {"two adds, then one remove", false, {true, true, false}, 0},
        {"two adds", false, {true, true}, 1},
        {"adding an active one", true, {true}, 1},
        {"adding and removing", false, {true, false}, 0},
        {"removing and adding an active one", true, {false, true}, 1},
        {"removing an active one twice, adding once", true, {false, false, true}, 1},
    };
    for (const Case& test : cases) {
        // Keeps the callback of one case from counting as active in the next.
        site.ClearCallbacks();
        if (test.activeBefore) {
            site.AddUpdate(worker.WorkCallback());
            // Moves the callback from the queue into the active list, which is the state the case
            // asks for.
            RunFrames();
        }
        for (const bool add : test.adds) {
            add ? site.AddUpdate(worker.WorkCallback()) : site.RemoveUpdate(worker.WorkCallback());
        }
        // Drops what the frame above noted, so that the journal size counts the calls of one frame
        // only.
        TakeJournal();
        RunFrames();
        EXPECT_EQ(site.UpdateCount(), test.activeAfter) << test.name;
        // The count shows the list and the journal shows the calls; a callback held twice would
        // raise both.
        EXPECT_EQ(journal->size(), test.activeAfter) << test.name;
    }
}

TEST_F(ManagerTest, ChangesDuringADispatchWaitForTheNextOne) {
    Site<0>& site = ReadySite();
    Worker quitter("Quitter"), victim("Victim"), remover("Remover"), late("Late");
    // Removing the callback that is running must not disturb the walk over the list.
    quitter.onWork = [&] { site.RemoveUpdate(quitter.WorkCallback()); };
    remover.onWork = [&] {
        site.RemoveUpdate(victim.WorkCallback());
        // Late updates are dispatched after updates, so this one, queued during the update,
        // already runs in the same frame.
        site.AddLateUpdate({&late, &Worker::Late});
    };
    site.AddUpdate(quitter.WorkCallback());
    site.AddUpdate(victim.WorkCallback());
    site.AddUpdate(remover.WorkCallback());
    RunFrames();
    // The victim had not been reached when it was removed; the late callback was added during the frame's dispatch.
    EXPECT_THAT(TakeJournal(), ElementsAre("Remover", "Victim", "Quitter", "Late late"));
    RunFrames();
    EXPECT_THAT(TakeJournal(), ElementsAre("Remover", "Late late"));
}

TEST_F(ManagerTest, CallbacksOfDestroyedObjectsAreSkippedAndDropped) {
    Site<0>& site = ReadySite();
    Worker kept("Kept");
    // Held by pointer so that it can be destroyed while its callback is still subscribed.
    auto gone = std::make_unique<Worker>("Gone");
    site.AddUpdate(kept.WorkCallback());
    site.AddUpdate(gone->WorkCallback());
    RunFrames();
    TakeJournal();

    gone.reset();
    // Worker is Trackable, which lets the dispatch see that the object is gone and pass over its
    // entry.
    RunFrames();
    EXPECT_THAT(TakeJournal(), ElementsAre("Kept"));
    site.AddUpdate(kept.WorkCallback()); // any change lets the next dispatch tidy up
    site.RemoveUpdate(kept.WorkCallback());
    site.AddUpdate(kept.WorkCallback());
    RunFrames();
    // With the dead entry still in the list this would be 2.
    EXPECT_EQ(site.UpdateCount(), 1u);
}

TEST_F(ManagerTest, AFailingCallbackIsLoggedAndTheOthersStillRun) {
    Site<0>& site = ReadySite();
    Worker first("First"), failing("Failing");
    failing.onWork = [] { throw std::runtime_error("jammed"); };
    site.AddUpdate(first.WorkCallback());
    // Subscribed last and so called first, which makes the exception come before the other
    // callback.
    site.AddUpdate(failing.WorkCallback());
    RunFrames();
    EXPECT_THAT(TakeJournal(), ElementsAre("Failing", "First"));
    // Takes the expected error out of the log.
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("jammed")));
}

TEST_F(ManagerTest, ManagersSetUpOneAfterAnotherByPriorityBeforeAnythingIsDispatched) {
    // Created in the order 5, -1, 2, so the sorted result cannot come from the order of creation.
    Site<1>& late = MakeSite<1>("Five", 5);
    MakeSite<2>("Minus one", -1);
    MakeSite<3>("Two", 2).setUpFrames = 2;
    Worker early("Early");
    // Subscribing before the set-up is allowed; the callback waits until the run has ended.
    late.AddUpdate(early.WorkCallback());
    bool announced = false;
    ManagerBase::OnAllInitialized().Add({&early, [&] { announced = true; }});

    // The set-ups wait 1 + 2 + 1 = 4 frames between them, so four frames do not finish the run and
    // eight do.
    RunFrames(4);
    EXPECT_FALSE(ManagerBase::AllInitialized());
    RunFrames(4);
    EXPECT_TRUE(announced);
    const std::vector<std::string> notes = TakeJournal();
    // The first six notes belong to the set-ups alone. An "Early" among them would mean a dispatch
    // before the run was over.
    EXPECT_THAT(
        std::vector(notes.begin(), notes.begin() + 6),
        ElementsAre("Minus one begins", "Minus one ends", "Two begins", "Two ends", "Five begins", "Five ends"));
    EXPECT_THAT(ManagerBase::Managers(),
                ElementsAre(Ref<ManagerBase>(GameObject::Find("Minus one")->GetComponent<Site<2>>()),
                            Ref<ManagerBase>(GameObject::Find("Two")->GetComponent<Site<3>>()),
                            Ref<ManagerBase>(&late)));
    EXPECT_TRUE(Site<1>::IsTypeInitialized() && late.IsInitialized());
    // The callback subscribed during the set-up runs from the first frame after it.
    ASSERT_GT(notes.size(), 6u);
    EXPECT_THAT(std::vector(notes.begin() + 6, notes.end()), testing::Each(testing::StrEq("Early")));
}

Routine NoteWhenAllAreSetUp(int* frame) {
    // The frame is noted only after the wait, so it tells when the routine went on.
    co_await ManagerBase::WaitForAllInitialized();
    *frame = Time::FrameCount();
}

TEST_F(ManagerTest, AWaitForTheSetUpGoesOnInTheFrameInWhichTheLastManagerFinishes) {
    Site<1>& first = MakeSite<1>("First", 1);
    MakeSite<2>("Second", 2).setUpFrames = 3;
    int announced = -1;
    int woken = -1;
    Worker listener("Listener");
    ManagerBase::OnAllInitialized().Add({&listener, [&] { announced = Time::FrameCount(); }});
    // Waiting from before the run starts, on an object whose routines go before the run's.
    first.StartCoroutine(NoteWhenAllAreSetUp(&woken));
    RunFrames(8);
    // Both numbers start at -1, so without this check the comparison below would pass if nothing
    // had happened.
    ASSERT_NE(announced, -1);
    EXPECT_EQ(woken, announced);

    int later = -1;
    first.StartCoroutine(NoteWhenAllAreSetUp(&later));
    // StartCoroutine runs the routine at once up to its first real wait. The frame is therefore
    // noted although no frame was run in between.
    EXPECT_EQ(later, Time::FrameCount()) << "set up already: no wait";
}

TEST_F(ManagerTest, WithNoManagerStartingNothingIsDispatched) {
    GameObject& object = GameObject::Create("Asleep");
    // The component is added but does not wake, so no run starts and the subscription stays
    // queued.
    object.SetActive(false);
    Site<0>& site = object.AddComponent<Site<0>>();
    Worker worker("W");
    site.AddUpdate(worker.WorkCallback());
    RunFrames(3);
    EXPECT_FALSE(ManagerBase::AllInitialized());
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(ManagerTest, AManagerThatWakesLaterRestartsTheRunAndOnlyItSetsUp) {
    ReadySite();
    Site<1>& second = MakeSite<1>("Later");
    // Waking a new manager withdraws the finished state at once, before any frame.
    EXPECT_FALSE(ManagerBase::AllInitialized());
    RunFrames(4);
    EXPECT_TRUE(ManagerBase::AllInitialized());
    // No note from "Yard": a manager that is set up already is not set up again by the new run.
    EXPECT_THAT(TakeJournal(), ElementsAre("Later begins", "Later ends"));
    EXPECT_EQ(ManagerBase::Managers().size(), 2u);
    EXPECT_TRUE(second.IsInitialized());
}

TEST_F(ManagerTest, ASecondManagerOfATypeIsAnErrorAndTakesOver) {
    Site<0>& first = ReadySite();
    EXPECT_EQ(Site<0>::Instance(), Ref<Site<0>>(&first));
    Site<0>& second = MakeSite<0>("Second yard");
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("second manager")));
    // The newer manager becomes the instance, although the older one still exists.
    EXPECT_EQ(Site<0>::Instance(), Ref<Site<0>>(&second));
    // The type is set up once more, by whichever of its managers the run reaches first.
    RunFrames(4);
    // One pair of notes for two managers: set-up counts per type, not per object.
    EXPECT_THAT(TakeJournal(), ElementsAre("Yard begins", "Yard ends"));
    EXPECT_TRUE(Site<0>::IsTypeInitialized());
}

TEST_F(ManagerTest, WalksAwaitEachHookAndPassOverManagersThatAreGone) {
    MakeSite<1>("One", 1);
    Site<2>& gone = MakeSite<2>("Two", 2);
    MakeSite<3>("Three", 3);
    RunFrames(8);
    TakeJournal();
    // Destroyed after the set-up, so it was in the list of managers that the walks go through.
    Destroy(gone.GetGameObject());
    RunFrames();

    Site<1>& walker = *Site<1>::Instance();
    const Coroutine prepare = walker.StartCoroutine(walker.PrepareAll());
    const Coroutine deactivate = walker.StartCoroutine(walker.DeactivateAll());
    RunFrames(2);
    EXPECT_FALSE(prepare.IsRunning() || deactivate.IsRunning());
    // Each walk goes by priority, 1 and then 3, with no note from "Two".
    EXPECT_THAT(TakeJournal(), ElementsAre("One prepares", "Three prepares", "One deactivates", "Three deactivates"));
}

TEST_F(ManagerTest, WaitForAllEndsOnceQueuedChangesAreApplied) {
    Site<0>& site = MakeSite<0>("Yard");
    Worker worker("W");
    site.AddUpdate(worker.WorkCallback());
    // Started before the set-up is over, with the add still queued, so it cannot end before the
    // run does.
    const Coroutine waiting = site.StartCoroutine(site.WaitForAll()); // the list is empty before the run
    RunFrames(3);
    ASSERT_TRUE(ManagerBase::AllInitialized());
    EXPECT_FALSE(waiting.IsRunning());

    site.RemoveUpdate(worker.WorkCallback());
    const Coroutine settling = site.StartCoroutine(site.WaitForAll());
    // The removal is only queued, and no dispatch has applied it yet.
    EXPECT_TRUE(settling.IsRunning());
    RunFrames(2);
    EXPECT_FALSE(settling.IsRunning());
    EXPECT_EQ(site.UpdateCount(), 0u);
}

TEST_F(ManagerTest, TheSceneCleanUpSparesPersistentManagers) {
    Site<1>& kept = MakeSite<1>("Kept");
    kept.persistent = true;
    Site<2>& cleared = MakeSite<2>("Cleared");
    RunFrames(4);
    Worker worker("W");
    // The list type is spelled out because the two pointers have different types and a bare list
    // would not compile.
    for (ManagerBase* manager : std::initializer_list<ManagerBase*>{&kept, &cleared}) {
        manager->AddUpdate(worker.WorkCallback());
        manager->AddLateUpdate({&worker, &Worker::Late});
    }
    RunFrames();
    // Left in the queue on purpose: no frame follows, so the clean-up has to empty the queue as
    // well as the active lists.
    cleared.AddFixedUpdate(worker.WorkCallback());

    ManagerBase::CleanUpSceneManagers();
    // One update and one late update survive on the persistent manager.
    EXPECT_EQ(kept.UpdateCount() + kept.LateUpdateCount(), 2u);
    EXPECT_EQ(cleared.UpdateCount() + cleared.LateUpdateCount(), 0u);
    EXPECT_FALSE(cleared.HasPendingChanges());
}

TEST_F(ManagerTest, DispatchToAThousandCallbacksAllocatesNothing) {
    Site<0>& site = ReadySite();
    std::vector<std::unique_ptr<Worker>> workers;
    for (int i = 0; i < 1000; ++i) {
        // The pointers keep each worker at a fixed address while the vector grows, which the
        // callbacks rely on.
        site.AddUpdate(workers.emplace_back(std::make_unique<Worker>("W"))->WorkCallback());
    }
    // Applies the thousand queued adds first, so that the growth of the lists is not counted.
    RunFrames(2);
    // clear keeps the memory of the journal, and the reserve covers the 2 * 1000 = 2000 notes to
    // come. The name "W" is short enough to be copied without a heap allocation.
    journal->clear();
    journal->reserve(4000);
    // Created last, so that it counts the two frames and none of the preparation.
    const test::AllocationCounter allocations;
    RunFrames(2);
    EXPECT_EQ(allocations.Count(), 0u);
    // Proves that the callbacks did run; a dispatch that did nothing would allocate nothing too.
    EXPECT_EQ(journal->size(), 2000u);
}

} // namespace
} // namespace sitework
