/// The achievements that the game's code feeds, by the id that the catalogue, the save and the game service key them
/// by. The names also find an achievement's icon. Ids the code never feeds are the catalogue's alone.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

enum class AchievementId : std::int32_t {
    None = 0,
    /// Every other achievement completed.
    AllDone = 1,
    /// A place of the town unlocked.
    Locations = 2,
    /// Metres driven on tracks, and on the road.
    TrackDistance = 3,
    RoadDistance = 4,
    /// Seconds played.
    PlayTime = 5,
    /// Money paid by missions.
    MissionMoney = 6,
    /// The most money held at once.
    MoneyMark = 7,
    /// A machine bought, a stationary machine bought, a first machine of its type, a machine rented.
    Purchase = 8,
    StationaryPurchase = 9,
    FirstOfType = 10,
    Rent = 11,
    /// A machine sent to the depot.
    Depot = 12,
    /// A regular mission finished, and an objective's total.
    MachineJobs = 13,
    Objectives = 14,
    /// Any mission finished.
    Missions = 15,
    /// The largest single fine, and the sum of all fines.
    BiggestFine = 16,
    Fines = 17,
    /// A collectible found, and the last of them.
    Collectibles = 18,
    AllCollectibles = 19,
    /// The introduction finished; a regular mission called off.
    FirstSteps = 20,
    CalledOff = 21,
    /// A perk at its last level, and all of them.
    PerkMaxed = 22,
    AllPerks = 23,
    /// Cargo spawned into a load bed.
    Loading = 24,
    /// A trip taken from the map or the fleet.
    Map = 25,
    /// An expansion stage unlocked; a level gained.
    Stages = 26,
    Levels = 27,
    /// A finished stage with a delivery, a dig, a fill, a flattening or a lift in it.
    Deliveries = 30,
    DigJobs = 31,
    FillJobs = 32,
    FlattenJobs = 33,
    LiftJobs = 34,
    /// A night driven without lights; a site's sequence played.
    NightWithoutLights = 35,
    SiteSequence = 36,
    /// Three fines within 15 seconds.
    ThreeFines = 37,
    /// The controlled machine over the top speed target.
    TopSpeed = 38,
    /// Either answer to the question about a mission machine outside its area.
    OutsideArea = 39,
    /// A machine of a brand new to the company.
    NewBrand = 40,
    /// A high-water mark: the ground worked, or the longest jump.
    GroundWork = 41,
    /// A special mission finished, and the last of them.
    SpecialMission = 42,
    LastSpecialMission = 43,
};
SITEWORK_ENUM_NAMES(AchievementId, None, AllDone, Locations, TrackDistance, RoadDistance, PlayTime, MissionMoney,
                    MoneyMark, Purchase, StationaryPurchase, FirstOfType, Rent, Depot, MachineJobs, Objectives,
                    Missions, BiggestFine, Fines, Collectibles, AllCollectibles, FirstSteps, CalledOff, PerkMaxed,
                    AllPerks, Loading, Map, Stages, Levels, Deliveries, DigJobs, FillJobs, FlattenJobs, LiftJobs,
                    NightWithoutLights, SiteSequence, ThreeFines, TopSpeed, OutsideArea, NewBrand, GroundWork,
                    SpecialMission, LastSpecialMission);

} // namespace sitework
