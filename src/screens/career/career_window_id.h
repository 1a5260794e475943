/// The windows of the in-game career menu, by the ids that its panel, its tiles and the HUD open them with. Each
/// window's title is the text named "Career" followed by the id's name.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

enum class CareerWindowId : std::int32_t {
    None = 0,
    Options = 6,
    MachineDealer = 21,
    Loans = 24,
    JobCategories = 25,
    Links = 26,
    Fleet = 35,
    CargoStock = 36,
    Jobs = 40,
    MissionList = 41,
    MissionDetails = 42,
    RunningMission = 43,
    JobOffers = 44,
    TrainingOffers = 45,
    ProjectOffers = 46,
    FinanceStatement = 52,
    Sites = 53,
    Achievements = 54,
    Profile = 60,
    Perks = 61,
    Home = 64,
    WebLink = 82,
    LeaveGame = 101,
};
SITEWORK_ENUM_NAMES(CareerWindowId, None, Options, MachineDealer, Loans, JobCategories, Links, Fleet, CargoStock, Jobs,
                    MissionList, MissionDetails, RunningMission, JobOffers, TrainingOffers, ProjectOffers,
                    FinanceStatement, Sites, Achievements, Profile, Perks, Home, WebLink, LeaveGame);

constexpr std::int32_t ToWindowId(CareerWindowId id) {
    return static_cast<std::int32_t>(id);
}

} // namespace sitework
