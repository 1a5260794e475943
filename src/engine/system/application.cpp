// The running program: its folders, its version and what it may ask of the desktop.
#include "engine_api/system/application.h"

#include "engine/system/build_info.h"
#include "engine/system/host.h"
#include "engine/system/language_tag.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <memory>

namespace sitework {

namespace {

// Held in an EngineStatic, so a quit request or frame rate from one run of the engine does not
// carry over into the next.
struct ApplicationState {
    bool quitRequested = false;
    int targetFrameRate = 0;
    LoadingPriority loadingPriority = LoadingPriority::Normal;
};

EngineStatic<ApplicationState> state;

// True if at least one interface other than loopback is running. If the system cannot list them,
// that counts as no network.
bool IsAnyNetworkUp() {
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) {
        return false;
    }
    // Frees the list on each way out, including the early return from the loop.
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(first, freeifaddrs);
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        if ((entry->ifa_flags & IFF_RUNNING) && !(entry->ifa_flags & IFF_LOOPBACK)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::filesystem::path Application::DataPath() {
    return engine::build_info::ContentDirectory();
}

std::filesystem::path Application::StreamingAssetsPath() {
    return engine::build_info::BakedContentDirectory();
}

std::filesystem::path Application::PersistentDataPath() {
    return engine::Host::DataDirectory();
}

// Makes the folder on each call if it is absent. The error code keeps a failure from throwing
// here, and the path is returned either way.
std::filesystem::path Application::TemporaryCachePath() {
    const std::filesystem::path path = PersistentDataPath() / "cache";
    std::error_code reportedByTheFirstWrite;
    std::filesystem::create_directories(path, reportedByTheFirstWrite);
    return path;
}

std::string_view Application::Version() {
    return engine::build_info::Version();
}

// Settled when this source file is compiled, by whether NDEBUG is defined, and not by a setting of
// the run.
bool Application::IsDebugBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

bool Application::IsHeadless() {
    return engine::Host::Settings().headless;
}

bool Application::IsRepeatable() {
    return engine::Host::IsRepeatable();
}

std::string Application::PreferredLanguage() {
    // A repeatable run ignores the environment's language, so that its texts are the same on every
    // computer.
    return engine::Host::IsRepeatable() ? "en" : engine::EnvironmentLanguageTag();
}

SystemLanguage Application::GetSystemLanguage() {
    // Goes through PreferredLanguage, so a repeatable run gets the language of "en" here too.
    return engine::LanguageOfTag(PreferredLanguage());
}

void Application::Quit() {
    // Only leaves a note, which IsQuitRequested reads; nothing is stopped in this call.
    state->quitRequested = true;
}

bool Application::IsQuitRequested() {
    return state->quitRequested;
}

// Addresses of other kinds are refused with a warning. The view is copied into a string for SDL,
// which needs a terminating null.
void Application::OpenURL(std::string_view url) {
    // The desktop's opener would also run files and take options.
    if (!url.starts_with("https://") && !url.starts_with("http://") && !url.starts_with("mailto:")) {
        Log::Warning("Not a web or mail address: '{}'", url);
    } else if (IsHeadless() || engine::Host::IsRepeatable()) {
        // Runs without a window and repeatable runs must not start a browser, so they only log the
        // address.
        Log::Info("Not opening {}", url);
    } else if (SDL_OpenURL(std::string(url).c_str()) != 0) {
        Log::Warning("Cannot open {}: {}", url, SDL_GetError());
    }
}

int Application::TargetFrameRate() {
    return state->targetFrameRate;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    state->targetFrameRate = framesPerSecond;
}

LoadingPriority Application::BackgroundLoadingPriority() {
    return state->loadingPriority;
}

void Application::SetBackgroundLoadingPriority(LoadingPriority priority) {
    state->loadingPriority = priority;
}

// A repeatable run counts as connected without a look at the interfaces. Otherwise a running
// interface is enough; no remote host is contacted.
NetworkReachability Application::InternetReachability() {
    return engine::Host::IsRepeatable() || IsAnyNetworkUp() ? NetworkReachability::LocalNetwork
                                                            : NetworkReachability::NotReachable;
}

} // namespace sitework
