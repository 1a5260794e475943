/// What the offer draw needs to know of one mission definition, and of the player it draws for.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace sitework {

/// How a mission is offered.
enum class OfferKind : std::int32_t {
    /// A job for a machine that the player owns: its training.
    MachineJob = 0,
    Regular = 1,
    /// Offered whenever it passes the filters, after the random offers.
    Special = 2,
};

/// The keys by which jobs for machines are listed: see `MissionOfferComparer`.
struct JobSortKeys {
    std::int32_t first = 0;
    std::int32_t level = 0;
    std::int32_t group = 0;
    std::int32_t price = 0;
};

struct OfferCandidate {
    std::string name;
    std::int32_t siteCategory = 0;
    /// Any value other than 0 and 2 counts as regular.
    std::int32_t offerKind = static_cast<std::int32_t>(OfferKind::Regular);
    /// World areas 1 to 4 where the mission can be played; none means areas 1 to 3.
    std::vector<std::int32_t> areas;
    std::int32_t requiredLevel = 0;
    /// 0: any stage.
    std::int32_t exactStage = 0;
    bool oneTime = false;
    /// A one-time mission once done is no longer offered from this stage on; 0: from any.
    std::int32_t oneTimeFromStage = 0;
    bool alwaysOffered = false;
    /// Offered only once a completed mission unlocks it.
    bool unlockOnly = false;
    bool hidden = false;
    /// The id of the machine that a job is for, offered only to its owner; 0: none.
    std::int32_t requiredMachineType = 0;
    /// Machine types that the mission needs and the fleet lacks.
    std::int32_t missingMachineTypes = 0;
    std::int32_t startCost = 0;
    JobSortKeys sortKeys;
};

struct OfferSituation {
    std::int32_t level = 0;
    std::int32_t money = 0;
    /// The expansion stage, 1 to 4.
    std::int32_t stage = 1;
    /// Missions completed at least once.
    std::set<std::string> completed;
    /// Missions that completed ones unlock.
    std::set<std::string> unlocked;
    /// The regular mission played last: not offered again at once.
    std::string lastPlayed;
    std::set<std::int32_t> ownedMachineTypes;
};

} // namespace sitework
