// Maps the stored class name of each part state back to its class, so that a saved machine's part states can be made
// again on load.
#include "machines/save/game_state_record_registry.h"

#include "engine_api/system/log.h"

#include <map>
#include <string>

namespace sitework {

namespace {
// Filled while the program starts and only read afterwards, so it outlives every engine.
std::map<std::string, GameStateRecordRegistry::Factory, std::less<>>& Factories() {
    static std::map<std::string, GameStateRecordRegistry::Factory, std::less<>> factories;
    return factories;
}
} // namespace

bool GameStateRecordRegistry::Register(std::string_view className, Factory factory) {
    if (!Factories().emplace(std::string(className), factory).second) {
        Log::Error("Two part-state classes are stored under the name {}", className);
        return false;
    }
    return true;
}

std::shared_ptr<GameStateRecord> GameStateRecordRegistry::Create(std::string_view className) {
    const auto found = Factories().find(className);
    return found == Factories().end() ? nullptr : found->second();
}

bool GameStateRecordRegistry::Has(std::string_view className) {
    return Factories().contains(className);
}

} // namespace sitework
