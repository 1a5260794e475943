/// The definition record of a delivery objective: the kind of target, the place, the wanted cargo and who supplies
/// it, before the fields that every objective record has.
#pragma once

#include "engine_api/resources/enum_names.h"
#include "missions/data/mission_objective_data.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sitework {

enum class DeliveryTargetKind : std::int32_t {
    /// No target: the objective never completes by itself.
    None = 0,
    NamedLocation = 1,
    PointZone = 2,
    DropPoints = 3,
};
SITEWORK_ENUM_NAMES(DeliveryTargetKind, None, NamedLocation, PointZone, DropPoints);

enum class CargoSource : std::int32_t { MissionSupplied = 1, PlayerSupplied = 2 };
SITEWORK_ENUM_NAMES(CargoSource, MissionSupplied, PlayerSupplied);

class DeliverCargoObjectiveData final : public MissionObjectiveData {
public:
    DeliveryTargetKind targetKind = DeliveryTargetKind::None;
    std::string locationName;
    std::vector<std::string> cargoNames;
    std::vector<std::int32_t> requiredCounts;
    CargoSource cargoSource = CargoSource::MissionSupplied;
    std::string sourceLocationName;

    /// The sentence of a delivery: where to, what, and where the cargo waits; once `cargoInHand`, that it is loaded
    /// and only has to be taken there.
    static std::string BuildTitle(DeliveryTargetKind kind, const std::string& locationName,
                                  const std::vector<std::string>& cargoNames,
                                  const std::vector<std::int32_t>& requiredCounts, CargoSource source,
                                  const std::string& sourceLocationName, bool cargoInHand = false);

    std::string GetDefaultTitle() const override;
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
