// What the engine knows of the computer it runs on: the state behind `Application`, `Screen`, the clock and GUIDs.
#include "engine/system/host.h"

#include "engine/system/preference_store.h"
#include "engine/system/window.h"
#include "engine_api/objects/event.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace sitework::engine {

namespace {

// A temporary folder that is made when first asked for and removed with this object. Copying is
// forbidden, because the first copy to go would delete the folder under the other.
class ScratchDirectory {
public:
    ScratchDirectory() = default;
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    ~ScratchDirectory() {
        // The overload with an error code is used because an exception must not leave a
        // destructor. If no folder was made, the path is empty and nothing is removed.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    const std::filesystem::path& Path() {
        // Threads that ask at the same time get one folder. If making it throws, the flag stays
        // unset and the next call tries again.
        std::call_once(made, [this] {
            std::string pattern = std::filesystem::temp_directory_path() / "sitework-XXXXXX";
            // mkdtemp replaces the six X's in place, so afterwards `pattern` holds the real path.
            if (!mkdtemp(pattern.data())) {
                throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder");
            }
            path = pattern;
        });
        return path;
    }

private:
    std::once_flag made;
    std::filesystem::path path;
};

struct HostState {
    HostSettings settings;
    std::atomic<double> elapsedSeconds = 0.0;
    ScratchDirectory scratch;
};

EngineStatic<HostState> state;

} // namespace

void Host::Configure(const HostSettings& settings) {
    state->settings = settings;
    // The oldest statics are dropped last, so the context outlives everything that is kept in it.
    Window::Close();

    std::error_code error;
    // An empty setting is allowed: `error` stays clear, and DataDirectory falls back to the
    // scratch folder.
    if (!settings.dataDirectory.empty()) {
        std::filesystem::create_directories(settings.dataDirectory, error);
    }
    if (error) {
        // A folder that cannot be made does not stop the program; it runs on after the warning.
        Log::Warning("Nothing can be saved: cannot make {}: {}", settings.dataDirectory.string(), error.message());
    }
}

const HostSettings& Host::Settings() {
    return state->settings;
}

void Host::EndFrame(double realSeconds) {
    // Time advances only here, so everything that asks within a frame sees the same elapsed time,
    // RepeatableNow in date_time.cpp included.
    state->elapsedSeconds += realSeconds;
    SaveChangedPreferences();
}

double Host::ElapsedSeconds() {
    return state->elapsedSeconds;
}

std::filesystem::path Host::DataDirectory() {
    // Without a configured folder, saves go to the scratch folder, which lasts no longer than the
    // engine's static state.
    return Settings().dataDirectory.empty() ? state->scratch.Path() : Settings().dataDirectory;
}

// Changes the stored settings, so Settings() shows the new size. A size such as 800 x 0 is ignored
// and the last good one stays.
void Host::SetScreenSize(Resolution size) {
    if (size.width > 0 && size.height > 0) {
        state->settings.screenSize = size;
    }
}

void Host::ResizeWindow(Resolution drawable) {
    // Stored before the event is raised, so that its listeners read the new size.
    SetScreenSize(drawable);
    Screen::WindowResized().Raise();
}

void Host::SetDpi(float dpi) {
    state->settings.dpi = dpi;
}

std::filesystem::path DefaultDataDirectory() {
    // A relative or empty XDG_DATA_HOME is passed over in favour of HOME, as it would make the
    // folder depend on where the program was started.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') {
        return std::filesystem::path(data) / "sitework";
    }
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
        return std::filesystem::path(home) / ".local/share/sitework";
    }
    throw std::runtime_error("there is no home folder to keep saves in; name one with --data-dir");
}

} // namespace sitework::engine
