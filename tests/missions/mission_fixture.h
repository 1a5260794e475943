/// A running engine with a profile of its own, and the missions of the content folder loaded as the game loads
/// them: the prefab instantiated and bound to the definition that the baker would write for it.
#pragma once

#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/localization/localization_manager.h"
#include "data/serializer/binary_serializer.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "foundation/io/file_store.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_document.h"
#include "missions/data/mission_progress_record.h"
#include "missions/runtime/mission.h"
#include "support/engine_test.h"
#include "support/temporary_directory.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>

namespace sitework::test {

class MissionTest : public EngineTest {
protected:
    MissionTest() {
        LocalizationManager::LoadTexts(true);
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        GameFlags::Set(0);
        SaveSlotManager::SelectSlot(1);
    }

    GameState& Profile() { return SaveSlotManager::GetCurrentGameState(); }

    /// The definition the baker writes for the prefab, read back as the mission manager reads it.
    static std::shared_ptr<MissionData> BakeDefinition(std::string_view prefabPath) {
        const Ref<Mission> source = Instantiate(Resources::LoadPrefab(prefabPath))->GetComponent<Mission>();
        source->PrepareData();
        source->data->version = MissionDocument::kVersion.Number();
        const Bytes bytes = BinarySerializer::ToBytes(*source->data);
        Destroy(&source->GetGameObject());
        return std::make_shared<MissionData>(
            BinarySerializer::Deserialize<MissionData>(bytes, MissionDocument::kVersion));
    }

    /// The prefab `missions/<name>.prefab.yaml` in the content as the game finds it, with the mission file that the
    /// baker makes of it beside it.
    void WriteMission(std::string_view name, std::string_view prefabYaml) {
        const std::string prefab = fmt::format("missions/{}", name);
        WriteContent(prefab + ".prefab.yaml", prefabYaml);
        MissionDocument document;
        document.mission.Add(*BakeDefinition(prefab));
        const Bytes bytes = document.ToBytes();
        WriteContent(prefab + ".mission", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    /// A mission of one stage that waits on a placeholder objective, written as `WriteMission` does. `data` is the
    /// rest of its definition, as "needsArea: false".
    void WriteWaitingMission(std::string_view name, std::string_view data) {
        WriteMission(name, fmt::format(R"(
Mission:
  data: {{name: {}, {}}}
  stages: [Stage]
children:
  - name: Stage
    MissionStage: {{data: {{name: stage0}}, topObjectives: [Wait]}}
    children: [{{name: Wait, PlaceholderObjective: {{}}}}]
)",
                                       name, data));
    }

    /// A new instance of the prefab, bound to its baked definition and reset, ready to start.
    Ref<Mission> LoadMission(std::string_view prefabPath) {
        const std::shared_ptr<MissionData> definition = BakeDefinition(prefabPath);
        const Ref<Mission> mission = Instantiate(Resources::LoadPrefab(prefabPath))->GetComponent<Mission>();
        EXPECT_TRUE(mission->SetData(definition));
        mission->Reset();
        return mission;
    }

    /// The player quits: the mission's progress as the game saves it, read back from its bytes, and the mission gone
    /// with the scene a frame later.
    MissionProgressRecord Quit(const Ref<Mission>& mission) {
        MissionProgressRecord saved =
            BinarySerializer::Deserialize<MissionProgressRecord>(BinarySerializer::ToBytes(mission->MakeState()));
        Destroy(&mission->GetGameObject());
        RunFrames(1);
        return saved;
    }

    /// Frames in which the mission is updated as the mission manager updates it.
    void PlayFrames(const Ref<Mission>& mission, int count) {
        for (int i = 0; i < count; ++i) {
            if (mission) {
                mission->Tick();
            }
            RunFrames(1);
        }
    }

private:
    TemporaryDirectory folder;
};

} // namespace sitework::test
