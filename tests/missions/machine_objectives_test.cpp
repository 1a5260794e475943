#include "data/localization/localization_manager.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/interface_events.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/objectives/action_objective.h"
#include "missions/objectives/coupling_objective.h"
#include "missions/objectives/deliver_cargo_objective.h"
#include "missions/objectives/hook_load_objective.h"
#include "missions/objectives/machine_part_value_objective.h"
#include "missions/objectives/surface_cover_objective.h"
#include "missions/objectives/use_machine_objective.h"
#include "missions/objectives/zone_reach_objective.h"
#include "support/engine_test.h"
#include "ui/popups/dialog_view.h"
#include "ui/popups/popup_manager.h"

#include <gtest/gtest.h>

#include <array>
#include <regex>

namespace sitework::test {
namespace {

/// A fleet of records only: a truck (1) and a crane truck (3) owned and in the world, and the paver (21), the
/// milling machine (22) and the spreader (23) that the dealer has; nothing spawned. A place manager for the zones
/// that objectives build.
constexpr std::string_view kFleet = R"(name: Fleet
FleetManager:
  records:
    - {id: 1, kindFlags: 1}
    - {id: 3, kindFlags: 1, features: [{id: 2, level: 2}]}
    - {id: 21}
    - {id: 22}
    - {id: 23}
)";

class MachineObjectiveTest : public EngineTest {
protected:
    MachineObjectiveTest() {
        LocalizationManager::LoadTexts(true);
        Spawn("LocationManager: {}");
        GameObject& object = Spawn(kFleet);
        fleet = object.GetComponent<FleetManager>();
        RunFrames(3);
        for (MachineRecord& record : fleet->records) {
            record.state = MachineRecord::kInUse;
        }
        TakeErrors();
    }

    template <class T>
    T& SpawnObjective(std::string_view yaml) {
        return *Spawn(yaml).GetComponent<T>();
    }

    Ref<MachineRecord> Record(std::int32_t id) { return fleet->GetMachineRecord(id); }

    Ref<FleetManager> fleet;
};

constexpr std::string_view kZone = R"(ZoneReachObjective:
  zoneSource: 2
  pointsInWorld: true
  points: [[0, 0, 0], [10, 0, 0], [10, 0, 10], [0, 0, 10]]
  machineTypeId: 3
  reachMode: )"; // 0 leave, 1 enter

TEST_F(MachineObjectiveTest, ZoneGoalsCompleteWhenTheirMachineComesOrIsAway) {
    // Nothing is in the new zone: leaving it holds at once.
    auto& leave = SpawnObjective<ZoneReachObjective>(std::string(kZone) + "0");
    EXPECT_TRUE(leave.OnActivate(nullptr));

    auto& enter = SpawnObjective<ZoneReachObjective>(std::string(kZone) + "1");
    EXPECT_FALSE(enter.OnActivate(nullptr));
    ASSERT_TRUE(enter.GetZone());
    EXPECT_EQ(enter.GetPointMarkers().size(), 4u);
    // Another machine, another place, or the machine leaving, change nothing.
    EventChannelRegistry::MachineLocationChanged.Raise({}, {Record(1), enter.GetZone(), true});
    EventChannelRegistry::MachineLocationChanged.Raise({}, {Record(3), enter.GetZone(), false});
    EXPECT_EQ(enter.EvaluateCompletion(), 0.0f);
    EventChannelRegistry::MachineLocationChanged.Raise({}, {Record(3), enter.GetZone(), true});
    EXPECT_EQ(enter.EvaluateCompletion(), 1.0f);

    // Cancelled, it takes its zone and markers away; with no reset pose set it moves no machine.
    const std::string zoneName = enter.GetZone()->name;
    enter.OnEnd(EndKind::ObjectiveCancelled);
    RunFrames(1);
    EXPECT_TRUE(enter.GetPointMarkers().empty());
    EXPECT_FALSE(LocationManager::Instance()->FindLocation(zoneName));
    EXPECT_EQ(EventChannelRegistry::MachineLocationChanged.Count(), 0u);
    enter.OnReset();
    EXPECT_EQ(enter.EvaluateCompletion(), 0.0f);
    TakeWarnings();
}

TEST_F(MachineObjectiveTest, AZoneGoalEndedByItsStageBeforeItFoundItsZonePutsNoMachineBack) {
    // A place that the town lacks, and a pose to put the machine back to on a cancel.
    auto& goal = SpawnObjective<ZoneReachObjective>(R"(ZoneReachObjective:
  zoneSource: 1
  locationName: NoSuchPlace
  machineTypeId: 3
  resetPose: {position: [1, 0, 1], euler: [0, 90, 0]}
)");
    EXPECT_FALSE(goal.OnActivate(nullptr));
    EXPECT_FALSE(goal.GetZone());
    EXPECT_EQ(TakeWarnings().size(), 1u);
    for (const EndKind kind : {EndKind::StageEndedNow, EndKind::ObjectiveCancelled}) {
        goal.OnEnd(kind);
        EXPECT_TRUE(TakeErrors().empty()) << "no machine is looked for to be put back";
        EXPECT_EQ(goal.EvaluateCompletion(), 0.0f);
    }
    EXPECT_EQ(EventChannelRegistry::MachineLocationChanged.Count(), 0u);
}

TEST_F(MachineObjectiveTest, AZoneGoalNamesItsMachineAsPartOfTheSentence) {
    Record(3)->modelName = "Excavator"; // "EX20 Delver excavator" in the text table
    const auto describe = [](std::int32_t machineTypeId) {
        return ZoneReachObjective::FormatDescription(static_cast<std::int32_t>(ZoneReachObjective::ReachMode::Enter),
                                                     static_cast<std::int32_t>(ZoneReachObjective::ZoneSource::Points),
                                                     0, machineTypeId, 0, 0, "");
    };
    const auto plain = [](const std::string& text) { return std::regex_replace(text, std::regex("<[^>]*>"), ""); };
    EXPECT_EQ(plain(describe(3)), "Bring the EX20 Delver excavator into the zone.");
    EXPECT_EQ(plain(describe(0)), "Bring a machine into the zone.");
}

// Each road tool's sentence names the machine that works it, once: the milling sentence read "with the the SW200
// Stripwell mill", and the paving and spreading ones named no machine at all.
TEST_F(MachineObjectiveTest, ARoadSurfaceGoalNamesItsMachineOnce) {
    struct Case {
        std::int32_t kind;
        std::int32_t machineId;
        const char* modelName;
        const char* opening;
        const char* ending;
    };
    const Case cases[] = {
        {SurfaceCoverObjective::kMilling, SurfaceCoverObjective::kMillingMachineId, "Mill",
         "Strip the old surface off the zone at ", " with the SW200 Stripwell mill."},
        {SurfaceCoverObjective::kPaving, SurfaceCoverObjective::kPaverMachineId, "Paver", "Pave the zone at ",
         " with the TV30 Tarvane paver."},
        {SurfaceCoverObjective::kSpreading, SurfaceCoverObjective::kSpreaderMachineId, "Spreader",
         "Spread the base course over the zone at ", " with the BS27 Gritlow spreader."},
    };
    const auto plain = [](const std::string& text) { return std::regex_replace(text, std::regex("<[^>]*>"), ""); };
    for (const Case& c : cases) {
        Record(c.machineId)->modelName = c.modelName;
        const std::string sentence = plain(SurfaceCoverObjective::FormatDescription(c.kind));
        EXPECT_TRUE(sentence.starts_with(c.opening)) << sentence;
        EXPECT_TRUE(sentence.ends_with(c.ending)) << sentence;
        EXPECT_EQ(sentence.find("the the"), std::string::npos) << sentence;
    }
}

TEST_F(MachineObjectiveTest, APartValueGoalSaysItsTargetIsAShareOfTheMachinesCapacity) {
    Record(3)->modelName = "Excavator";
    const auto plain = [](const std::string& text) { return std::regex_replace(text, std::regex("<[^>]*>"), ""); };
    constexpr std::int32_t kRising = 1;
    constexpr std::int32_t kFalling = 0;
    EXPECT_EQ(plain(MachinePartValueObjective::FormatDescription(3, true, kRising, 0.12f, MachineValueKind::LooseLoad,
                                                                 "", false)),
              "Fill the EX20 Delver excavator until it is 12% full.");
    EXPECT_EQ(plain(MachinePartValueObjective::FormatDescription(3, true, kFalling, 0.2f, MachineValueKind::AnyValue,
                                                                 "", false)),
              "Empty the EX20 Delver excavator until it is only 20% full.");
}

// The crane sentences name the load as a sentence does: they read "Hook Steel beam onto the crane of ...".
TEST_F(MachineObjectiveTest, AHookGoalNamesItsLoadAsPartOfTheSentence) {
    Record(3)->modelName = "Excavator";
    const auto plain = [](const std::string& text) { return std::regex_replace(text, std::regex("<[^>]*>"), ""); };
    constexpr auto kHooked = static_cast<std::int32_t>(HookLoadObjective::HookMode::Hooked);
    constexpr auto kReleased = static_cast<std::int32_t>(HookLoadObjective::HookMode::Released);
    EXPECT_EQ(plain(HookLoadObjective::FormatDescription(kHooked, "SteelBeam", 3)),
              "Hook the steel beam onto the crane of the EX20 Delver excavator.");
    EXPECT_EQ(plain(HookLoadObjective::FormatDescription(kReleased, "PipeBundle", 3)),
              "Set the bundle of pipes down from the crane of the EX20 Delver excavator.");
    EXPECT_EQ(plain(HookLoadObjective::FormatDescription(kHooked, "", 0)),
              "Hook a load onto the crane of any machine.");
}

TEST_F(MachineObjectiveTest, HookGoalsWatchTheirMachineAndLoad) {
    // Nothing hangs on any hook: a release goal is met on its first frame.
    auto& released = SpawnObjective<HookLoadObjective>("HookLoadObjective: {machineTypeId: 3, hookMode: 1}");
    EXPECT_FALSE(released.OnActivate(nullptr));
    EXPECT_EQ(released.EvaluateCompletion(), 1.0f);

    auto& anyLoad = SpawnObjective<HookLoadObjective>("HookLoadObjective: {machineTypeId: 3}");
    EXPECT_FALSE(anyLoad.OnActivate(nullptr));
    EventChannelRegistry::HookLoadChanged.Raise({}, {true, "pipe_bundle", "", 1});
    EventChannelRegistry::HookLoadChanged.Raise({}, {false, "pipe_bundle", "", 3});
    EXPECT_EQ(anyLoad.EvaluateCompletion(), 0.0f);
    EventChannelRegistry::HookLoadChanged.Raise({}, {true, "pipe_bundle", "", 3});
    EXPECT_EQ(anyLoad.EvaluateCompletion(), 1.0f);

    auto& beams = SpawnObjective<HookLoadObjective>("HookLoadObjective: {machineTypeId: 3, loadName: steel_beam}");
    beams.OnActivate(nullptr);
    EventChannelRegistry::HookLoadChanged.Raise({}, {true, "pipe_bundle", "", 3});
    EventChannelRegistry::HookLoadChanged.Raise({}, {true, "steel_beam_1", "pipe_bundle", 3});
    EXPECT_EQ(beams.EvaluateCompletion(), 0.0f);
    // The crane's hook names the piece and gives its cargo type as the kind.
    EventChannelRegistry::HookLoadChanged.Raise({}, {true, "piece_7", "steel_beam", 3});
    EXPECT_EQ(beams.EvaluateCompletion(), 1.0f);
    // A restart or an abort leaves no handler behind.
    beams.OnStop(EndKind::StageRestarted);
    anyLoad.OnReset();
    EXPECT_EQ(EventChannelRegistry::HookLoadChanged.Count(), 0u);
}

TEST_F(MachineObjectiveTest, MachineGoalByTypeWithoutATypeCompletesWithAnError) {
    auto& none = SpawnObjective<UseMachineObjective>("UseMachineObjective: {}");
    EXPECT_TRUE(none.OnActivate(nullptr));
    EXPECT_EQ(TakeErrors().size(), 1u);
    auto& truck = SpawnObjective<UseMachineObjective>("UseMachineObjective: {machineTypeId: 1}");
    EXPECT_FALSE(truck.OnActivate(nullptr));
    EXPECT_EQ(truck.EvaluateCompletion(), 0.0f);
}

/// A machine's menu entry, guided: the entry's use comes as a machine's menu raises it, the guide's mask as the code
/// and the machine's fleet id as the kind; only the machine of the goal's type, with the whole mask, meets it.
TEST_F(MachineObjectiveTest, AnActionGoalIsMetByTheGuidedEntryOfItsMachine) {
    auto& goal = SpawnObjective<ActionObjective>("ActionObjective: {actionFlags: 264, machineTypeId: 3}");
    EXPECT_FALSE(goal.OnActivate(nullptr));
    const auto used = [](std::int32_t machineId, std::int32_t mask) {
        GameplayActionArgs args(machineId, 0);
        args.kind = machineId;
        args.value = 0;
        args.code = mask;
        EventChannelRegistry::GameplayAction.Raise({}, args);
    };
    used(1, 264);
    used(3, 256);
    EXPECT_EQ(goal.EvaluateCompletion(), 0.0f) << "another machine, or another entry";
    used(3, 264);
    EXPECT_EQ(goal.EvaluateCompletion(), 1.0f);
    goal.OnStop(EndKind::MissionAborted);
    EXPECT_EQ(EventChannelRegistry::GameplayAction.Count(), 0u);
}

TEST_F(MachineObjectiveTest, CouplingGoalsSettleAtOnceOrWatchTheLoadChannel) {
    struct Case {
        std::string_view yaml;
        bool completeAtOnce;
        bool listens;
    };
    const Case cases[] = {
        // No truck carries anything: unloaded holds at once, loaded waits for a loading.
        {"CouplingObjective: {couplingMode: 1, carrierFilter: {machineTypeId: 1}}", true, false},
        {"CouplingObjective: {couplingMode: 0, carrierFilter: {machineTypeId: 1}}", false, true},
        // Without the check nothing is watched: unloaded holds, loaded waits for good.
        {"CouplingObjective: {couplingMode: 1, skipInitialCheck: 1}", true, false},
        {"CouplingObjective: {couplingMode: 0, skipInitialCheck: 1}", false, false},
    };
    for (const Case& c : cases) {
        auto& objective = SpawnObjective<CouplingObjective>(c.yaml);
        EXPECT_EQ(objective.OnActivate(nullptr), c.completeAtOnce) << c.yaml;
        EXPECT_EQ(EventChannelRegistry::MachineLoadChanged.Count(), c.listens ? 1u : 0u) << c.yaml;
        // A loading by no machine is no loading.
        EventChannelRegistry::MachineLoadChanged.Raise({}, MachineLoadChangedArgs(true, {}, {}));
        EXPECT_EQ(objective.IsConditionMet(), c.completeAtOnce) << c.yaml;
        objective.OnStop(EndKind::MissionAborted);
        EXPECT_EQ(EventChannelRegistry::MachineLoadChanged.Count(), 0u) << c.yaml;
    }
}

TEST_F(MachineObjectiveTest, ACouplingGoalTellsWhatGoesOntoWhatInItsPopup) {
    Instantiate(Resources::LoadPrefab("ui/popups/popups"));
    Record(1)->modelName = "Flatbed";
    Record(3)->modelName = "Excavator";
    auto& objective = SpawnObjective<CouplingObjective>(
        "CouplingObjective: {couplingMode: 0, carrierFilter: {machineTypeId: 1}, attachedFilter: {machineTypeId: 3}}");
    objective.ShowInformation();
    RunFrames(3);
    const Ref<DialogView> dialog = PopupManager::Instance()->dialogView;
    ASSERT_TRUE(dialog->IsOpen()) << "a tap on Job, or the step that tells the task, shows it";
    EXPECT_EQ(std::regex_replace(dialog->bodyText->GetText(), std::regex("<[^>]*>"), ""),
              "Load the EX20 Delver excavator onto the FT3 Carrow flatbed truck.");
    dialog->OnConfirmClicked();
    RunFrames(2);
    EXPECT_FALSE(dialog->IsOpen());
}

TEST_F(MachineObjectiveTest, AZoneGoalsPopupPutsOkFirstAndShowTheWaySecondAsADeliverysDoes) {
    Instantiate(Resources::LoadPrefab("ui/popups/popups"));
    auto& zone = SpawnObjective<ZoneReachObjective>(std::string(kZone) + "1");
    auto& delivery = SpawnObjective<DeliverCargoObjective>("DeliverCargoObjective: {}");
    const Ref<DialogView> dialog = PopupManager::Instance()->dialogView;
    const std::array<MissionObjective*, 2> objectives{&zone, &delivery};
    for (MissionObjective* objective : objectives) {
        objective->ShowInformation();
        RunFrames(3);
        ASSERT_TRUE(dialog->IsOpen());
        EXPECT_EQ(dialog->Current().confirmText, "OK") << objective->GetDebugText();
        EXPECT_FALSE(dialog->Current().onConfirm) << "OK only closes the popup";
        EXPECT_EQ(dialog->Current().cancelText, "Show the way") << objective->GetDebugText();
        EXPECT_TRUE(dialog->Current().onCancel);
        dialog->OnConfirmClicked();
        RunFrames(12);
        EXPECT_FALSE(dialog->IsOpen());
    }
    TakeWarnings();
}

/// A part that shows a fixed value.
struct FixedValuePart final : IMachineValuePart {
    float value = 0;
    MachineValueKind kind = MachineValueKind::LooseLoad;
    float GetValue() const override { return value; }
    float GetNormalizedValue() const override { return value; }
    std::int32_t GetValueKind() const override { return static_cast<std::int32_t>(kind); }
};

TEST_F(MachineObjectiveTest, PartValuesRiseToTheirTargetOrComeDownToIt) {
    struct Case {
        std::string_view settings;
        float value;
        float completion;
    };
    const Case cases[] = {
        // Coming down from 1 to 0.2.
        {"compareMode: 2, targetValue: 0.2", 1.0f, 0.0f},
        {"compareMode: 2, targetValue: 0.2", 0.6f, 0.5f},
        {"compareMode: 2, targetValue: 0.2", 0.2f, 1.0f},
        {"compareMode: 2, targetValue: 0.2", 0.1f, 1.0f},
        // Rising to 0.8.
        {"compareMode: 1, targetValue: 0.8", 0.4f, 0.5f},
        {"compareMode: 1, targetValue: 0.8", 0.9f, 1.0f},
        // Of another kind, nothing; without a target, the value over the divisor, and nothing without a divisor.
        {"targetValue: 0.8, valueKind: TankContent", 0.9f, 0.0f},
        {"useTarget: false, valueDivisor: 0.5", 0.25f, 0.5f},
        {"useTarget: false", 0.25f, 0.0f},
    };
    for (const Case& c : cases) {
        auto& objective =
            SpawnObjective<MachinePartValueObjective>(fmt::format("MachinePartValueObjective: {{{}}}", c.settings));
        FixedValuePart part;
        part.value = c.value;
        EXPECT_NEAR(objective.MeasurePart(part), c.completion, 1e-5f) << c.settings << " at " << c.value;
    }
}

} // namespace
} // namespace sitework::test
