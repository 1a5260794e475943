// The class names under which objective definition records and saved objective states are written, and how a reader
// makes a record of a named class.
#include "missions/data/mission_record_types.h"

#include "missions/data/mission_objective_data.h"
#include "missions/data/objective_code_array_state.h"
#include "missions/data/objective_flag_list_state.h"
#include "missions/data/objective_number_list_state.h"
#include "missions/data/objective_state.h"

#include <map>
#include <string>

namespace sitework {

namespace {
// The registry of one kind of record, with three lookups filled together by Register: `byName`
// makes a record while reading, `names` gives the name to write, and `byType` makes a record from
// its class alone.
template <class Factory>
struct Family {
    // The transparent comparison lets `find` take a `string_view` without building a string first.
    std::map<std::string, Factory, std::less<>> byName;
    std::map<std::type_index, std::string> names;
    std::map<std::type_index, Factory> byType;
};

// Filled while the program starts and never changed afterwards, so it lives beyond any engine reset.
Family<MissionRecordTypes::DataFactory>& DataFamily() {
    // A static inside a function is built on the first call, so a registration running during
    // start-up finds the maps ready, whichever source file is initialised first.
    static Family<MissionRecordTypes::DataFactory> family;
    return family;
}

Family<MissionRecordTypes::StateFactory>& StateFamily() {
    // Kept apart from the definition records, so the same name may stand in both families.
    static Family<MissionRecordTypes::StateFactory> family;
    return family;
}

template <class Factory>
bool Register(Family<Factory>& family, std::string_view name, const std::type_info& type, Factory create) {
    // `emplace` keeps an existing entry, so the first registration of a name or class wins. A
    // class registered under two names can be read under both but is written under the first. The
    // result is true even when nothing was added.
    family.byName.emplace(std::string(name), create);
    family.names.emplace(std::type_index(type), std::string(name));
    family.byType.emplace(std::type_index(type), create);
    return true;
}
} // namespace

bool MissionRecordTypes::RegisterData(std::string_view name, const std::type_info& type, DataFactory create) {
    return Register(DataFamily(), name, type, create);
}

bool MissionRecordTypes::RegisterState(std::string_view name, const std::type_info& type, StateFactory create) {
    return Register(StateFamily(), name, type, create);
}

std::shared_ptr<MissionObjectiveData> MissionRecordTypes::CreateData(std::string_view name) {
    const auto found = DataFamily().byName.find(name);
    // The stored function is called on each request, so every caller gets a record of its own.
    // ReadObjectiveData turns the null for an unknown name into a `FormatError`.
    return found == DataFamily().byName.end() ? nullptr : found->second();
}

std::shared_ptr<MissionObjectiveData> MissionRecordTypes::CreateData(std::type_index type) {
    const auto found = DataFamily().byType.find(type);
    return found == DataFamily().byType.end() ? nullptr : found->second();
}

std::shared_ptr<ObjectiveState> MissionRecordTypes::CreateState(std::string_view name) {
    const auto found = StateFamily().byName.find(name);
    return found == StateFamily().byName.end() ? nullptr : found->second();
}

std::string_view MissionRecordTypes::DataName(std::type_index type) {
    const auto found = DataFamily().names.find(type);
    // The view points into the map's string, which stays valid because nothing here removes
    // entries.
    return found == DataFamily().names.end() ? std::string_view() : std::string_view(found->second);
}

std::string_view MissionRecordTypes::StateName(std::type_index type) {
    const auto found = StateFamily().names.find(type);
    return found == StateFamily().names.end() ? std::string_view() : std::string_view(found->second);
}

// The base record is registered like any derived one, so an objective that needs no further values
// can be stored as it is.
SITEWORK_OBJECTIVE_DATA(MissionObjectiveData);
SITEWORK_OBJECTIVE_STATE(ObjectiveState);
SITEWORK_OBJECTIVE_STATE(ObjectiveNumberListState);
SITEWORK_OBJECTIVE_STATE(ObjectiveFlagListState);
SITEWORK_OBJECTIVE_STATE(ObjectiveCodeArrayState);

} // namespace sitework
