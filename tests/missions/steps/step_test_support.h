/// What the tests of the mission steps share: the tutorial hints recorded instead of shown, and a mission of two
/// stages whose first task carries the steps under test.
#pragma once

#include "engine_api/objects/behaviour.h"
#include "missions/mission_fixture.h"
#include "missions/runtime/mission_interface.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace sitework::test {

/// Writes down the hint calls that the steps make, in order.
class RecordedHints : public Behaviour, public IInterfaceHints {
public:
    bool ShowControlHint(std::int32_t control, std::int32_t notice) override {
        calls.push_back(fmt::format("show control {} {}", control, notice));
        return hudShown;
    }
    void HideControlHint(std::int32_t control, std::int32_t notice) override {
        calls.push_back(fmt::format("hide control {} {}", control, notice));
    }
    void ShowPointer(bool autoHide, std::int32_t style, const Vector3& at) override {
        calls.push_back(fmt::format("show pointer {} {} {} {} {}", autoHide, style, at.x, at.y, at.z));
    }
    void HidePointer() override { calls.push_back("hide pointer"); }
    bool CheckInterfaceState(std::int32_t, bool) override { return false; }
    void ReleaseInterfaceState(std::int32_t, bool) override {}
    void HighlightActionButtons(std::int32_t, bool) override {}
    void ClearActionButtons(std::int32_t, bool) override {}
    void OpenPageFor(const MissionData&) override {}

    bool hudShown = true;
    std::vector<std::string> calls;
};

class StepTest : public MissionTest {
protected:
    StepTest() {
        hints = &GameObject::Create("Hints").AddComponent<RecordedHints>();
        MissionInterface::SetHints(Ref<IInterfaceHints>(hints));
    }
    ~StepTest() override { MissionInterface::SetHints({}); }

    /// A mission `step_test` of two stages with a waiting task each; the first task's start steps are the objects of
    /// `stepsYaml` (a YAML list of objects under a `Steps` object), listed by `startSteps`.
    Ref<Mission> StartMission(std::string_view stepsYaml, std::string_view startSteps) {
        // A flow list that runs over lines must stay indented below its key.
        std::string steps(stepsYaml);
        for (std::size_t at = steps.find('\n'); at != std::string::npos; at = steps.find('\n', at + 1)) {
            steps.insert(at + 1, "          ");
        }
        WriteContent("missions/step_test.prefab.yaml", fmt::format(R"(
name: Step Test
Mission:
  data: {{name: step_test, needsArea: false, missionKind: 1}}
  stages: [Stage0, Stage1]
children:
  - name: Stage0
    MissionStage:
      data: {{name: stage0}}
      topObjectives: [Task]
    children:
      - name: Task
        PlaceholderObjective:
          data: {{name: obj0, quantity: 1, unitPrice: 100}}
          startSteps: {}
      - name: Steps
        children: {}
  - name: Stage1
    MissionStage:
      data: {{name: stage1}}
      topObjectives: [Task]
    children:
      - name: Task
        PlaceholderObjective:
          data: {{name: obj1, quantity: 1, unitPrice: 100}}
)",
                                                                   startSteps, steps));
        const Ref<Mission> mission = LoadMission("missions/step_test");
        mission->StartCoroutine(mission->CreateStartRoutine(std::nullopt));
        PlayFrames(mission, 2);
        return mission;
    }

    template <class Step>
    Ref<Step> StepNamed(const Ref<Mission>& mission, std::string_view name) {
        return mission->GetTransform().Find(fmt::format("Stage0/Steps/{}", name))->GetGameObject().GetComponent<Step>();
    }
    Ref<MissionObjective> FirstTask(const Ref<Mission>& mission) {
        return mission->GetTransform().Find("Stage0/Task")->GetGameObject().GetComponent<MissionObjective>();
    }
    /// Plays until the time has passed.
    void PlaySeconds(const Ref<Mission>& mission, double seconds) {
        PlayFrames(mission, static_cast<int>(seconds * 30));
    }

    RecordedHints* hints = nullptr;
};

} // namespace sitework::test
