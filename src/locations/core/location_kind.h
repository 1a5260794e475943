/// What a place of the world is: the number decides its notices, its entry popup, its map icon and its tap menu.
/// The numbers are stored and compared as they stand.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

enum class LocationKind : std::int32_t {
    /// A yard of an expansion stage: available once the site stage reaches its stage, its menu unlocks the stage.
    StageYard = 0,
    /// Where loose material is bought from a dispenser.
    Supplier = 1,
    Depot = 2,
    Workshop = 3,
    /// The plot of a job site; quiet.
    JobSite = 4,
    /// A mission's zone; quiet.
    MissionZone = 5,
    FuelStation = 6,
    /// The machine dealer, whose page is in the fleet window.
    Dealer = 7,
    /// The zone of a speed camera; quiet.
    SpeedCamera = 8,
    /// Where a mission's machine waits; quiet.
    MissionMachineStand = 9,
    /// Always unlocked; sells material like the supplier.
    CompanySilo = 10,
    /// Always available; quiet.
    OpenArea = 11,
    /// Not set: refused at registration.
    Undefined = 99,
};
SITEWORK_ENUM_NAMES(LocationKind, StageYard, Supplier, Depot, Workshop, JobSite, MissionZone, FuelStation, Dealer,
                    SpeedCamera, MissionMachineStand, CompanySilo, OpenArea, Undefined);

/// Kinds that give no unlock notice and are filed apart from the main locations.
constexpr bool IsQuietKind(LocationKind kind) {
    switch (kind) {
    case LocationKind::JobSite:
    case LocationKind::MissionZone:
    case LocationKind::SpeedCamera:
    case LocationKind::MissionMachineStand:
    case LocationKind::OpenArea: return true;
    default: return false;
    }
}

} // namespace sitework
