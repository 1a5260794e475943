/// The class names under which objective definition records and saved objective states are written, and how a
/// reader makes a record of a named class. Every record class registers itself once, in its source file:
///
///     SITEWORK_OBJECTIVE_DATA(DeliverCargoData);
///     SITEWORK_OBJECTIVE_STATE(ObjectiveFlagListState);
///
/// The name written is the class's name as registered, so a class keeps its name once files exist.
#pragma once

#include "engine_api/resources/field_table.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace sitework {

class MissionObjectiveData;
class ObjectiveState;

class MissionRecordTypes {
public:
    using DataFactory = std::shared_ptr<MissionObjectiveData> (*)();
    using StateFactory = std::shared_ptr<ObjectiveState> (*)();

    static bool RegisterData(std::string_view name, const std::type_info& type, DataFactory create);
    static bool RegisterState(std::string_view name, const std::type_info& type, StateFactory create);

    /// A new default record of the named class; none for a name nobody registered.
    static std::shared_ptr<MissionObjectiveData> CreateData(std::string_view name);
    static std::shared_ptr<ObjectiveState> CreateState(std::string_view name);
    /// A new default record of the class; none for a class nobody registered.
    static std::shared_ptr<MissionObjectiveData> CreateData(std::type_index type);

    /// The name a record of this class is written under; empty for a class nobody registered.
    static std::string_view DataName(std::type_index type);
    static std::string_view StateName(std::type_index type);
};

} // namespace sitework

/// Lets definition files name a class of objective record.
#define SITEWORK_OBJECTIVE_DATA(Class)                                                                                 \
    SITEWORK_REGISTER(::sitework::MissionRecordTypes::RegisterData(                                                    \
        #Class, typeid(Class),                                                                                         \
        []() -> std::shared_ptr<::sitework::MissionObjectiveData> { return std::make_shared<Class>(); }))

/// Lets saves name a class of saved objective state.
#define SITEWORK_OBJECTIVE_STATE(Class)                                                                                \
    SITEWORK_REGISTER(::sitework::MissionRecordTypes::RegisterState(                                                   \
        #Class, typeid(Class),                                                                                         \
        []() -> std::shared_ptr<::sitework::ObjectiveState> { return std::make_shared<Class>(); }))
