#include "engine_api/objects/game_object.h"
#include "foundation/events/event_channel_registry.h"
#include "locations/core/location.h"
#include "missions/objectives/action_objective.h"
#include "missions/objectives/interface_state_objective.h"
#include "missions/objectives/machine_state_objective.h"
#include "missions/objectives/navigation_target_objective.h"
#include "missions/objectives/timer_objective.h"
#include "missions/runtime/mission_interface.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// The interface as the tutorials see it: goals that hold or not, and the hints and highlights asked for.
class FakeHints final : public Behaviour, public IInterfaceHints {
public:
    bool goalHolds = false;
    std::vector<std::int32_t> released;
    std::int32_t highlighted = 0;
    /// The times a goal was checked, each of which also shows its pointer while it does not hold.
    int checks = 0;

    bool ShowControlHint(std::int32_t, std::int32_t) override { return true; }
    void HideControlHint(std::int32_t, std::int32_t) override {}
    void ShowPointer(bool, std::int32_t, const Vector3&) override {}
    void HidePointer() override {}
    bool CheckInterfaceState(std::int32_t, bool) override {
        ++checks;
        return goalHolds;
    }
    void ReleaseInterfaceState(std::int32_t kind, bool) override { released.push_back(kind); }
    void HighlightActionButtons(std::int32_t flags, bool) override { highlighted = flags; }
    void ClearActionButtons(std::int32_t, bool) override { highlighted = 0; }
    void OpenPageFor(const MissionData&) override {}
};

/// The minimap's target as the navigation goal sees it.
class FakeNavigation final : public Behaviour, public INavigationTarget {
public:
    Ref<Location> target;

    void SetNavigationTarget(Ref<Location> location, bool) override { target = location; }
    void ClearNavigationTarget(bool) override { target = {}; }
    void ClearNavigationTargetIf(Ref<Location> location, bool) override {
        if (target == location) {
            target = {};
        }
    }
    void SetTargetPosition(const Vector3&) override {}
    bool HasTarget() override { return static_cast<bool>(target); }
    Ref<Location> GetTarget() override { return target; }
};

class ObjectiveChannelTest : public EngineTest {
protected:
    ObjectiveChannelTest() {
        hints = &Spawn("name: Hints").AddComponent<FakeHints>();
        navigation = &Spawn("name: Navigation").AddComponent<FakeNavigation>();
        MissionInterface::SetHints(hints);
        MissionInterface::SetNavigation(navigation);
    }
    ~ObjectiveChannelTest() override {
        MissionInterface::SetHints({});
        MissionInterface::SetNavigation({});
    }

    template <class T>
    T& SpawnObjective(std::string_view yaml) {
        return *Spawn(yaml).GetComponent<T>();
    }

    static Location MakeLocation(LocationKind kind, std::int32_t stage) {
        Location location;
        location.kind = kind;
        location.requiredStage = stage;
        return location;
    }

    FakeHints* hints = nullptr;
    FakeNavigation* navigation = nullptr;
};

TEST_F(ObjectiveChannelTest, InterfaceGoalCompletesAtOnceOrOnItsOwnCode) {
    hints->goalHolds = true;
    auto& already = SpawnObjective<InterfaceStateObjective>("InterfaceStateObjective: {interfaceState: 0}");
    EXPECT_TRUE(already.OnActivate(nullptr));
    EXPECT_FALSE(already.IsListening());

    hints->goalHolds = false;
    auto& goal = SpawnObjective<InterfaceStateObjective>("InterfaceStateObjective: {interfaceState: 2}");
    EXPECT_FALSE(goal.OnActivate(nullptr));
    EventChannelRegistry::InterfaceEvent.Raise({}, InterfaceEventArgs(ScreenEvent::MapOpened));
    EXPECT_EQ(goal.EvaluateCompletion(), 0.0f);
    EventChannelRegistry::InterfaceEvent.Raise({}, InterfaceEventArgs(ScreenEvent::MenuOpened));
    EXPECT_EQ(goal.EvaluateCompletion(), 1.0f);

    // A restart asks for the goal again and leaves no listener.
    goal.OnReset();
    EXPECT_EQ(goal.EvaluateCompletion(), 0.0f);
    EXPECT_EQ(EventChannelRegistry::InterfaceEvent.Count(), 0u);
    EXPECT_EQ(hints->released, std::vector<std::int32_t>{2});
}

TEST_F(ObjectiveChannelTest, NavigationGoalTakesAnyLocationOfItsKindOrTheOneNumbered) {
    Location depot = MakeLocation(LocationKind::Depot, 0);
    Location yard = MakeLocation(LocationKind::StageYard, 2);
    Location otherYard = MakeLocation(LocationKind::StageYard, 3);

    auto& anyDepot = SpawnObjective<NavigationTargetObjective>("NavigationTargetObjective: {locationKind: 2}");
    navigation->target = &depot;
    EXPECT_TRUE(anyDepot.OnActivate(nullptr));

    auto& yardTwo =
        SpawnObjective<NavigationTargetObjective>("NavigationTargetObjective: {locationKind: 0, locationId: 2}");
    navigation->target = {};
    EXPECT_FALSE(yardTwo.OnActivate(nullptr));
    EventChannelRegistry::NavigationTargetChanged.Raise({}, NavigationTargetChangedArgs(&otherYard));
    EXPECT_EQ(yardTwo.EvaluateCompletion(), 0.0f);
    EventChannelRegistry::NavigationTargetChanged.Raise({}, NavigationTargetChangedArgs(&yard));
    EXPECT_EQ(yardTwo.EvaluateCompletion(), 1.0f);
    yardTwo.OnReset();
    EXPECT_EQ(yardTwo.EvaluateCompletion(), 0.0f);
    EXPECT_EQ(EventChannelRegistry::NavigationTargetChanged.Count(), 0u);
}

TEST_F(ObjectiveChannelTest, ActionsMatchTheirFlagsAsAWholeAndTheFirstRuleDecides) {
    struct Case {
        std::string_view yaml;
        GameplayActionArgs action;
        bool met;
    };
    // As the providers raise them: the guided mask as the code; a place's kind and stage as kind and value, a
    // piece's name as the label (with the cargo's kind 99), a machine's fleet id as the kind.
    const auto raised = [](std::int32_t mask, std::int32_t kind, std::int32_t value, std::string label = {}) {
        GameplayActionArgs args(std::move(label), kind);
        args.code = mask;
        args.value = value;
        return args;
    };
    GameplayActionArgs byId = raised(0x200, 7, 3);
    GameplayActionArgs byName = raised(0x400, 99, 0, "Gate");
    GameplayActionArgs any = raised(0x800, 0, 0);
    GameplayActionArgs extraBit = raised(0x801, 0, 0);
    // 0x300 is judged by the machine rule alone: the id fits, but no fleet knows machine 7.
    GameplayActionArgs machineAndId = raised(0x300, 7, 3);
    const Case cases[] = {
        {"ActionObjective: {actionFlags: 0x200, targetId: 7, targetSubId: 3}", byId, true},
        {"ActionObjective: {actionFlags: 0x200, targetId: 7, targetSubId: 4}", byId, false},
        {"ActionObjective: {actionFlags: 0x200, targetId: 7}", byId, true},
        {"ActionObjective: {actionFlags: 0x400, targetName: Gate}", byName, true},
        {"ActionObjective: {actionFlags: 0x800}", any, true},
        {"ActionObjective: {actionFlags: 0x800}", extraBit, false},
        {"ActionObjective: {actionFlags: 0x300, targetId: 7}", machineAndId, false},
    };
    for (const Case& c : cases) {
        auto& objective = SpawnObjective<ActionObjective>(c.yaml);
        objective.OnActivate(nullptr);
        EXPECT_EQ(hints->highlighted, objective.actionFlags);
        EventChannelRegistry::GameplayAction.Raise({}, c.action);
        EXPECT_EQ(objective.IsConditionMet(), c.met) << c.yaml;
        objective.OnStop(EndKind::MissionAborted);
        EXPECT_EQ(hints->highlighted, 0) << c.yaml;
    }
    EXPECT_EQ(EventChannelRegistry::GameplayAction.Count(), 0u);
}

/// A job restored with the game activates its goals before the game's interface takes hints: the highlight, without
/// which no menu reports the action, is made on the first frame that has them, and only once.
TEST_F(ObjectiveChannelTest, AnActionGoalRestoredBeforeTheInterfaceHighlightsOnceTheInterfaceIsThere) {
    MissionInterface::SetHints({});
    auto& objective = SpawnObjective<ActionObjective>("ActionObjective: {actionFlags: 264, machineTypeId: 16}");
    EXPECT_FALSE(objective.OnActivate(nullptr));
    EXPECT_EQ(objective.EvaluateCompletion(), 0.0f);
    EXPECT_EQ(hints->highlighted, 0);

    MissionInterface::SetHints(hints);
    EXPECT_EQ(objective.EvaluateCompletion(), 0.0f);
    EXPECT_EQ(hints->highlighted, 264);
    // Made once, it is not asked for again on every frame.
    hints->highlighted = 0;
    EXPECT_EQ(objective.EvaluateCompletion(), 0.0f);
    EXPECT_EQ(hints->highlighted, 0);
    objective.OnStop(EndKind::MissionAborted);
    EXPECT_EQ(EventChannelRegistry::GameplayAction.Count(), 0u);
}

TEST_F(ObjectiveChannelTest, AnInterfaceGoalRestoredBeforeTheInterfaceChecksOnceTheInterfaceIsThere) {
    MissionInterface::SetHints({});
    auto& pointed = SpawnObjective<InterfaceStateObjective>("InterfaceStateObjective: {interfaceState: 13}");
    auto& holding = SpawnObjective<InterfaceStateObjective>("InterfaceStateObjective: {interfaceState: 2}");
    EXPECT_FALSE(pointed.OnActivate(nullptr));
    EXPECT_EQ(pointed.EvaluateCompletion(), 0.0f);

    // The first frame with the interface shows the pointer, and only that frame.
    MissionInterface::SetHints(hints);
    EXPECT_EQ(pointed.EvaluateCompletion(), 0.0f);
    EXPECT_EQ(pointed.EvaluateCompletion(), 0.0f);
    EXPECT_EQ(hints->checks, 1);
    EventChannelRegistry::InterfaceEvent.Raise({}, InterfaceEventArgs(ScreenEvent::ShowroomOpened));
    EXPECT_EQ(pointed.EvaluateCompletion(), 1.0f);

    // A goal that the interface already holds when it comes up is met on that frame.
    MissionInterface::SetHints({});
    EXPECT_FALSE(holding.OnActivate(nullptr));
    MissionInterface::SetHints(hints);
    hints->goalHolds = true;
    EXPECT_EQ(holding.EvaluateCompletion(), 1.0f);
    pointed.OnMissionEnd(EndKind::MissionAborted);
    holding.OnMissionEnd(EndKind::MissionAborted);
    EXPECT_EQ(EventChannelRegistry::InterfaceEvent.Count(), 0u);
}

TEST_F(ObjectiveChannelTest, MachineStateGoalWatchesTheChangeItNames) {
    auto& fromDriving = SpawnObjective<MachineStateObjective>("MachineStateObjective: {fromState: 2, targetState: 4}");
    EXPECT_FALSE(fromDriving.OnActivate(nullptr));
    EventChannelRegistry::MachineStateChanged.Raise({}, MachineStateChangedArgs({}, 1, 4));
    EXPECT_FALSE(fromDriving.IsConditionMet());
    EventChannelRegistry::MachineStateChanged.Raise({}, MachineStateChangedArgs({}, 2, 4));
    EXPECT_TRUE(fromDriving.IsConditionMet());
    // Aborting stops the objective without ending it: it must not keep listening.
    fromDriving.OnStop(EndKind::MissionAborted);
    EXPECT_EQ(EventChannelRegistry::MachineStateChanged.Count(), 0u);
    fromDriving.OnReset();
    EXPECT_FALSE(fromDriving.IsConditionMet());

    auto& anyState = SpawnObjective<MachineStateObjective>("MachineStateObjective: {}");
    EXPECT_TRUE(anyState.OnActivate(nullptr));
}

TEST_F(ObjectiveChannelTest, TimerCountsUnscaledSecondsFromItsFirstEvaluation) {
    auto& timer = SpawnObjective<TimerObjective>("TimerObjective: {durationSeconds: 2}");
    RunFrames(1);
    EXPECT_EQ(timer.EvaluateCompletion(), 0.0f);
    RunSeconds(1.9);
    EXPECT_EQ(timer.EvaluateCompletion(), 0.0f);
    RunSeconds(0.2);
    EXPECT_EQ(timer.EvaluateCompletion(), 1.0f);
    timer.OnReset();
    EXPECT_EQ(timer.EvaluateCompletion(), 0.0f);
}

} // namespace
} // namespace sitework::test
