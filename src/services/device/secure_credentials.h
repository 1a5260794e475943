/// The device's store of secrets, such as the issue tracker's password. This desktop build has no keyring that it can
/// count on, so a secret is held in memory for the run alone: it is never written to a file, the preferences or the
/// log, and a tester types it again after a restart.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sitework {

class SecureCredentials {
public:
    static void Store(std::string_view name, std::string_view secret);
    static std::optional<std::string> Read(std::string_view name);
    static void Erase(std::string_view name);
};

} // namespace sitework
