/// The labels that the objective types put into their sentences: a machine type, a load, a machine feature at a level,
/// a place, each coloured as the mission texts colour them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sitework {

class ObjectiveLabels {
public:
    ObjectiveLabels() = delete;

    /// Palette number of a feature label.
    static constexpr int kFeaturePalette = 12;
    /// Palette number of a ground type label.
    static constexpr int kGroundTypePalette = 14;
    /// Palette number of a wanted location's label.
    static constexpr int kLocationPalette = 16;

    /// The machine type's name in amber; `fallback` (a text id, coloured amber) for type 0.
    static std::string MachineType(std::int32_t machineTypeId, std::int32_t fallbackTextId);
    /// "the steel beam": the cargo type of that text name in green, as a sentence names it.
    static std::string Load(std::string_view cargoName);
    /// "a machine for <feature> (level <n>)", in the feature colour.
    static std::string Feature(std::int32_t featureId, std::int32_t level);
    /// The text of a machine state bit, such as "Driving".
    static std::string MachineState(std::int32_t stateBit);
    /// The place of that name in cyan; the reserved own-site name gives the mission's own site.
    static std::string Place(std::string_view locationName);
    /// The label of the machine filter of an objective: by type, by feature, or the mission's machine.
    static std::string Filter(std::int32_t kind, std::int32_t machineTypeId, std::int32_t featureId, std::int32_t level,
                              std::int32_t missionMachineTypeId);
};

} // namespace sitework
