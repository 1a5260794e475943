// The device's store of secrets: held in memory for the run, never written anywhere.
#include "services/device/secure_credentials.h"

#include "engine_api/system/engine_static.h"

#include <map>
#include <mutex>

namespace sitework {

namespace {

// Holds named secrets in one in-memory map behind a mutex. Storing, reading and erasing each keep
// the lock for their whole body, so calls from several threads cannot interleave. Storing under a
// known name replaces the old secret.
struct CredentialState {
    std::mutex mutex;
    std::map<std::string, std::string, std::less<>> secrets;
};
EngineStatic<CredentialState> state;

} // namespace

void SecureCredentials::Store(std::string_view name, std::string_view secret) {
    const std::lock_guard lock(state->mutex);
    state->secrets.insert_or_assign(std::string(name), std::string(secret));
}

std::optional<std::string> SecureCredentials::Read(std::string_view name) {
    const std::lock_guard lock(state->mutex);
    const auto found = state->secrets.find(name);
    // The secret is copied while the lock is held, so the caller's text stays valid after a later
    // store or erase.
    return found != state->secrets.end() ? std::optional<std::string>(found->second) : std::nullopt;
}

void SecureCredentials::Erase(std::string_view name) {
    const std::lock_guard lock(state->mutex);
    if (const auto found = state->secrets.find(name); found != state->secrets.end()) {
        state->secrets.erase(found);
    }
}

} // namespace sitework
