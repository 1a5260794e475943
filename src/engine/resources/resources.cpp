// Assets and prefabs by path.
#include "engine_api/resources/resources.h"

#include "engine/resources/resource_store.h"
#include "engine/resources/type_registry.h"
#include "engine_api/system/log.h"

namespace sitework {

using engine::ResourceStore;

// An operation that is already done ends the routine without waiting a frame. It is taken by
// value, so the suspended routine has its own copy.
Routine AsyncOperation::UntilDone(AsyncOperation operation) {
    while (!operation.IsDone()) {
        co_await NextFrame();
    }
}

// Null stands for both a missing asset and one that failed to read; the caller cannot tell them
// apart from the result.
std::shared_ptr<Asset> Resources::LoadAsset(std::string_view path, const std::type_info& type) {
    std::shared_ptr<Asset> asset;
    RunGuarded([&] { asset = ResourceStore::Get().Load(path, type); });
    return asset;
}

std::shared_ptr<const AsyncOperation::State> Resources::RequestAsset(std::string_view path,
                                                                     const std::type_info& type) {
    std::vector<std::string> files;
    for (const AssetLoader& loader : engine::AssetLoaders()) {
        // Only files for YAML loaders are parsed ahead. Whatever other loaders read is read when
        // the request completes, within a frame.
        if (loader.readYaml && *loader.type == type) {
            files.push_back(fmt::format("{}{}", path, loader.suffix));
        }
    }
    // The path is copied because the view may be gone by then; the type can be captured by
    // reference, as type_info objects last until the program ends.
    return ResourceStore::Get().Request(files, [path = std::string(path), &type](AsyncOperation::State& state) {
        // Finds the parsed document in the store, so the frame pays for building the asset but not
        // for parsing that file again.
        state.asset = LoadAsset(path, type);
    });
}

Ref<GameObject> Resources::LoadPrefab(std::string_view path) {
    // Returned from within the guard, not set there: g++ 12 at -O2 keeps such a local reference in registers and, when
    // the load throws, hands back whatever they held in place of the unset reference.
    try {
        return ResourceStore::Get().Prefab(path);
    } catch (...) {
        Log::CurrentException();
    }
    return {};
}

PrefabRequest Resources::LoadPrefabAsync(std::string_view path) {
    // Just the prefab's own file is parsed ahead. Other prefabs that it contains or refers to are
    // looked up, and parsed if need be, while it is built.
    return PrefabRequest(ResourceStore::Get().Request(
        std::array{std::string(path) + engine::kPrefabSuffix},
        [path = std::string(path)](AsyncOperation::State& state) { state.prefab = LoadPrefab(path); }));
}

void Resources::UnloadAsset(std::shared_ptr<Asset> asset) {
    if (const Asset* released = asset.get()) {
        // Let go first, since this reference would itself make the asset look used. After that the
        // raw pointer is only compared. A caller that keeps its own copy keeps the asset loaded.
        asset.reset();
        ResourceStore::Get().ForgetUnused(released);
    }
}

void Resources::UnloadUnusedAssets() {
    ResourceStore::Get().ForgetUnused();
}

std::optional<std::filesystem::path> Resources::FindFile(std::string_view relativePath) {
    return ResourceStore::Get().FindFile(relativePath);
}

// An empty node means no asset and is no error. A scalar is a path and goes through the store, so
// those who name it share one asset, and here a missing file is an error.
std::shared_ptr<Asset> detail::ReadAsset(const ContentNode& node, const std::type_info& type) {
    if (node.IsEmpty()) {
        return nullptr;
    }
    if (node.IsScalar()) {
        std::shared_ptr<Asset> asset = ResourceStore::Get().Load(node.Text(), type);
        if (!asset) {
            node.Fail(fmt::format("there is no {} at '{}'", engine::ReadableName(type), node.Text()));
        }
        return asset;
    }
    for (const AssetLoader& loader : engine::AssetLoaders()) {
        if (loader.readYaml && *loader.type == type) {
            // An asset written out in place is not put in the store: each read of such a node
            // makes a new one.
            return loader.readYaml(node);
        }
    }
    // Reached when the value is neither empty nor a path and no YAML loader makes this type, so it
    // can only come from a file of its own.
    node.Fail(fmt::format("the path of a {} is expected here", engine::ReadableName(type)));
}

} // namespace sitework
