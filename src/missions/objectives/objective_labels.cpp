// The labels that the objective types put into their sentences: a machine type, a load, a machine feature at a level, a
// place, each coloured as the mission texts colour them.
#include "missions/objectives/objective_labels.h"

#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_manager.h"
#include "texts/mission_objectives.h"
#include "texts/places.h"

#include <fmt/format.h>

#include <cctype>

namespace sitework {

namespace {

/// A name is a heading ("Tracked excavator", "Steel beam"); inside a sentence it reads "the tracked excavator". A name
/// that opens with an abbreviation keeps its capitals.
std::string InSentence(std::string name) {
    // The second letter decides: "Steel beam" becomes "steel beam", while a name starting "LED"
    // stays as it is because "E" is a capital. The size test keeps empty and one-letter names away
    // from `name[1]`, and the casts matter because the character functions are undefined for
    // negative `char` values.
    if (name.size() > 1 && std::isupper(static_cast<unsigned char>(name[0])) &&
        std::islower(static_cast<unsigned char>(name[1]))) {
        name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    }
    return name;
}

} // namespace

// `fallbackTextId` is used when the id is 0, when there is no fleet manager, or when the fleet has
// no record for the id.
std::string ObjectiveLabels::MachineType(std::int32_t machineTypeId, std::int32_t fallbackTextId) {
    if (machineTypeId != 0) {
        if (const Ref<FleetManager> fleet = FleetManager::Instance()) {
            if (const Ref<MachineRecord> record = fleet->GetMachineRecord(machineTypeId)) {
                // A model name may be the key of a localized text or the literal name to show.
                // Only a localized one is lowered and put into the sentence form; a literal one is
                // shown unchanged.
                if (LocalizationManager::IsTextName(record->modelName)) {
                    return ValueTextFormatter::Colorize(
                        Localization::Format(text::kTheMachineType,
                                             InSentence(LocalizationManager::GetTextByName(record->modelName))),
                        ValueTextFormatter::Amber);
                }
                return ValueTextFormatter::Colorize(record->modelName, ValueTextFormatter::Amber);
            }
        }
    }
    return ValueTextFormatter::Colorize(Localization::GetText(TextId{fallbackTextId}), ValueTextFormatter::Amber);
}

// Unlike a machine's model name, the cargo name is always looked up as a text key, with no literal
// form.
std::string ObjectiveLabels::Load(std::string_view cargoName) {
    return ValueTextFormatter::Colorize(
        Localization::Format(text::kTheLoad, InSentence(LocalizationManager::GetTextByName(cargoName))),
        ValueTextFormatter::Green);
}

// The feature's name skips `InSentence` and keeps its capitals; the level goes into the text as a
// number.
std::string ObjectiveLabels::Feature(std::int32_t featureId, std::int32_t level) {
    const std::string feature = Localization::GetText(TextId{MachineRecord::GetFeatureTextId(featureId)});
    return ValueTextFormatter::Colorize(Localization::Format(text::kFeatureMachine, feature, level),
                                        ValueTextFormatter::PaletteColor(kFeaturePalette));
}

std::string ObjectiveLabels::MachineState(std::int32_t stateBit) {
    return Localization::GetText(TextId{Machine::GetStateTextId(stateBit)});
}

std::string ObjectiveLabels::Place(std::string_view locationName) {
    return ValueTextFormatter::NameLabelOrDefault(locationName);
}

// Kind 0 reads only `machineTypeId`, kind 1 only the feature and level, and every other value only
// `missionMachineTypeId`. Kind 0 with type 0, for example, falls through `MachineType` to the "any
// machine" text.
std::string ObjectiveLabels::Filter(std::int32_t kind, std::int32_t machineTypeId, std::int32_t featureId,
                                    std::int32_t level, std::int32_t missionMachineTypeId) {
    switch (kind) {
    case 0: return MachineType(machineTypeId, static_cast<std::int32_t>(text::kAnyMachine));
    case 1: return Feature(featureId, level);
    default:
        // With no mission machine the result is an empty string, which callers must expect. The
        // fallback text still matters for a nonzero id that the fleet cannot resolve.
        return missionMachineTypeId != 0 ? MachineType(missionMachineTypeId, static_cast<std::int32_t>(text::kAMachine))
                                         : std::string();
    }
}

} // namespace sitework
