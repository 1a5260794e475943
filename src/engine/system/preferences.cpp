// Small named values that outlast the program.
#include "engine_api/system/preferences.h"

#include "engine/system/host.h"
#include "engine/system/preference_store.h"
#include "engine_api/system/engine_static.h"

#include <optional>

namespace sitework {

namespace {

/// The file is read when the first preference is asked for, and written once more as the engine stops.
struct PreferencesState {
    // Empty until `Store` opens it.
    std::optional<engine::PreferenceStore> store;

    ~PreferencesState() { SaveIfChanged(); }

    void SaveIfChanged() {
        // Without a store nothing has been set, so there is no reason to open the file just to
        // save it.
        if (store) {
            store->SaveIfChanged();
        }
    }
};

EngineStatic<PreferencesState> state;

// The data folder is asked for at the moment of opening, not at program start, so the host can be
// configured first. Later calls return the same store.
engine::PreferenceStore& Store() {
    const bool isOpen = state->store.has_value();
    return isOpen ? *state->store : state->store.emplace(engine::Host::DataDirectory() / "preferences.txt");
}

template <class T>
T ValueOr(std::string_view key, T fallback) {
    // The pointer is null for a missing key and also for a value of another type, so a key set
    // with `SetInt` gives the fallback when read with `GetFloat`.
    const T* value = std::get_if<T>(Store().Find(key));
    return value ? *value : fallback;
}

} // namespace

void engine::SaveChangedPreferences() {
    state->SaveIfChanged();
}

// True whatever type the value has, so a typed getter may still return its fallback.
bool Preferences::HasKey(std::string_view key) {
    return Store().Find(key) != nullptr;
}

int Preferences::GetInt(std::string_view key, int fallback) {
    return ValueOr(key, fallback);
}

float Preferences::GetFloat(std::string_view key, float fallback) {
    return ValueOr(key, fallback);
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
    // The fallback becomes a std::string because that is the type the store holds, and `ValueOr`
    // takes its type from it.
    return ValueOr(key, std::string(fallback));
}

void Preferences::SetInt(std::string_view key, int value) {
    Store().Set(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    Store().Set(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Store().Set(key, std::string(value));
}

void Preferences::DeleteKey(std::string_view key) {
    Store().Erase(key);
}

bool Preferences::Save() {
    // Writes the file even if nothing changed.
    return Store().Save();
}

} // namespace sitework
