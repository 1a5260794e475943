/// Assets and prefabs by path. A path is relative to the content folder and has no suffix: "machines/tipper".
#pragma once

#include "engine_api/resources/asset.h"
#include "engine_api/resources/async_operation.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <typeinfo>

namespace sitework {

/// Each file is read once and its result shared. A missing file quietly gives none; a broken one logs its error and
/// gives none. No path leads out of the content folders.
class Resources {
public:
    template <std::derived_from<Asset> T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadAsset(path, typeid(T)));
    }

    template <std::derived_from<Asset> T>
    static AssetRequest<T> LoadAsync(std::string_view path) {
        return AssetRequest<T>(RequestAsset(path, typeid(T)));
    }

    /// The pattern to hand to `Instantiate`. It stays loaded.
    static Ref<GameObject> LoadPrefab(std::string_view path);
    static PrefabRequest LoadPrefabAsync(std::string_view path);

    /// Gives up a hold on an asset (moved in; none is allowed), and forgets the asset if that was the last.
    static void UnloadAsset(std::shared_ptr<Asset> asset);
    /// Forgets every asset that nothing holds.
    static void UnloadUnusedAssets();

    /// Where a file (with its suffix) is: in the extra folders, the content folder or the baked one.
    static std::optional<std::filesystem::path> FindFile(std::string_view relativePath);

private:
    static std::shared_ptr<Asset> LoadAsset(std::string_view path, const std::type_info& type);
    static std::shared_ptr<const AsyncOperation::State> RequestAsset(std::string_view path, const std::type_info& type);
};

} // namespace sitework
