/// The game's three data folders, and the files that are held open in them.
#pragma once

#include "foundation/io/stream.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace sitework {

struct DataFolders {
    std::filesystem::path data;
    std::filesystem::path streamingAssets;
    std::filesystem::path persistentData;
};

/// Names are relative to a folder and may hold sub-folders. A file that cannot be opened is logged and gives null;
/// a missing streaming asset just gives null. Main thread only, except for `OpenReadDirect`.
class FileStore {
public:
    /// Takes the folders from the engine, or those that a tool or test gives.
    static void Init();
    static void Init(DataFolders folders);

    static const std::filesystem::path& DataPath();
    static const std::filesystem::path& StreamingAssetsPath();
    static const std::filesystem::path& PersistentDataPath();
    static constexpr char DirectorySeparator() { return std::filesystem::path::preferred_separator; }

    static bool FileExists(const std::filesystem::path& fullPath);
    static bool DirectoryExists(const std::filesystem::path& fullPath);

    /// Whether a streaming asset is held open or is on the disk.
    static bool Exists(std::string_view name);

    /// The one shared stream of a streaming asset, held until `Close`.
    static std::shared_ptr<Stream> OpenRead(std::string_view name);
    static bool Close(std::string_view name);

    /// A stream of the caller's own. Any thread may ask once the main thread has used the store.
    static std::unique_ptr<Stream> OpenReadDirect(std::string_view name);

    /// The one shared stream of a persistent file, held until `CloseWrite`. It changes the file in place; to replace
    /// a file use `WriteFileAtomically`.
    static std::shared_ptr<Stream> OpenWrite(std::string_view name);
    static bool CloseWrite(std::string_view name);

    /// Replaces a persistent file with a whole streaming asset, and lets go of both.
    static bool Copy(std::string_view sourceName, std::string_view targetName);

    static void CloseAll();

    /// Reads a document from a streaming asset, which stays held. Throws when the document is damaged.
    template <class Document>
    static std::unique_ptr<Document> Load(std::string_view name) {
        const std::shared_ptr<Stream> stream = OpenRead(name);
        if (!stream) {
            return nullptr;
        }
        auto document = std::make_unique<Document>();
        document->Load(stream);
        return document;
    }
};

} // namespace sitework
