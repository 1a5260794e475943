/// Finds content files and keeps what was made of them. Unlike `Resources`, it throws what is wrong with a file.
#pragma once

#include "engine/core/engine_system.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/asset_loader.h"
#include "engine_api/resources/async_operation.h"

#include <future>
#include <map>
#include <typeindex>

namespace sitework::engine {

inline constexpr char kPrefabSuffix[] = ".prefab.yaml";
inline constexpr char kSceneSuffix[] = ".scene.yaml";

/// Every registered loader.
std::span<const AssetLoader> AssetLoaders();

class ResourceStore : public SingleSystem<ResourceStore> {
public:
    using Completion = std::function<void(AsyncOperation::State&)>;

    ResourceStore();

    // Each gives none when there is no such file.
    std::optional<std::filesystem::path> FindFile(std::string_view relativePath) const;
    const ContentNode* FindDocument(const std::string& relativePath);
    std::shared_ptr<Asset> Load(std::string_view path, const std::type_info& type);
    Ref<GameObject> Prefab(std::string_view path);

    /// Parses the YAML files on a worker, then calls `complete` at the start of a frame. Requests end in their order.
    std::shared_ptr<const AsyncOperation::State> Request(std::span<const std::string> yamlFiles, Completion complete);

    /// Forgets the assets that nothing else holds: all of them, or only the given one.
    void ForgetUnused(const Asset* only = nullptr);

    void BeginFrame() override;

private:
    using AssetKey = std::pair<std::type_index, std::string>;
    using Documents = std::map<std::string, ContentNode>;

    struct PendingRequest {
        std::shared_ptr<AsyncOperation::State> state;
        std::future<Documents> parsed;
        Completion complete;
    };

    std::shared_ptr<Asset> Read(const AssetLoader& loader, const std::string& path);

    std::vector<std::filesystem::path> roots;
    /// Prefabs and scenes, which are built again from them, and collections, which hold many assets.
    Documents documents;
    /// Files of one asset each, read since the outermost load began: forgotten when it ends.
    std::vector<std::string> documentsRead;
    std::map<AssetKey, std::shared_ptr<Asset>> assets;
    std::vector<AssetKey> assetsBeingRead;
    std::map<std::string, Ref<GameObject>, std::less<>> prefabs;
    std::vector<std::string> prefabsBeingRead; // with those that they refer to
    std::vector<PendingRequest> requests;
};

} // namespace sitework::engine
