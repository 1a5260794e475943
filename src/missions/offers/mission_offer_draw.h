/// The drawing of the offered missions from the candidates, on plain values: the filters, the pools of the world
/// areas, the random offers of each area with their caps, the special missions and the jobs for owned machines.
#pragma once

#include "missions/offers/offer_candidate.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sitework {

struct MissionOfferConfig;
class RandomGenerator;

struct OfferDrawResult {
    /// Indices of the candidates in offer order: the always-offered and random ones, then the special ones, then
    /// the jobs for owned machines.
    std::vector<std::size_t> offered;
    /// The sites found for the random offers, by candidate index.
    std::vector<std::pair<std::size_t, std::string>> sites;
    std::size_t randomCount = 0;
    std::size_t jobCount = 0;
};

class MissionOfferDraw {
public:
    /// Site categories with caps of their own.
    static constexpr std::int32_t kSiteCategoryCapped = 14;
    static constexpr std::int32_t kSiteCategoryA = 1;
    static constexpr std::int32_t kSiteCategoryB = 7;
    /// Draws per area before an area is given up.
    static constexpr int kMaxDraws = 350;
    /// Before this many draws, missions done before are passed over.
    static constexpr int kNewOnlyDraws = 100;
    /// Before this many draws, missions that lack four machine types or more are passed over.
    static constexpr int kEquippedOnlyDraws = 50;
    /// The featured area wants a category-14 mission during its first draws.
    static constexpr int kFeaturedDraws = 100;
    /// Area 3 wants a category-1 mission during its first draws.
    static constexpr int kPreferredDraws = 150;
    static constexpr std::int32_t kMissingMachineLimit = 4;
    /// The area that prefers site categories 1 and 7.
    static constexpr std::int32_t kPreferringArea = 3;
    /// The mission that is never offered: the career's first, which starts by itself.
    static constexpr std::string_view kReservedName = "tutorial_mission";

    /// The site of an accepted random offer in its area; none when no site is found or none is needed.
    using SiteFinder = std::function<std::optional<std::string>(std::size_t candidate, std::int32_t area)>;

    /// Whether the candidate passes the filters of the stage, level, areas and unlocks.
    static bool PassesCommonFilters(const OfferCandidate& candidate, const OfferSituation& situation);
    /// The jobs for owned machines that pass their filters, in the comparer's order.
    static std::vector<std::size_t> DrawJobs(const std::vector<OfferCandidate>& candidates,
                                             const OfferSituation& situation);
    /// `featuredArea` is 1 to the stage.
    static OfferDrawResult Draw(const std::vector<OfferCandidate>& candidates, const OfferSituation& situation,
                                const MissionOfferConfig& config, std::int32_t featuredArea, RandomGenerator& random,
                                const SiteFinder& findSite);
};

} // namespace sitework
