/*
 * Drives small scenes frame by frame and checks what the engine does with their components: the
 * order of messages, destruction, suspended updates, events, parenting, transform poses and the
 * state hash. Witness, Waiter and PoseWatcher append lines such as "A wakes" to one shared
 * journal; TakeJournal hands it over and empties it, which also clears away what the set-up wrote.
 * Hooks such as onUpdate let a test act from inside a frame. The longer transform tests work out
 * each pose anew from the local poses and compare bit for bit, so a shortcut in the engine must
 * give the very same numbers.
 */
#include "engine/objects/life_cycle.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/event.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/objects/update_waits.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/scene_manager.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/time/time.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>

namespace sitework {
namespace {

using testing::AnyOf;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

// Starts empty in a new engine, so lines from before a RestartEngine do not reach what follows it.
EngineStatic<std::vector<std::string>> journal;

std::vector<std::string> TakeJournal() {
    return std::exchange(*journal, {});
}

class Witness : public Behaviour {
public:
    Ref<Witness> partner;
    Action onUpdate;
    Action onDestroy;
    // One entry for each physics step: the size counts the steps, the values give their length.
    std::vector<float> fixedDeltas;

    using Component::ResumeUpdates;
    using Component::SuspendUpdates;

    static void DescribeFields(FieldTable<Witness>& fields) { fields.Add("partner", &Witness::partner); }
    void Note(const char* what) { journal->push_back(Name() + " " + what); }
    void Ring() { Note("rings"); }

private:
    void Awake() override { Note("wakes"); }
    void OnEnable() override { Note("on"); }
    void Start() override { Note("starts"); }
    void Update() override { onUpdate(); }
    void FixedUpdate() override { fixedDeltas.push_back(Time::DeltaTime()); }
    void OnDisable() override { Note("off"); }
    void OnDestroy() override {
        Note("ends");
        if (onDestroy) {
            onDestroy();
        }
    }
};
SITEWORK_COMPONENT(Witness);

/// Notes its steps and updates, and waits out of them as it is told.
class Waiter : public Behaviour {
public:
    /// Done once, in its next step.
    std::function<void()> inNextStep;

    void Withdraw() { WithdrawUpdates(*this); }
    // Ties the wait to the body; some of the causes below wake, push or destroy that body and
    // leave Resume uncalled.
    void WaitOn(const Rigidbody& body) { SuspendUpdatesWhileAsleep(*this, body); }
    void Resume() { ResumeWithdrawnUpdates(*this); }

private:
    void Note(const char* what) { journal->push_back(Name() + " " + what); }
    void FixedUpdate() override {
        Note("steps");
        // The member is emptied before the act runs, so it happens once, and an act that sets the
        // next one does not wipe it out.
        if (const std::function<void()> act = std::exchange(inNextStep, nullptr)) {
            act();
        }
    }
    void Update() override { Note("updates"); }
};
SITEWORK_COMPONENT(Waiter);

class LifeCycleTest : public test::EngineTest {
protected:
    // If its object is active, the witness has woken and been switched on when this returns, and
    // both lines are in the journal; tests that count from later on take the journal first.
    static Witness& Make(std::string name, Ref<Transform> parent = {}) {
        return GameObject::Create(std::move(name), parent).AddComponent<Witness>();
    }
};

TEST_F(LifeCycleTest, AllOfASceneWakeBeforeAnyStarts) {
    WriteContent("yard.scene.yaml", R"(objects:
      - {name: A, Witness: , children: [{name: Hidden, active: false, Witness: }]}
      - {name: B, Witness: {enabled: false}}
      - {name: C, Witness: })");
    SceneManager::LoadScene("yard");
    RunFrames(2);
    // B is disabled, so it wakes but is neither switched on nor started. Hidden stands on an
    // inactive object and does not even wake until that object is switched on below. No start
    // comes before all three have woken.
    EXPECT_THAT(TakeJournal(), ElementsAre("A wakes", "A on", "B wakes", "C wakes", "C on", "A starts", "C starts"));

    GameObject::Find("A")->GetTransform().Child(0).GetGameObject().SetActive(true);
    RunFrames();
    EXPECT_THAT(TakeJournal(), ElementsAre("Hidden wakes", "Hidden on", "Hidden starts"));
}

TEST_F(LifeCycleTest, DestroyWaitsForTheEndOfTheFrameAndTakesTheChildren) {
    const Ref<Witness> parent = Make("Parent");
    const Ref<Witness> child = Make("Child", parent->GetTransform());
    bool aliveLaterInFrame = false;
    parent->onUpdate = [&] { Destroy(parent->GetGameObject()); };
    // Runs after the parent's update in the same frame, when Destroy has been called but both
    // references must still hold.
    child->onUpdate = [&] { aliveLaterInFrame = parent && child; };
    RunFrames();

    EXPECT_TRUE(aliveLaterInFrame);
    EXPECT_FALSE(parent || child);
    // Just the last four lines count, since waking and starting come before them. The whole family
    // is switched off before the first of it ends.
    EXPECT_THAT(std::vector(journal->end() - 4, journal->end()),
                ElementsAre("Parent off", "Child off", "Parent ends", "Child ends"));
    // A new object may take the places just freed; the old references must not come alive and
    // point at it.
    Make("Takes over the slots");
    EXPECT_FALSE(parent || child);
}

TEST_F(LifeCycleTest, ADeadReferenceIsLoggedAndPlayGoesOn) {
    Witness& careless = Make("Careless");
    careless.partner = Make("Gone");
    DestroyImmediate(careless.partner);
    // Each use of the dead reference ends this update with one logged error, so two frames give
    // two errors, while the other object updates twice.
    careless.onUpdate = [&] { careless.partner->Ring(); };
    int updates = 0;
    Make("Other").onUpdate = [&] { ++updates; };
    RunFrames(2);

    EXPECT_EQ(updates, 2);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("destroyed (in Careless:Witness)"), HasSubstr("destroyed")));
}

TEST_F(LifeCycleTest, ASuspendedComponentWaitsInItsPlaceUntilResumedOrEnabledAgain) {
    Witness& first = Make("First");
    Witness& waiter = Make("Waiter");
    Witness& last = Make("Last");
    for (Witness* witness : {&first, &waiter, &last}) {
        witness->onUpdate = [witness] { witness->Ring(); };
    }
    RunFrames();
    TakeJournal();
    waiter.SuspendUpdates();
    // Taken after the suspension. The first witness steps on past this number, which shows that
    // physics steps did come while the waiter had none.
    const std::size_t fixedBefore = waiter.fixedDeltas.size();
    RunFrames(3);
    EXPECT_THAT(TakeJournal(),
                ElementsAre("First rings", "Last rings", "First rings", "Last rings", "First rings", "Last rings"));
    EXPECT_EQ(waiter.fixedDeltas.size(), fixedBefore);
    EXPECT_GT(first.fixedDeltas.size(), fixedBefore);

    // Resumed by the one before it, it updates in the same frame, in its own place.
    first.onUpdate = [&] {
        first.Ring();
        waiter.ResumeUpdates();
    };
    RunFrames();
    EXPECT_THAT(TakeJournal(), ElementsAre("First rings", "Waiter rings", "Last rings"));

    waiter.SuspendUpdates();
    first.onUpdate = [&] { first.Ring(); };
    // Off and on again lifts the suspension without ResumeUpdates, and the component comes back
    // between its neighbours, not at the end.
    waiter.SetEnabled(false);
    waiter.SetEnabled(true);
    RunFrames();
    EXPECT_THAT(TakeJournal(), ElementsAre("Waiter off", "Waiter on", "First rings", "Waiter rings", "Last rings"));
}

TEST_F(LifeCycleTest, AWithdrawnComponentComesBackAtItsPlaceAsIfItHadStayedListed) {
    // Between a first and a last that update, one waits on a sleeping body and one waits for its resumption.
    struct Scene {
        Waiter* first = nullptr;
        Waiter* onBody = nullptr;
        Waiter* plain = nullptr;
        Waiter* last = nullptr;
        Rigidbody* body = nullptr;
    };
    // One disturbance of the waiting scene: apply comes after four frames of waiting, later after
    // four more, and by default later does nothing.
    struct Cause {
        std::string name;
        std::function<void(Scene&)> apply;
        std::function<void(Scene&)> later = [](Scene&) {};
    };
    const std::vector<Cause> causes{
        {"resumed by one before it", [](Scene& s) { s.first->inNextStep = [&s] { s.plain->Resume(); }; }},
        {"resumed by one after it", [](Scene& s) { s.last->inNextStep = [&s] { s.plain->Resume(); }; }},
        {"resumed between frames", [](Scene& s) { s.plain->Resume(); }},
        {"its body woken by one before it", [](Scene& s) { s.first->inNextStep = [&s] { s.body->WakeUp(); }; }},
        {"its body woken by one after it", [](Scene& s) { s.last->inNextStep = [&s] { s.body->WakeUp(); }; }},
        {"its body pushed between frames", [](Scene& s) { s.body->AddForce({0, 0, 5}, ForceMode::Impulse); }},
        {"its body destroyed", [](Scene& s) { Destroy(s.body->GetGameObject()); }},
        {"switched off, then on again",
         [](Scene& s) {
             s.onBody->SetEnabled(false);
             s.plain->SetEnabled(false);
         },
         [](Scene& s) {
             s.onBody->SetEnabled(true);
             s.plain->SetEnabled(true);
         }},
        {"destroyed", [](Scene& s) { Destroy(s.plain->GetGameObject()); }},
        {"another waits behind it", [](Scene& s) { s.last->Withdraw(); }, [](Scene& s) { s.last->Resume(); }},
    };
    // Plays the same scene in a fresh engine, with components kept listed or taken aside while
    // they wait, and returns the journal of both halves with -- between them.
    const auto play = [&](const Cause& cause, bool keepListed) {
        RestartEngine();
        if (keepListed) {
            engine::LifeCycle::Get().KeepEveryComponentListed();
        }
        GameObject& ground = GameObject::Create("Ground");
        // The ground is 1 high with its centre at -0.5, so its top lies at 0 and the crate can
        // settle on it.
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({20, 1, 20});
        GameObject& crate = GameObject::Create("Crate");
        crate.GetTransform().SetPosition({0, 0.5f, 0});
        crate.AddComponent<BoxCollider>();
        // Causes keep references to this scene in inNextStep, so it has to live until the last
        // frames below have run.
        Scene scene{.body = &crate.AddComponent<Rigidbody>()};
        scene.first = &GameObject::Create("First").AddComponent<Waiter>();
        scene.onBody = &GameObject::Create("OnBody").AddComponent<Waiter>();
        scene.plain = &GameObject::Create("Plain").AddComponent<Waiter>();
        scene.last = &GameObject::Create("Last").AddComponent<Waiter>();
        // At 0.02 a step this is six seconds, in which the crate comes to rest and falls asleep; a
        // wait on a body that is awake would test nothing here.
        RunFixedSteps(300);
        EXPECT_TRUE(scene.body->IsSleeping());
        TakeJournal();
        scene.onBody->WaitOn(*scene.body);
        scene.plain->Withdraw();
        RunFrames(4);
        std::vector<std::string> track = TakeJournal();
        cause.apply(scene);
        RunFrames(4);
        cause.later(scene);
        RunFrames(4);
        const std::vector<std::string> after = TakeJournal();
        track.push_back("--");
        track.insert(track.end(), after.begin(), after.end());
        return track;
    };
    for (const Cause& cause : causes) {
        SCOPED_TRACE(cause.name);
        const std::vector<std::string> listed = play(cause, true);
        const std::vector<std::string> aside = play(cause, false);
        EXPECT_EQ(aside, listed);
        // If both waiters had gone on updating, the two journals could agree and prove nothing, so
        // the part before -- may hold lines of First and Last alone.
        const std::vector<std::string> waiting(listed.begin(), std::ranges::find(listed, "--"));
        EXPECT_THAT(waiting, Each(AnyOf(StartsWith("First"), StartsWith("Last")))) << "both wait";
    }
}

TEST_F(LifeCycleTest, AnObjectMayDestroyItselfAtOnceAndSwitchingTwiceUpdatesOnce) {
    Witness& quitter = Make("Quitter");
    // This function is kept in the quitter itself, so the component must stay whole until its
    // Update has returned, though it is destroyed at once; the ring after that still counts.
    quitter.onUpdate = [&] {
        DestroyImmediate(quitter.GetGameObject());
        quitter.Ring();
    };
    int updates = 0;
    Witness& stayer = Make("Stayer");
    stayer.onUpdate = [&] { ++updates; };
    RunFrames();
    // Switched off and on between two frames, it must not be listed twice: one update before and
    // one after make 2.
    stayer.SetEnabled(false);
    stayer.SetEnabled(true);
    RunFrames();
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(std::ranges::count(*journal, "Quitter rings"), 1);
}

TEST_F(LifeCycleTest, ACopyPointsAtItsOwnPartsAndHasWoken) {
    Witness& outsider = Make("Outsider");
    Witness& root = Make("Root");
    Witness& part = Make("Part", root.GetTransform());
    root.partner = part;
    part.partner = outsider;
    TakeJournal();

    // Given a component, it copies the whole object with its children and returns the same
    // component of the copy, which has woken before the call returns.
    const Ref<Witness> copy = Instantiate(Ref<Witness>(root), {1, 2, 3}, Quaternion::Identity());
    EXPECT_THAT(TakeJournal(), ElementsAre("Root wakes", "Root on", "Part wakes", "Part on"));
    // A reference inside the copied tree is turned to the copy's own part, while one that leads
    // outside still points at the same outsider.
    EXPECT_EQ(&copy->partner->GetTransform(), &copy->GetTransform().Child(0));
    EXPECT_EQ(copy->partner->partner.Get(), &outsider);
    // The part has no offset from its root, so it stands where the root's copy was put.
    EXPECT_TRUE(copy->partner->GetTransform().Position() == Vector3(1, 2, 3));
}

TEST_F(LifeCycleTest, PhysicsStepsKeepTheirOwnPaceAndStopAtTimeScaleZero) {
    Witness& witness = Make("Witness");
    RunSeconds(1);
    // One second at 0.02 a step is 50 steps, and DeltaTime read inside a step is the step's
    // length, not the frame's.
    EXPECT_EQ(witness.fixedDeltas, std::vector(50, 0.02f));
    Time::SetTimeScale(0);
    RunSeconds(1);
    EXPECT_EQ(witness.fixedDeltas.size(), 50u);
    EXPECT_FLOAT_EQ(Time::UnscaledTime(), 2);
}

TEST_F(LifeCycleTest, DelayedCallsComeOnTimeUntilCancelled) {
    Witness& bell = Make("Bell");
    bell.InvokeRepeating({&bell, &Witness::Ring}, 0.5f, 1);
    // With a delay of 0.5 and a period of 1 the calls fall at 0.5, 1.5 and 2.5, three within 2.6
    // seconds.
    RunSeconds(2.6);
    EXPECT_EQ(std::ranges::count(TakeJournal(), "Bell rings"), 3);
    bell.CancelInvoke({&bell, &Witness::Ring});
    RunSeconds(2);
    EXPECT_FALSE(bell.IsInvoking());
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(LifeCycleTest, ListenersMayLeaveJoinDieAndThrowDuringARaise) {
    Witness &first = Make("First"), &removed = Make("Removed"), &dead = Make("Dead"), &late = Make("Late");
    Event<> event;
    Subscription meddler;
    // Subscribed first, so it meddles before the others are reached. It cancels itself, which is
    // why the second raise logs no second error.
    meddler = event.Subscribe([&] {
        meddler.Cancel();
        event.Remove({&removed, &Witness::Ring});
        event.Add({&late, &Witness::Ring});
        throw std::runtime_error("listener failed");
    });
    for (Witness* witness : {&removed, &dead, &first, &first}) {
        event.Add({witness, &Witness::Ring});
    }
    DestroyImmediate(dead);
    TakeJournal();

    event.Raise();
    event.Raise();
    // First was added twice but rings once in each raise. Late, added during the first raise,
    // rings in the second; the removed and the dead do not ring, and the exception does not keep
    // First from its turn.
    EXPECT_THAT(TakeJournal(), ElementsAre("First rings", "First rings", "Late rings"));
    EXPECT_THAT(TakeErrors(), ElementsAre("listener failed"));
}

TEST_F(LifeCycleTest, ChangingParentKeepsTheWorldPoseAndFollowsActivity) {
    Transform& deck = GameObject::Create("Deck").GetTransform();
    deck.SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 90, 0));
    deck.SetLocalScale({2, 2, 2});
    Witness& load = Make("Load");
    Transform& transform = load.GetTransform();
    transform.SetPosition({14, 0, 0});

    transform.SetParent(deck);
    // The load is 4 along the world's x from the deck. The deck is turned by 90 degrees, so that
    // is along its own z, and its scale of 2 halves the 4 to 2.
    EXPECT_TRUE(transform.LocalPosition() == Vector3(0, 0, 2));
    EXPECT_TRUE(transform.LossyScale() == Vector3::One());
    EXPECT_THROW(deck.SetParent(transform), std::invalid_argument);

    deck.GetGameObject().SetActive(false);
    EXPECT_FALSE(load.IsActiveAndEnabled());
    transform.SetParent({});
    EXPECT_TRUE(load.IsActiveAndEnabled());
    EXPECT_TRUE(transform.Position() == Vector3(14, 0, 0));
}

/// Tells of every write of its transform's pose, or of one above it.
class PoseWatcher : public Behaviour {
public:
    int told = 0;

    static void DescribeFields(FieldTable<PoseWatcher>& /*fields*/) {}

private:
    // Watching begins here, so poses written before the component woke are not told.
    void Awake() override { WatchTransform(); }
    void OnTransformChanged(const Transform& /*source*/) override {
        ++told;
        journal->push_back(Name() + " told");
    }
};
SITEWORK_COMPONENT(PoseWatcher);

TEST_F(LifeCycleTest, APoseWriteTellsItsObjectsWatchersInTheirOrderWhateverIsDestroyedAroundThem) {
    // Two watchers with another component between them, so one write must reach both and pass over
    // the witness.
    const auto make = [](const char* name) -> GameObject& {
        GameObject& object = GameObject::Create(name);
        object.AddComponent<PoseWatcher>();
        object.AddComponent<Witness>();
        object.AddComponent<PoseWatcher>();
        return object;
    };
    GameObject& first = make("First");
    GameObject& middle = make("Middle");
    GameObject& last = make("Last");
    GameObject& child = make("Child");
    child.GetTransform().SetParent(middle.GetTransform(), false);
    TakeJournal();

    // The place of the object destroyed goes to the one made last: each keeps its own watchers.
    DestroyImmediate(first);
    TakeJournal();
    last.GetTransform().SetPosition({1, 0, 0});
    middle.GetTransform().SetPosition({2, 0, 0});
    EXPECT_THAT(TakeJournal(),
                ElementsAre("Last told", "Last told", "Child told", "Child told", "Middle told", "Middle told"));

    // One added is told with the others; one destroyed is told no more.
    middle.AddComponent<Witness>();
    PoseWatcher& added = middle.AddComponent<PoseWatcher>();
    const Ref<PoseWatcher> gone = middle.GetComponents<PoseWatcher>().front();
    DestroyImmediate(gone);
    TakeJournal();
    // Middle now has its second watcher and the added one, so it still gives two lines; added.told
    // shows that the newcomer is one of them and that the destroyed watcher is not.
    middle.GetTransform().SetPosition({3, 0, 0});
    EXPECT_THAT(TakeJournal(), ElementsAre("Child told", "Child told", "Middle told", "Middle told"));
    EXPECT_EQ(added.told, 1);
    DestroyImmediate(child);
    TakeJournal();
    middle.GetTransform().SetPosition({4, 0, 0});
    last.GetTransform().SetPosition({5, 0, 0});
    EXPECT_THAT(TakeJournal(), ElementsAre("Middle told", "Middle told", "Last told", "Last told"));

    // An object being destroyed tells no watcher that has ended of a pose that a later last message writes.
    GameObject& doomed = make("Doomed");
    // This witness comes after both watchers, so its OnDestroy writes the pose when they have
    // ended already.
    doomed.AddComponent<Witness>().onDestroy = [&] { doomed.GetTransform().SetPosition({6, 0, 0}); };
    TakeJournal();
    DestroyImmediate(doomed);
    EXPECT_THAT(TakeJournal(), Not(Contains("Doomed told")));
}

TEST_F(LifeCycleTest, APoseWrittenAgainBeforeAnyoneLooksStillCarriesEveryTransformBelow) {
    Transform& deck = GameObject::Create("Deck").GetTransform();
    Transform& crate = GameObject::Create("Crate", deck).GetTransform();
    Transform& lid = GameObject::Create("Lid", crate).GetTransform();
    lid.SetLocalPosition({0, 1, 0});
    const auto lidAt = [&](float x) { return lid.Position() == Vector3(x, 1, 0); };
    // Reading the lid brings the whole chain up to date, so the writes below start from poses that
    // are not stale.
    EXPECT_TRUE(lidAt(0));

    // Written twice unread, then only the middle read: the lid, still stale, follows the next write.
    deck.SetPosition({1, 0, 0});
    deck.SetPosition({2, 0, 0});
    // After this read the crate is up to date and the lid below it is not, so the next write must
    // not take a part's state for that of all below it.
    EXPECT_TRUE(crate.Position() == Vector3(2, 0, 0));
    deck.SetPosition({3, 0, 0});
    EXPECT_TRUE(lidAt(3));
    deck.SetPosition({4, 0, 0});
    EXPECT_TRUE(lidAt(4));

    // A child that joins, and a watcher that starts watching, after the deck's last write are reached by its next.
    deck.SetPosition({5, 0, 0});
    Transform& label = GameObject::Create("Label", lid).GetTransform();
    EXPECT_TRUE(label.Position() == Vector3(5, 1, 0));
    deck.SetPosition({6, 0, 0});
    EXPECT_TRUE(label.Position() == Vector3(6, 1, 0));
    deck.SetPosition({7, 0, 0});
    PoseWatcher& watcher = crate.GetGameObject().AddComponent<PoseWatcher>();
    deck.SetPosition({8, 0, 0});
    deck.SetPosition({9, 0, 0});
    // Told of the writes to 8 and 9, though nobody read a pose between them; the write to 7 came
    // before it watched.
    EXPECT_EQ(watcher.told, 2);
    EXPECT_TRUE(lidAt(9));
    EXPECT_TRUE(label.Position() == Vector3(9, 1, 0));

    // Moved under a deck that was written unread, the lid follows that deck.
    Transform& other = GameObject::Create("Other").GetTransform();
    GameObject::Create("Pallet", other);
    other.SetPosition({20, 0, 0});
    // Keeps the lid's local pose, so it stands 1 above its new parent, at x 30 after the next
    // write.
    lid.SetParent(other, false);
    other.SetPosition({30, 0, 0});
    EXPECT_TRUE(lid.Position() == Vector3(30, 1, 0));
}

TEST_F(LifeCycleTest, AMachinesPartsReadBetweenItsWritesFollowEveryWriteAndTakeANewRevisionForIt) {
    // A body with many parts, as a machine has: wheel pivots with their meshes, lamp points, a watched cab with a
    // door below it, a watched light below the lamps, and more bolts than a parent keeps a place for each, which move
    // about among the parts and between the body and the lamps. Half way, a wheel's mesh takes a watcher. Between the
    // writes, parts are read for their point alone, as the physics steps read a body, which works out no matrix.
    Transform& body = GameObject::Create("Body").GetTransform();
    std::vector<Transform*> parts{&body};
    const auto add = [&](std::string name, Transform& parent) -> Transform& {
        Transform& part = GameObject::Create(std::move(name), parent).GetTransform();
        // parts.size() is the index the part is about to take: index 1 lies at x 0.25 turned by 7
        // degrees, index 2 at 0.5 by 14. With poses all different, a part read through the wrong
        // parent shows.
        part.SetLocalPositionAndRotation({static_cast<float>(parts.size()) * 0.25f, 0.5f, -1},
                                         Quaternion::Euler(0, static_cast<float>(parts.size()) * 7, 0));
        parts.push_back(&part);
        return part;
    };
    std::vector<Transform*> pivots;
    std::vector<Transform*> meshes;
    for (int i = 0; i < 4; ++i) {
        pivots.push_back(&add("Pivot", body));
        meshes.push_back(&add("Mesh", *pivots.back()));
    }
    Transform& lamps = add("Lamps", body);
    for (int i = 0; i < 3; ++i) {
        add("Lamp", lamps);
    }
    Transform& cab = add("Cab", body);
    add("Door", cab);
    Transform& beacon = add("Beacon", lamps);
    std::vector<Transform*> bolts;
    for (int i = 0; i < 14; ++i) {
        bolts.push_back(&add("Bolt", body));
    }
    const PoseWatcher& cabWatcher = cab.GetGameObject().AddComponent<PoseWatcher>();
    const PoseWatcher& beaconWatcher = beacon.GetGameObject().AddComponent<PoseWatcher>();
    Transform& watchedLater = *meshes[2];
    const PoseWatcher* lateWatcher = nullptr;
    int lateWrites = 0;

    // The world matrix as the chain of local poses gives it, read without working out any pose.
    using MatrixBits = std::array<std::uint32_t, 16>;
    const auto bitsOf = [](const Matrix4x4& matrix) { return std::bit_cast<MatrixBits>(matrix.elements); };
    // Rounding depends on the order of the products, so the chain is multiplied from the root
    // down; the result is compared by its bits, and another order could differ in the last one.
    const auto expected = [&](const Transform& part) {
        std::vector<const Transform*> chain;
        for (const Transform* at = &part; at; at = at->Parent().Get()) {
            chain.insert(chain.begin(), at);
        }
        Matrix4x4 matrix = Matrix4x4::TRS(chain[0]->LocalPosition(), chain[0]->LocalRotation(), chain[0]->LocalScale());
        for (std::size_t i = 1; i < chain.size(); ++i) {
            matrix =
                matrix * Matrix4x4::TRS(chain[i]->LocalPosition(), chain[i]->LocalRotation(), chain[i]->LocalScale());
        }
        return bitsOf(matrix);
    };
    // The point as the parent's matrix from that chain puts it.
    using PointBits = std::array<std::uint32_t, 3>;
    const auto expectedPoint = [&](const Transform& part) {
        Vector3 point = part.LocalPosition();
        if (const Ref<Transform> parent = part.Parent()) {
            point = std::bit_cast<Matrix4x4>(expected(*parent)).MultiplyPoint3x4(point);
        }
        return std::bit_cast<PointBits>(point);
    };
    std::mt19937 pointReads(41); // apart, so that the writes and matrix reads come as they would without them
    struct Seen {
        std::uint32_t revision = 0;
        bool read = false;
        bool writtenSince = false; ///< at or above it since it was read
    };
    std::vector<Seen> seen(parts.size());
    const auto written = [&](const Transform& at) {
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // Marks the written part and those below it; this rests on IsChildOf holding for a
            // transform and itself.
            seen[i].writtenSince = seen[i].writtenSince || parts[i]->IsChildOf(at);
        }
        // Counts for the late watcher from the moment it exists, so the first lift at round 2000
        // is not counted and the second is.
        lateWrites += lateWatcher && watchedLater.IsChildOf(at) ? 1 : 0;
    };

    // A fixed seed repeats the same draws, so a round that fails can be run again.
    std::mt19937 random(36);
    const auto between = [&](float low, float high) { return std::uniform_real_distribution(low, high)(random); };
    const auto pick = [&](const std::vector<Transform*>& list) -> Transform& {
        return *list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(random)];
    };
    int bodyWrites = 0;
    int beaconWrites = 0;
    for (int round = 0; round < 4000; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        if (pointReads() % 3 == 0) {
            const Transform& part = *parts[pointReads() % parts.size()];
            ASSERT_EQ(std::bit_cast<PointBits>(part.Position()), expectedPoint(part)) << part.Name();
        }
        if (round == 2000) { // between two writes, the first of which left the pivot stale and the mesh below it
            const auto lift = [&] {
                body.SetLocalPosition(body.LocalPosition() + Vector3(0, 0.5f, 0));
                written(body);
                ++bodyWrites;
                ++beaconWrites;
            };
            lift();
            lateWatcher = &watchedLater.GetGameObject().AddComponent<PoseWatcher>();
            lift();
        }
        // Of eight equal chances two move the body, one each goes to the wheels, the lamps and the
        // changes of place, and three go to a reader.
        switch (std::uniform_int_distribution(0, 7)(random)) {
        case 0: // the solver's pose, several times a frame
        case 1:
            body.SetPositionAndRotation({between(-50, 50), between(0, 3), between(-50, 50)},
                                        Quaternion::Euler(between(-5, 5), between(-180, 180), between(-5, 5)));
            written(body);
            ++bodyWrites;
            ++beaconWrites;
            break;
        case 2: { // a wheel steered, or its mesh put where the suspension holds it
            Transform& pivot = pick(pivots);
            pivot.SetLocalRotation(Quaternion::Euler(0, between(-30, 30), 0));
            written(pivot);
            Transform& mesh = pick(meshes);
            // Asking the parent for a point reads its pose between two writes, and this pivot need
            // not be the one just steered.
            mesh.SetPosition(mesh.Parent()->TransformPoint({0, between(-0.3f, 0), 0}));
            written(mesh);
            break;
        }
        case 3:
            lamps.SetLocalPosition({0, between(0, 1), 0});
            written(lamps);
            ++beaconWrites;
            break;
        case 4: { // a part that takes another place among its own, or a bolt that goes over to the body or the lamps
            // Starts at 1, since the body at index 0 has no parent to take a place under.
            Transform& part = *parts[std::uniform_int_distribution<std::size_t>(1, parts.size() - 1)(random)];
            // The index may be ChildCount itself, one past the last. Poses stay as they are, so
            // this is not marked as written.
            part.SetSiblingIndex(std::uniform_int_distribution(0, part.Parent()->ChildCount())(random));
            Transform& bolt = pick(bolts);
            // The bolt goes to whichever of the two it is not below. Whether it keeps its world
            // pose or its local one is drawn at random; the expected values are worked out from
            // the local poses, so they hold for both.
            bolt.SetParent(bolt.Parent().Get() == &body ? lamps : body, random() % 2 == 0);
            written(bolt);
            break;
        }
        default: { // a reader: the suspension's cast, the renderer's bounds
            const std::size_t index = std::uniform_int_distribution<std::size_t>(0, parts.size() - 1)(random);
            const Transform& part = *parts[index];
            ASSERT_EQ(bitsOf(part.LocalToWorldMatrix()), expected(part)) << part.Name();
            Seen& before = seen[index];
            // A reader that keeps a revision to see whether a part has moved would miss a move
            // under the same number. Parts not written since are left out, and nothing is asked of
            // their revision.
            if (before.read && before.writtenSince) {
                ASSERT_NE(part.Revision(), before.revision) << part.Name() << " moved without a new revision";
            }
            before = {part.Revision(), true, false};
            break;
        }
        }
    }
    // Exact counts: a write told twice or missed shows here, whatever was stale at the time.
    EXPECT_EQ(cabWatcher.told, bodyWrites);
    EXPECT_EQ(beaconWatcher.told, beaconWrites);
    EXPECT_EQ(lateWatcher->told, lateWrites);
    // The random reads may have left a part unread since its last write, so all are read once
    // more.
    for (const Transform* part : parts) {
        EXPECT_EQ(bitsOf(part->LocalToWorldMatrix()), expected(*part)) << part->Name();
    }
}

TEST_F(LifeCycleTest, APartThatIsOnlyMovedFollowsItsTurningParentAsTheProductsOfTheirPosesWouldGiveIt) {
    // A machine's body with a wheel's pivot on it, which neither turns nor scales, and the wheel's mesh below that.
    Transform& body = GameObject::Create("Body").GetTransform();
    Transform& pivot = GameObject::Create("Pivot", body).GetTransform();
    Transform& mesh = GameObject::Create("Mesh", pivot).GetTransform();

    // Every number bit for bit, zeros with their signs. A body thrown out of the world or lost makes values that are
    // not numbers, and which sign those take is the compiler's to choose: such a body is only to stay lost, in the
    // same places, while the game goes on.
    const auto bitsOf = [](const auto& value) {
        constexpr auto kNotANumber = std::bit_cast<std::uint32_t>(std::numeric_limits<float>::quiet_NaN());
        // Compared as integers, so 0 and -0 differ here although == takes them for equal.
        std::array<std::uint32_t, sizeof(value) / sizeof(std::uint32_t)> bits{};
        std::memcpy(bits.data(), &value, sizeof(value));
        for (std::uint32_t& bit : bits) {
            bit = std::isnan(std::bit_cast<float>(bit)) ? kNotANumber : bit;
        }
        return bits;
    };
    const auto pose = [](const Transform& at) {
        return Matrix4x4::TRS(at.LocalPosition(), at.LocalRotation(), at.LocalScale());
    };
    const float infinity = std::numeric_limits<float>::infinity();
    const Quaternion tilted = Quaternion::Euler(3, 71, -2);
    // Turns with zeros in them, of either sign, and poses that are not all numbers.
    const struct {
        const char* name;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    } bodies[] = {
        {"tilted", {1.5f, 0.75f, -3}, tilted, Vector3::One()},
        {"square to the world", {0, 0, 0}, Quaternion::Identity(), Vector3::One()},
        {"a quarter turn", {-0.0f, 2, 0}, Quaternion::Euler(0, 90, 0), Vector3::One()},
        {"a half turn", {3, 0, -0.0f}, Quaternion::Euler(0, 180, 0), Vector3::One()},
        {"with negative zeros", {1, 1, 1}, Quaternion(-0.0f, 0.6f, -0.0f, 0.8f), Vector3::One()},
        {"mirrored", {1, 1, 1}, tilted, {-1, 1, 1}},
        {"flattened", {1, 1, 1}, tilted, {1, 0, 1}},
        {"thrown out of the world", {infinity, 1, 2}, tilted, Vector3::One()},
        {"lost", {1, std::numeric_limits<float>::quiet_NaN(), 2}, tilted, Vector3::One()},
    };
    const Vector3 pivots[] = {{1.02f, 0.52f, 2.7f}, {0, -0.0f, 0}, {-1.02f, infinity, -1.6f}};
    // Both are no turn when compared by ==, but the second has negative zeros, which can change
    // the signs of zeros in the products.
    const Quaternion unturned[] = {Quaternion::Identity(), Quaternion(-0.0f, 0, -0.0f, 1)};
    for (const auto& [name, position, rotation, scale] : bodies) {
        for (const Vector3& at : pivots) {
            for (const Quaternion& none : unturned) {
                SCOPED_TRACE(testing::Message() << "a body " << name << ", a pivot at " << at.x << " " << at.y << " "
                                                << at.z << ", unturned by " << none.x << " " << none.z);
                body.SetLocalPositionAndRotation(position, rotation);
                body.SetLocalScale(scale);
                pivot.SetLocalPositionAndRotation(at, none);
                // The full product is the measure: a shorter way for a part that is only moved
                // must give the same bits.
                EXPECT_EQ(bitsOf(pivot.LocalToWorldMatrix()), bitsOf(pose(body) * pose(pivot)));
                EXPECT_EQ(bitsOf(pivot.Rotation()), bitsOf(body.LocalRotation() * pivot.LocalRotation()));
                EXPECT_EQ(bitsOf(pivot.Position()), bitsOf(pose(body).MultiplyPoint3x4(at)));

                // The mesh put where the suspension holds it, worked back through every level from the top.
                const Vector3 drawn = pivot.Position() + Vector3(-0.0f, -0.25f, 0);
                mesh.SetPosition(drawn);
                Vector3 local = drawn - pivot.Position();
                // Undoes the body first and then the pivot, each by its turn and then its scale,
                // which is the order of roundings the engine is held to.
                for (const Transform* level : {&body, &pivot}) {
                    local = Quaternion::Inverse(level->LocalRotation()) * local;
                    const Vector3 by = level->LocalScale();
                    // The flattened body has the scale 0 in y; the local value is then 0 instead
                    // of an infinity or a NaN.
                    const auto unscale = [](float value, float by) { return by == 0 ? 0 : value / by; };
                    local = {unscale(local.x, by.x), unscale(local.y, by.y), unscale(local.z, by.z)};
                }
                EXPECT_EQ(bitsOf(mesh.LocalPosition()), bitsOf(local));
            }
        }
        RunFrames(1); // and the game goes on, wherever the body is
    }
}

TEST_F(LifeCycleTest, APoseWrittenBelowParentsComesOutAsTheWalkUpThemWorksItOut) {
    Transform& town = GameObject::Create("Town").GetTransform();
    Transform& lanes = GameObject::Create("Lanes", town).GetTransform();
    Transform& pool = GameObject::Create("Pool", lanes).GetTransform();
    Transform& car = GameObject::Create("Car", pool).GetTransform();
    town.SetPosition({100, 0, -50});
    lanes.SetLocalPosition({0, 0.25f, 3});
    // The local pose as the parents give it, each in turn from the top, with every rounding and every zero's sign.
    const auto inParent = [&](Vector3 position, Quaternion rotation) {
        // Takes the world offset from the nearest parent, then turns and scales it back from the
        // town down to the pool.
        Vector3 local = position - pool.Position();
        for (const Transform* level : {&town, &lanes, &pool}) {
            local = Quaternion::Inverse(level->LocalRotation()) * local;
            const Vector3 scale = level->LocalScale();
            const auto unscale = [](float value, float by) { return by == 0 ? 0 : value / by; };
            local = {unscale(local.x, scale.x), unscale(local.y, scale.y), unscale(local.z, scale.z)};
        }
        // The turn is taken back in one step by the pool's world rotation, not level by level, and
        // then normalized.
        return std::pair(local, (Quaternion::Inverse(pool.Rotation()) * rotation).Normalized());
    };
    const auto bits = [](Vector3 v, Quaternion q) {
        return std::vector{std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
                           std::bit_cast<std::uint32_t>(v.z), std::bit_cast<std::uint32_t>(q.x),
                           std::bit_cast<std::uint32_t>(q.y), std::bit_cast<std::uint32_t>(q.z),
                           std::bit_cast<std::uint32_t>(q.w)};
    };
    const float infinity = std::numeric_limits<float>::infinity();
    // The parents put the pool at (100, 0 + 0.25, -50 + 3), so the second pose, at (100, 0.25,
    // -47), leaves a local point of zeros.
    const struct {
        Vector3 position;
        Quaternion rotation;
    } poses[] = {
        {{112.5f, 1.75f, -41}, Quaternion::Euler(3, 71, -2)},
        {{100, 0.25f, -47}, Quaternion::Euler(0, 90, 0)}, // on the parent's point: zeros, and a turn with zeros
        {{-0.0f, 0.25f, 0}, Quaternion(-0.0f, 0.6f, 0, 0.8f)},
        {{infinity, 1, 2}, Quaternion::Euler(10, 20, 30)},
    };
    const auto writeAll = [&](const char* parents) {
        for (const auto& [position, rotation] : poses) {
            SCOPED_TRACE(testing::Message()
                         << parents << ", written at " << position.x << " " << position.y << " " << position.z);
            // Written twice: once after the parents were last read, once with every pose up to date.
            for (int time = 0; time < 2; ++time) {
                car.SetPositionAndRotation(position, rotation);
                // Must come after the write: inParent reads the pool's position, which would bring
                // the parents up to date before the first write could meet them stale.
                const auto [local, turn] = inParent(position, rotation);
                EXPECT_EQ(bits(car.LocalPosition(), car.LocalRotation()), bits(local, turn));
            }
        }
    };
    writeAll("below parents that only move");
    // A parent that turns, or scales, counts from its next pose on, read or not.
    lanes.SetLocalRotation(Quaternion::Euler(0, 30, 0));
    writeAll("below a turned parent");
    lanes.SetLocalRotation(Quaternion::Identity());
    // Reads the pool below the lanes just turned back, so this time the parents are up to date
    // when the town's scale changes.
    pool.Position();
    town.SetLocalScale({1, 2, 1});
    writeAll("below a scaled parent");
    town.SetLocalScale(Vector3::One());
    writeAll("below parents that only move again");
    car.SetPositionAndRotation({101, 2, -46}, Quaternion::Euler(0, 45, 0));
    EXPECT_TRUE(car.Position() == Vector3(101, 2, -46));
}

TEST_F(LifeCycleTest, ASecondEngineInheritsNothing) {
    const Ref<Witness> old = Make("Old");
    RunFrames(3);
    const std::uint64_t hash = GetEngine().StateHash();
    RestartEngine();
    // The reference was made in the engine before and must not find an object in the new one.
    EXPECT_FALSE(old);
    EXPECT_THAT(*journal, IsEmpty());

    // The same name and the same number of frames as before; a count or a clock carried over from
    // the first engine could change the hash.
    Make("Old");
    RunFrames(3);
    EXPECT_EQ(GetEngine().StateHash(), hash);
}

/// The state hash tells two runs of the game apart, not two layouts of its interface: a panel laid out anew leaves it
/// as it was, while an object of the world moved, a panel shown or hidden or one more of them changes it. What is not
/// finite counts wherever it stands.
TEST_F(LifeCycleTest, TheStateHashLeavesOutWhereTheInterfaceLaysOutItsPanels) {
    GameObject& canvas = GameObject::Create<RectTransform>("Canvas");
    GameObject& panel = GameObject::Create<RectTransform>("Panel", Ref<Transform>(&canvas.GetTransform()));
    GameObject& crate = GameObject::Create("Crate");
    RunFrames(1);
    const std::uint64_t before = GetEngine().StateHash();

    RectTransform& rect = RectTransform::Of(panel);
    rect.SetAnchoredPosition({120, -40});
    rect.SetSizeDelta({300, 80});
    rect.SetAnchors({0.5f, 0}, {0.5f, 1});
    panel.GetTransform().SetLocalScale({2, 2, 1});
    RunFrames(1);
    EXPECT_EQ(GetEngine().StateHash(), before) << "the panel moved, grew and was scaled";

    panel.SetActive(false);
    EXPECT_NE(GetEngine().StateHash(), before) << "hidden";
    panel.SetActive(true);
    // An assertion, since the comparisons that follow mean something only if the hash is back at
    // its first value.
    ASSERT_EQ(GetEngine().StateHash(), before);
    GameObject& badge = GameObject::Create<RectTransform>("Badge", Ref<Transform>(&canvas.GetTransform()));
    EXPECT_NE(GetEngine().StateHash(), before) << "one panel more";
    Destroy(Ref<GameObject>(&badge));
    RunFrames(1);
    ASSERT_EQ(GetEngine().StateHash(), before);

    crate.GetTransform().SetPosition({0, 0, 0.001f});
    EXPECT_NE(GetEngine().StateHash(), before) << "the world's objects count where they are";

    EXPECT_EQ(GetEngine().NonFiniteStateValues(), 0);
    rect.SetAnchoredPosition({std::numeric_limits<float>::quiet_NaN(), 0});
    // The panel's place is left out of the hash, but a value in it that is no number is still
    // counted; one may spread to others, so at least 1 is asked.
    EXPECT_GE(GetEngine().NonFiniteStateValues(), 1);
}

} // namespace
} // namespace sitework
