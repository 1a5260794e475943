// Loading and unloading scenes, which are named by their content path: "scenes/main".
#include "engine_api/resources/scene_manager.h"

#include "engine/objects/life_cycle.h"
#include "engine/resources/hierarchy_builder.h"
#include "engine/resources/resource_store.h"

namespace sitework {

using engine::LifeCycle;
using engine::ResourceStore;
using engine::Scene;

namespace {

// Compares whole paths and returns the first match. The pointer leads into the life cycle's own
// list, so use it at once and don't keep it.
Scene* FindScene(std::string_view path) {
    auto& scenes = LifeCycle::Get().Scenes();
    const auto scene = std::ranges::find(scenes, path, &Scene::path);
    return scene == scenes.end() ? nullptr : &*scene;
}

} // namespace

void SceneManager::LoadScene(std::string_view path, LoadMode mode) {
    const std::string file = std::string(path) + engine::kSceneSuffix;
    const ContentNode* document = ResourceStore::Get().FindDocument(file);
    if (!document) {
        throw ContentError(file, 1, "there is no such scene");
    }
    // The new scene is found and built before any old one is removed, so a missing document throws
    // while the loaded scenes are still untouched.
    engine::HierarchyBuilder builder{std::string(path)};
    builder.AddScene(*document);
    builder.ReadFields(true);

    LifeCycle& lifeCycle = LifeCycle::Get();
    // Only Single empties the list; in any other mode the new scene joins those already there.
    while (mode == LoadMode::Single && !lifeCycle.Scenes().empty()) {
        lifeCycle.RemoveScene(lifeCycle.Scenes().back());
    }
    Scene& scene = lifeCycle.AddScene(std::string(path));
    // Moving a root takes it away from the builder's root, so the loop walks a snapshot of the
    // children and not the list that it changes.
    for (const Ref<Transform>& root : builder.Root().GetTransform().ChildrenSnapshot()) {
        LifeCycle::Move(*root, nullptr, scene);
        LifeCycle::FinishBuilding(*root);
    }
    lifeCycle.RefreshActivity(scene.roots);
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view path, LoadMode mode) {
    // Both the file name and the captured path are copies, because the caller's view may be gone
    // by the time the callback runs LoadScene.
    return AsyncOperation(ResourceStore::Get().Request(
        std::array{std::string(path) + engine::kSceneSuffix},
        [path = std::string(path), mode](AsyncOperation::State&) { LoadScene(path, mode); }));
}

bool SceneManager::UnloadScene(std::string_view path) {
    Scene* scene = FindScene(path);
    if (scene) {
        // The scene goes at the end of the frame, so true means that it was found, not that it is
        // already gone.
        LifeCycle::Get().RemoveSceneAtEndOfFrame(*scene);
    }
    return scene != nullptr;
}

bool SceneManager::IsLoaded(std::string_view path) {
    return FindScene(path) != nullptr;
}

std::string SceneManager::ActiveScene() {
    return LifeCycle::Get().ActiveScene().path;
}

} // namespace sitework
