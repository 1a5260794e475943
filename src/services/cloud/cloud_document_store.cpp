// The cloud document store that the slots' cloud copies live in: a folder that the player picks in the options (off
// until then).
#include "services/cloud/cloud_document_store.h"

#include "engine_api/system/application.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "foundation/io/whole_file.h"
#include "foundation/tasks/task_library_host.h"
#include "services/service_settings.h"

#include <cstdlib>

namespace sitework {

namespace {

// Keeps documents as plain files in one folder and tells a listener about writes and outside
// changes. The file operations check the name and the folder afresh, so a changed setting takes
// effect at the next call. `Write` and `Poll` share the map of write times: what `Write` records
// there, `Poll` does not report again. Both hand their news to `Notify`, which queues it for the
// main thread.
struct StoreState {
    CloudDocumentStore::Listener listener;
    /// The write time of each document when this store last wrote or saw it.
    std::map<std::string, std::filesystem::file_time_type> seen;
};
EngineStatic<StoreState> state;

/// A document is a plain file name in the folder: nothing that climbs out of it.
bool IsDocumentName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::filesystem::file_time_type WriteTime(const std::filesystem::path& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    // A time that cannot be read becomes the default value, so callers can store and compare it
    // without handling an error.
    return error ? std::filesystem::file_time_type{} : time;
}

} // namespace

std::filesystem::path CloudDocumentStore::Folder() {
    const std::string setting = ServiceSettings::CloudFolder().string();
    if (setting.empty()) {
        return {};
    }
    if (setting.starts_with("~/")) {
        if (const char* home = std::getenv("HOME"); home && *home) {
            // Cutting off both characters leaves a relative rest, which `/` appends; a rest
            // starting with a slash would replace the home path. With HOME at /home/sam, "~/Saves"
            // becomes /home/sam/Saves.
            return std::filesystem::path(home) / setting.substr(2);
        }
    }
    const std::filesystem::path folder(setting);
    return folder.is_absolute() ? folder : Application::PersistentDataPath() / folder;
}

bool CloudDocumentStore::IsSet() {
    return !ServiceSettings::CloudFolder().empty();
}

bool CloudDocumentStore::IsAvailable() {
    const std::filesystem::path folder = Folder();
    if (folder.empty()) {
        return false;
    }
    std::error_code error;
    // Asking has a side effect: a missing folder is created. Only the directory test below decides
    // the answer, as it overwrites the error left here.
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

bool CloudDocumentStore::Exists(std::string_view name) {
    std::error_code error;
    return IsDocumentName(name) && IsAvailable() && std::filesystem::is_regular_file(Folder() / name, error);
}

bool CloudDocumentStore::IsDownloaded(std::string_view name) {
    return Exists(name);
}

bool CloudDocumentStore::Write(std::string_view name, ByteSpan bytes) {
    if (!IsDocumentName(name) || !IsAvailable()) {
        return false;
    }
    const std::filesystem::path path = Folder() / name;
    try {
        WriteFileAtomically(path, bytes);
    } catch (const IoError& error) {
        Log::Warning("cloud folder: {} could not be written: {}", std::string(name), error.what());
        return false;
    }
    // Recorded after the write, so that the next `Poll` finds the same time and does not take the
    // store's own write for an outside change.
    state->seen[std::string(name)] = WriteTime(path);
    Notify({{std::string(name), true}});
    return true;
}

std::optional<Bytes> CloudDocumentStore::Read(std::string_view name) {
    if (!Exists(name)) {
        return std::nullopt;
    }
    try {
        return ReadFile(Folder() / name);
    } catch (const IoError& error) {
        Log::Warning("cloud folder: {} could not be read: {}", std::string(name), error.what());
    }
    return std::nullopt;
}

void CloudDocumentStore::Delete(std::string_view name) {
    if (!IsDocumentName(name) || !IsAvailable()) {
        return;
    }
    std::error_code error;
    std::filesystem::remove(Folder() / name, error);
    // Without this, a document that later returns under the same name would be compared with the
    // old time; now it counts as a first look again.
    state->seen.erase(std::string(name));
}

void CloudDocumentStore::SetListener(Listener listener) {
    state->listener = std::move(listener);
}

void CloudDocumentStore::Poll() {
    if (!IsAvailable()) {
        return;
    }
    std::vector<CloudDocument> changed;
    std::error_code error;
    // If the folder cannot be opened, the error form yields an end iterator and the loop does not
    // run.
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), error)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::string name = entry.path().filename().string();
        const auto time = WriteTime(entry.path());
        const auto seen = state->seen.find(name);
        // Any difference counts, not just a later time, because a file put in place from elsewhere
        // can carry an older one. Storing the new time at once means that each change is told a
        // single time. Files that vanish from the folder are not reported.
        if (seen == state->seen.end()) {
            // First look: the document is known from now on, and only a later change is news.
            state->seen.emplace(name, time);
        } else if (seen->second != time) {
            seen->second = time;
            changed.push_back({name, true});
        }
    }
    if (!changed.empty()) {
        Notify(std::move(changed));
    }
}

void CloudDocumentStore::Notify(std::vector<CloudDocument> documents) {
    // Later, on the main thread, as the store's confirmations come.
    TaskLibraryHost::MainDispatcher().AddTask(Task::Create([documents = std::move(documents)] {
        // The listener is looked up when the task runs, not when it is queued, so one set in
        // between receives the news, and with none set the news is dropped.
        if (state->listener) {
            state->listener(documents);
        }
    }));
}

} // namespace sitework
