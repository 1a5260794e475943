// What the game asks of the player's desktop: opening a web page in the browser, and where the player's pictures go.
#include "services/device/desktop.h"

#include "engine_api/system/log.h"
#include "services/web/web_client.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

extern char** environ;

namespace sitework {

namespace {

std::filesystem::path Home() {
    const char* home = std::getenv("HOME");
    return home && *home ? std::filesystem::path(home) : std::filesystem::path();
}

/// `XDG_PICTURES_DIR="$HOME/Pictures"` of the user's folder settings, with `$HOME` put in.
std::filesystem::path PicturesFromUserDirs(const std::filesystem::path& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path file =
        (config && *config ? std::filesystem::path(config) : home / ".config") / "user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    constexpr std::string_view key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        if (!line.starts_with(key)) {
            continue;
        }
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (value.starts_with("$HOME")) {
            return home / std::filesystem::path(value.substr(5)).relative_path();
        }
        if (std::filesystem::path(value).is_absolute()) {
            return value;
        }
    }
    return {};
}

} // namespace

bool Desktop::OpenAddress(std::string_view url) {
    if (!WebClient::IsAcceptedAddress(url)) {
        Log::Warning("only an HTTPS page is opened; '{}' is not one", url);
        return false;
    }
    std::string opener = "xdg-open";
    std::string address(url);
    char* arguments[] = {opener.data(), address.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, opener.c_str(), nullptr, nullptr, arguments, environ) != 0) {
        Log::Warning("the desktop's opener could not be started for {}", address);
        return false;
    }
    // The opener ends on its own; its exit is collected on the side so that it leaves nothing behind.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

std::filesystem::path Desktop::PicturesFolder() {
    const std::filesystem::path home = Home();
    if (std::filesystem::path fromSettings = PicturesFromUserDirs(home); !fromSettings.empty()) {
        return fromSettings;
    }
    return home.empty() ? std::filesystem::path() : home / "Pictures";
}

} // namespace sitework
