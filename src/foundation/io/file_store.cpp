// The game's three data folders, and the files that are held open in them.
#include "foundation/io/file_store.h"

#include "engine_api/system/application.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "foundation/io/file_stream.h"
#include "foundation/io/whole_file.h"

#include <string>
#include <unordered_map>

namespace sitework {

namespace {

// Turns a name into a full path under the streaming or the persistent folder and opens a stream on
// it. Shared streams sit in one map keyed by that path, so asking twice gives the same object,
// position included, until a close drops the map's reference. Direct reads bypass the map.
// Changing the folders affects later lookups only: streams already held stay under their old
// paths.
DataFolders EngineFolders() {
    return {Application::DataPath(), Application::StreamingAssetsPath(), Application::PersistentDataPath()};
}

struct FileStoreState {
    DataFolders folders = EngineFolders();
    std::unordered_map<std::string, std::shared_ptr<Stream>> openStreams;
};

EngineStatic<FileStoreState> state;

/// Joined as text, because `operator/` lets a name that starts with a separator replace the folder.
std::string FullPath(const std::filesystem::path& folder, std::string_view name) {
    // Folder /data and name maps/a.bin give /data/maps/a.bin; the name /a.bin gives /data//a.bin,
    // which still starts with the folder.
    return (folder.string() + FileStore::DirectorySeparator()).append(name);
}

std::string StreamingFile(std::string_view name) {
    return FullPath(FileStore::StreamingAssetsPath(), name);
}

std::string PersistentFile(std::string_view name) {
    return FullPath(FileStore::PersistentDataPath(), name);
}

std::unique_ptr<Stream> TryOpen(const std::string& path, FileMode mode) {
    // A missing file is an ordinary answer when reading, so it returns before the open that would
    // log it. The other modes create the file.
    if (mode == FileMode::Read && !FileStore::FileExists(path)) {
        return nullptr;
    }
    try {
        return std::make_unique<FileStream>(path, mode);
    } catch (const IoError& error) {
        Log::Error("{}", error.what());
        return nullptr;
    }
}

std::shared_ptr<Stream> OpenShared(const std::string& path, FileMode mode) {
    // A held stream is returned whatever mode is asked for, at the position its last user left.
    if (const auto held = state->openStreams.find(path); held != state->openStreams.end()) {
        return held->second;
    }
    std::shared_ptr<Stream> stream = TryOpen(path, mode);
    // A failed open is not remembered, so the next call tries the disk again.
    if (stream) {
        state->openStreams.emplace(path, stream);
    }
    return stream;
}

} // namespace

void FileStore::Init() {
    Init(EngineFolders());
}

void FileStore::Init(DataFolders folders) {
    // Workers may be reading the streaming folder, which only a tool or test ever changes.
    if (folders.streamingAssets != state->folders.streamingAssets) {
        state->folders.streamingAssets = std::move(folders.streamingAssets);
    }
    state->folders.data = std::move(folders.data);
    state->folders.persistentData = std::move(folders.persistentData);
}

const std::filesystem::path& FileStore::DataPath() {
    return state->folders.data;
}

const std::filesystem::path& FileStore::StreamingAssetsPath() {
    return state->folders.streamingAssets;
}

const std::filesystem::path& FileStore::PersistentDataPath() {
    return state->folders.persistentData;
}

bool FileStore::FileExists(const std::filesystem::path& fullPath) {
    // With an error code the check does not throw for a path that cannot be examined, but answers
    // false.
    std::error_code meansNo;
    return std::filesystem::is_regular_file(fullPath, meansNo);
}

bool FileStore::DirectoryExists(const std::filesystem::path& fullPath) {
    std::error_code meansNo;
    return std::filesystem::is_directory(fullPath, meansNo);
}

bool FileStore::Exists(std::string_view name) {
    const std::string path = StreamingFile(name);
    return state->openStreams.contains(path) || FileExists(path);
}

std::shared_ptr<Stream> FileStore::OpenRead(std::string_view name) {
    return OpenShared(StreamingFile(name), FileMode::Read);
}

bool FileStore::Close(std::string_view name) {
    // A caller that still has the shared pointer keeps the file open; the next OpenRead then makes
    // a second stream.
    return state->openStreams.erase(StreamingFile(name)) > 0;
}

std::unique_ptr<Stream> FileStore::OpenReadDirect(std::string_view name) {
    return TryOpen(StreamingFile(name), FileMode::Read);
}

std::shared_ptr<Stream> FileStore::OpenWrite(std::string_view name) {
    return OpenShared(PersistentFile(name), FileMode::ReadWrite);
}

bool FileStore::CloseWrite(std::string_view name) {
    return state->openStreams.erase(PersistentFile(name)) > 0;
}

bool FileStore::Copy(std::string_view sourceName, std::string_view targetName) {
    const std::shared_ptr<Stream> source = OpenRead(sourceName);
    if (!source) {
        return false;
    }
    // The local pointer keeps the source alive past this.
    Close(sourceName);
    // A stream still held on the target would go on using the old file, since the write below
    // renames a new one over it.
    CloseWrite(targetName);
    try {
        // The stream may have been shared and partly read, and ReadToEnd starts at the current
        // position.
        source->SetPosition(0);
        WriteFileAtomically(PersistentFile(targetName), source->ReadToEnd());
        return true;
    } catch (const std::runtime_error& error) {
        Log::Error("{}", error.what());
        return false;
    }
}

void FileStore::CloseAll() {
    state->openStreams.clear();
}

} // namespace sitework
