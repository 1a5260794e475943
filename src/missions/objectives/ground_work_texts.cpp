// The sentences of the ground work objectives, shared by the objectives and their definition records.
#include "missions/objectives/ground_work_texts.h"

#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "missions/helpers/mission_helpers.h"
#include "missions/objectives/objective_labels.h"
#include "texts/mission_objectives.h"
#include "texts/places.h"

#include <string_view>

namespace sitework {

namespace {
/// Ground types are named by this followed by their number, where they have a name.
constexpr std::string_view kGroundTypeTextPrefix = "GroundType";
} // namespace

// Builds the sentences of ground work from localized patterns, so that a running objective and its
// definition record show the same words. Each method passes the zone label and the name of the own
// area, in that order; marking adds a machine type after them, and filling puts the coloured
// material before them.
std::string GroundWorkTexts::ZoneSentence(std::int32_t textId) {
    return Localization::Format(TextId{textId}, ValueTextFormatter::ZoneLabel(),
                                ObjectiveLabels::Place(MissionHelpers::kOwnAreaName));
}

std::string GroundWorkTexts::MarkSentence() {
    return Localization::Format(text::kMarkTitle, ValueTextFormatter::ZoneLabel(),
                                ObjectiveLabels::Place(MissionHelpers::kOwnAreaName),
                                ObjectiveLabels::MachineType(kMarkingMachineType, static_cast<int>(text::kAMachine)));
}

std::string GroundWorkTexts::FillSentence(std::uint8_t groundType) {
    // The number is promoted to int, so it is written as digits: type 5 looks up "GroundType5".
    const std::string name = std::string(kGroundTypeTextPrefix) + std::to_string(groundType);
    // Type 0 stops at the first test and reads as any material. A type whose name is not a known
    // text gets the same wording, so no raw key reaches the player.
    const std::string material = groundType != 0 && LocalizationManager::IsTextName(name)
                                     ? LocalizationManager::GetTextByName(name)
                                     : Localization::GetText(text::kAnyMaterial);
    return Localization::Format(
        text::kFillTitle,
        ValueTextFormatter::Colorize(material, ValueTextFormatter::PaletteColor(ObjectiveLabels::kGroundTypePalette)),
        ValueTextFormatter::ZoneLabel(), ObjectiveLabels::Place(MissionHelpers::kOwnAreaName));
}

} // namespace sitework
