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

/// Where the cargo still wanted stands, as the task tells the player.
enum class CargoWhereabouts : std::int32_t {
    /// At the pick-up place, or not known: the task says where it waits.
    AtSource,
    /// Every piece still wanted is on a machine: what is left is to bring it.
    InHand,
    /// What is still wanted and not on a machine lies loose away from the pick-up place, where it was left.
    LeftElsewhere,
};

class DeliverCargoObjectiveData final : public MissionObjectiveData {
public:
    DeliveryTargetKind targetKind = DeliveryTargetKind::None;
    std::string locationName;
    std::vector<std::string> cargoNames;
    std::vector<std::int32_t> requiredCounts;
    CargoSource cargoSource = CargoSource::MissionSupplied;
    std::string sourceLocationName;

    /// The sentence of a delivery: where to, what, and where the cargo waits; with the cargo in hand, that it is
    /// loaded and only has to be taken there; left loose away from the pick-up place, that it lies where it was left.
    static std::string BuildTitle(DeliveryTargetKind kind, const std::string& locationName,
                                  const std::vector<std::string>& cargoNames,
                                  const std::vector<std::int32_t>& requiredCounts, CargoSource source,
                                  const std::string& sourceLocationName,
                                  CargoWhereabouts where = CargoWhereabouts::AtSource);

    std::string GetDefaultTitle() const override;
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
