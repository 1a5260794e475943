/// Maps the stored class name of each part state back to its class, so that a saved machine's part states can be made
/// again on load. The names enter the save file: a class keeps its name for good.
///
///     class HingeState final : public GameStateRecord { ... kClassName = "HingeState" ... };
///     SITEWORK_GAME_STATE_RECORD(HingeState); // in its source file
#pragma once

#include "engine_api/resources/field_table.h"
#include "machines/save/game_state_record.h"

#include <memory>
#include <string_view>

namespace sitework {

class GameStateRecordRegistry {
public:
    using Factory = std::shared_ptr<GameStateRecord> (*)();

    /// A second class under a name that is taken is refused with an error. Runs as the program starts.
    static bool Register(std::string_view className, Factory factory);

    /// A new record of the class stored under that name; none for a name that no class has.
    static std::shared_ptr<GameStateRecord> Create(std::string_view className);
    static bool Has(std::string_view className);

    template <class T>
    static bool Register() {
        return Register(T::kClassName, []() -> std::shared_ptr<GameStateRecord> { return std::make_shared<T>(); });
    }
};

} // namespace sitework

/// Lets a saved part state of this class be read back. The class gives its stored name as `kClassName`.
#define SITEWORK_GAME_STATE_RECORD(Class) SITEWORK_REGISTER(::sitework::GameStateRecordRegistry::Register<Class>())
