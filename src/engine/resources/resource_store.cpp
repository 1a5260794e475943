// Finds content files and keeps what was made of them.
#include "engine/resources/resource_store.h"

#include "engine/core/engine.h"
#include "engine/resources/hierarchy_builder.h"
#include "engine/system/build_info.h"
#include "engine_api/system/log.h"

namespace sitework {
namespace {

// A static inside a function is made on the first call, so loaders can register from static
// initializers in whatever order those run.
std::vector<AssetLoader>& Loaders() {
    static std::vector<AssetLoader> loaders;
    return loaders;
}

// "ui/icons/save" gives "save". Without a slash, npos + 1 wraps to 0 and the whole path is kept.
std::string LastPart(std::string_view path) {
    return std::string(path.substr(path.rfind('/') + 1));
}

} // namespace

// The result lets a registration stand as the initializer of a static variable.
bool AssetLoader::Register(AssetLoader loader) {
    Loaders().push_back(std::move(loader));
    return true;
}

namespace engine {

std::span<const AssetLoader> AssetLoaders() {
    return Loaders();
}

// The order is the order of search: a file in an extra directory hides one with the same relative
// path in the content directory, and that one hides a baked one.
ResourceStore::ResourceStore() : roots(Engine::Current().Settings().extraContentDirectories) {
    roots.push_back(build_info::ContentDirectory());
    roots.push_back(build_info::BakedContentDirectory());
}

std::optional<std::filesystem::path> ResourceStore::FindFile(std::string_view relativePath) const {
    // Normalized before the test, so that "a/../../b" becomes "../b" and is refused, while
    // "a/../b" becomes "b" and is looked up.
    const std::filesystem::path path = std::filesystem::path(relativePath).lexically_normal();
    if (path.empty() || path.is_absolute() || *path.begin() == "..") {
        return std::nullopt;
    }
    for (const std::filesystem::path& root : roots) {
        // With an error code, a place that cannot be examined counts as having no such file
        // instead of throwing.
        if (std::error_code ignored; std::filesystem::is_regular_file(root / path, ignored)) {
            return root / path;
        }
    }
    return std::nullopt;
}

// Parses a file on first use and keeps the result under the path as it was written. The pointer
// stays valid while other documents are added, as map nodes do not move, and ends when Load erases
// that entry.
const ContentNode* ResourceStore::FindDocument(const std::string& relativePath) {
    auto entry = documents.find(relativePath);
    if (entry == documents.end()) {
        const auto file = FindFile(relativePath);
        if (!file) {
            return nullptr;
        }
        entry = documents.emplace(relativePath, ContentNode::ParseFile(*file)).first;
    }
    return &entry->second;
}

// The key holds the type as well, so one path can stand for assets of several types. A miss
// returns null and is not remembered: the next call looks for the file again.
std::shared_ptr<Asset> ResourceStore::Load(std::string_view path, const std::type_info& type) {
    const AssetKey key(type, path);
    if (const auto known = assets.find(key); known != assets.end()) {
        return known->second;
    }
    // Reading an asset can load others through detail::ReadAsset, which comes back here. The list
    // holds the chain of loads under way, so A needing B needing A is reported instead of
    // recursing without end.
    if (std::ranges::find(assetsBeingRead, key) != assetsBeingRead.end()) {
        throw std::runtime_error(fmt::format("'{}' contains itself", path));
    }
    assetsBeingRead.push_back(key);
    std::shared_ptr<Asset> asset;
    try {
        for (const AssetLoader& loader : Loaders()) {
            // Loaders are tried in the order they registered, until one gives an asset.
            if (!asset && loader.type && *loader.type == type) {
                asset = Read(loader, key.second);
            }
        }
    } catch (...) {
        // Keeps the list in step with the depth of the calls; a key left behind would make the
        // next load of this asset look like a cycle.
        assetsBeingRead.pop_back();
        throw;
    }
    assetsBeingRead.pop_back();
    // Empty again means that this was the outermost load.
    if (assetsBeingRead.empty()) {
        // Only now: an asset still being read may be reading from one of them.
        for (const std::string& relativePath : std::exchange(documentsRead, {})) {
            documents.erase(relativePath);
        }
    }
    if (asset) {
        if (asset->Name().empty()) {
            asset->SetName(LastPart(path));
        }
        assets.emplace(key, asset);
    }
    return asset;
}

std::shared_ptr<Asset> ResourceStore::Read(const AssetLoader& loader, const std::string& path) {
    // An asset in a collection is an entry of a shared file: "ui/icons/save" is the entry "save"
    // of the file "ui/icons" plus the suffix.
    const std::string stem = loader.isCollection ? path.substr(0, path.rfind('/')) : path;
    const std::string relativePath = stem + std::string(loader.suffix);
    const auto file = FindFile(relativePath);
    if (!file) {
        return nullptr;
    }
    try {
        if (loader.readFile) {
            return loader.readFile(*file);
        }
        const ContentNode* node = FindDocument(relativePath);
        if (loader.isCollection) {
            // Null when the collection has no such entry, and Load then goes on to the next
            // loader.
            node = node->Find(LastPart(path));
        } else {
            // Its one asset is kept in place of it, and a later read, once that is forgotten, parses the file again.
            documentsRead.push_back(relativePath);
        }
        return node ? loader.readYaml(*node) : nullptr;
    } catch (const ContentError&) {
        throw;
    } catch (const std::exception& error) {
        throw ContentError(file->string(), 1, error.what());
    }
}

Ref<GameObject> ResourceStore::Prefab(std::string_view path) {
    // The entry of a destroyed prefab remains in the map with an empty Ref, so the Ref is tested
    // too and the prefab is built anew.
    if (const auto known = prefabs.find(path); known != prefabs.end() && known->second) {
        return known->second;
    }
    const ContentNode* document = FindDocument(std::string(path) + kPrefabSuffix);
    if (!document) {
        return {};
    }
    // Marks where this call's part of prefabsBeingRead begins; whatever is added after it was
    // loaded by this call or on its behalf.
    const std::size_t first = prefabsBeingRead.size();
    HierarchyBuilder builder(LastPart(path));
    builder.AddPrefab(*document);
    try {
        // It is listed before its fields are read, so that prefabs may refer to each other.
        prefabs.insert_or_assign(prefabsBeingRead.emplace_back(path), builder.Root());
        // A partial prefab may leave required fields unset. They are checked when a prefab that is
        // not partial contains it.
        builder.ReadFields(!document->Get("partial", false));
    } catch (...) {
        // Those that were loaded on its behalf may point back at it.
        for (; prefabsBeingRead.size() > first; prefabsBeingRead.pop_back()) {
            // If A loads B and then fails, the list is A, B: B is destroyed first, then A, and
            // both are built again when next asked for.
            DestroyImmediate(prefabs.at(prefabsBeingRead.back()));
        }
        throw;
    }
    // An inner call leaves its names in the list, because the outer prefab may still fail and must
    // then take them down as well.
    if (first == 0) {
        prefabsBeingRead.clear();
    }
    // Takes the root out of the builder, whose destructor would otherwise destroy it on return.
    return builder.Release();
}

// The paths are read before this returns, so the span may point at a temporary.
std::shared_ptr<const AsyncOperation::State> ResourceStore::Request(std::span<const std::string> yamlFiles,
                                                                    Completion complete) {
    std::map<std::string, std::filesystem::path> files;
    for (const std::string& relativePath : yamlFiles) {
        // Documents already kept and files that do not exist are left out. The request still
        // completes, and it is up to its completion to notice what is missing.
        if (const auto file = documents.contains(relativePath) ? std::nullopt : FindFile(relativePath)) {
            files.emplace(relativePath, *file);
        }
    }
    // With nothing to parse no thread is started. The worker has its own copy of the list and
    // fills its own map, so the store's documents are touched only in BeginFrame.
    auto parsed = std::async(files.empty() ? std::launch::deferred : std::launch::async, [files] {
        Documents result;
        for (const auto& [relativePath, file] : files) {
            result.emplace(relativePath, ContentNode::ParseFile(file));
        }
        return result;
    });
    requests.push_back({std::make_shared<AsyncOperation::State>(), std::move(parsed), std::move(complete)});
    return requests.back().state;
}

void ResourceStore::BeginFrame() {
    // Every request whose files are read finishes now, in the order asked: a large one still being read (a mesh of
    // the world) holds back no small one behind it, such as a menu's icons. Fixed frames wait for them all.
    const bool waitForWorkers = Engine::Current().Settings().deterministic;
    std::size_t index = 0;
    // The count is taken once, so requests added by a completion wait for a later frame. With the
    // second of three still being read, the first is finished and erased, index steps over the
    // second, and the third is finished.
    for (std::size_t count = requests.size(); count > 0; --count) {
        // A deferred parse reports deferred, not timeout, so a request without files is finished
        // here at once and get() runs it.
        if (!waitForWorkers &&
            requests[index].parsed.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) {
            ++index;
            continue;
        }
        PendingRequest request = std::move(requests[index]);
        // Taken out before its completion runs, since that may call Request and so move the
        // elements of the vector.
        requests.erase(requests.begin() + static_cast<std::ptrdiff_t>(index));
        RunGuarded([&] {
            // get() rethrows a parse error from the worker, and the completion is then skipped.
            // merge keeps a document that was stored in the meantime, so pointers to it remain
            // valid.
            documents.merge(request.parsed.get());
            request.complete(*request.state);
        });
        // Set outside the guarded part, so that whoever waits for the operation is released after
        // a failure too.
        request.state->done = true;
    }
}

void ResourceStore::ForgetUnused(const Asset* only) {
    const auto isUnused = [only](const auto& entry) {
        // A count of one means that the map is the sole holder.
        return entry.second.use_count() == 1 && (!only || entry.second.get() == only);
    };
    // Dropping one asset can leave another with the map alone, hence the repeated passes. With a
    // given asset the filter still matches just that one, so what it held stays until a call
    // without an argument.
    while (std::erase_if(assets, isUnused) > 0) { // a material lets go of its textures
    }
}

} // namespace engine
} // namespace sitework
