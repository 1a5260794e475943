// Loads every file of a content folder, to find the broken ones before a player does.
#include "engine/resources/content_check.h"

#include "engine/resources/hierarchy_builder.h"
#include "engine/resources/resource_store.h"

#include <set>

namespace sitework::engine {
namespace {

// Walks a folder and puts each regular file through the same loading as the engine's own,
// gathering what is thrown. CheckContent passes a path relative to the folder on to CheckFile,
// which picks the way of loading by suffix or leading folder. Files that are neither prefab, scene
// nor constants go to CheckAsset, once for each matching loader.
void CheckAsset(const AssetLoader& loader, const std::string& file) {
    ResourceStore& store = ResourceStore::Get();
    const std::string path = file.substr(0, file.size() - loader.suffix.size());
    if (loader.isCollection) {
        // A collection holds one asset for each top-level key: the key "ok" in a file whose path
        // is "icons" loads as "icons/ok".
        for (const ContentNode& entry : store.FindDocument(file)->Entries()) {
            store.Load(path + "/" + entry.Key(), *loader.type);
        }
    } else if (loader.type && !store.Load(path, *loader.type)) {
        throw ContentError(file, 1, "this file gives no asset");
    }
}

void CheckFile(const std::string& file) {
    ResourceStore& store = ResourceStore::Get();
    if (file.ends_with(kPrefabSuffix)) {
        store.Prefab(file.substr(0, file.rfind(kPrefabSuffix)));
    } else if (file.ends_with(kSceneSuffix)) {
        HierarchyBuilder builder(file);
        builder.AddScene(*store.FindDocument(file));
        builder.ReadFields(true);
    } else if (file.starts_with("constants/")) {
        // Constants are only parsed, and are caught before the loaders, whose suffixes they need
        // not match.
        store.FindDocument(file);
    } else {
        const auto readsFile = [&](const AssetLoader& loader) { return file.ends_with(loader.suffix); };
        if (std::ranges::none_of(AssetLoaders(), readsFile)) {
            throw ContentError(file, 1, "nothing reads files with this suffix");
        }
        // Loaders may share a suffix, so the search goes on after the first match.
        for (const AssetLoader& loader : AssetLoaders()) {
            if (readsFile(loader)) {
                CheckAsset(loader, file);
            }
        }
    }
}

} // namespace

std::vector<std::string> CheckContent(const std::filesystem::path& folder) {
    std::set<std::string> problems; // a broken prefab fails in the same words wherever it is used
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // The try stands inside the loop so that one broken file doesn't hide the problems of the
        // next.
        try {
            if (entry.is_regular_file()) {
                CheckFile(entry.path().lexically_relative(folder));
            }
        } catch (const std::exception& error) {
            problems.insert(error.what());
        }
    }
    return {problems.begin(), problems.end()};
}

} // namespace sitework::engine
