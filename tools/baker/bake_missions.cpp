/*
 * Bakes one mission definition for each prefab that lies directly in the missions folder.
 * BakeMissions picks the prefabs and starts a single engine for the whole loop; for each file it
 * derives a resource path and a mission name, then hands the context a callback that runs
 * BakeDefinition. That instantiates the prefab, checks its Mission, prepares the data and returns
 * it serialized.
 */
#include "baker/bake_steps.h"
#include "data/datafile/data_file_section.h"
#include "engine/core/engine.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/object.h"
#include "engine_api/resources/resources.h"
#include "foundation/io/bytes.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_document.h"
#include "missions/data/mission_manager.h"
#include "missions/runtime/mission.h"

#include <fmt/format.h>

namespace sitework::baker {

namespace {
constexpr std::string_view kPrefabSuffix = ".prefab.yaml";
constexpr std::string_view kMissionFolder = "missions";

/// The prefab's path as resources name it: below the content folder, without the suffix.
std::string ResourcePath(const std::filesystem::path& contentFolder, const std::filesystem::path& file) {
    // The file must end in kPrefabSuffix, since its length is cut off unchecked:
    // `missions/dig.prefab.yaml` becomes `missions/dig`.
    std::string relative = file.lexically_relative(contentFolder).generic_string();
    relative.resize(relative.size() - kPrefabSuffix.size());
    return relative;
}

Bytes BakeDefinition(const std::string& prefabPath, const std::string& missionName) {
    const Ref<GameObject> prefab = Resources::LoadPrefab(prefabPath);
    const Ref<GameObject> instance = Instantiate(prefab);
    const Ref<Mission> mission = instance->GetComponent<Mission>();
    if (!mission) {
        throw FormatError(fmt::format("{} has no Mission at its root", prefabPath));
    }
    // The output file is named after the prefab file, so a differing name inside the data stops
    // the bake.
    if (mission->data->name != missionName) {
        throw FormatError(fmt::format("{} names its mission {}: the definition is found by the file's name {}",
                                      prefabPath, mission->data->name, missionName));
    }
    mission->PrepareData();
    mission->data->version = MissionDocument::kVersion.Number();
    MissionDocument document;
    document.mission.Add(*mission->data);
    DestroyImmediate(instance);
    return document.ToBytes();
}
} // namespace

void BakeMissions(BakeContext& context) {
    const std::filesystem::path folder = context.ContentFolder() / kMissionFolder;
    Paths prefabs;
    for (const auto& file : context.FindSources(kPrefabSuffix)) {
        // Prefabs elsewhere, also in subfolders of the missions folder, are passed over.
        if (file.parent_path() == folder) {
            prefabs.push_back(file);
        }
    }
    if (prefabs.empty()) {
        return;
    }
    // The prefabs are prepared as the game would load them, which needs an engine; a headless one opens no window.
    engine::RunSettings settings;
    settings.dataDirectory = std::filesystem::temp_directory_path() / "sitework-baker";
    engine::Engine engine(settings);
    for (const auto& file : prefabs) {
        const std::string prefabPath = ResourcePath(context.ContentFolder(), file);
        // Cut at the first dot, unlike the resource path: `dig.b.prefab.yaml` gives the name `dig`
        // but the path `missions/dig.b`.
        const std::string missionName = file.filename().string().substr(0, file.filename().string().find('.'));
        const std::string output =
            fmt::format("{}{}{}", MissionManager::kDefinitionPrefix, missionName, MissionManager::kDefinitionSuffix);
        // Each definition lists all the mission prefabs as its sources, not just its own.
        context.Bake(output, prefabs, [&] { return BakeDefinition(prefabPath, missionName); });
    }
}

} // namespace sitework::baker
