// The drawing of the offered missions from the candidates, on plain values: the filters, the pools of the world areas,
// the random offers of each area with their caps, the special missions and the jobs for owned machines.
#include "missions/offers/mission_offer_draw.h"

#include "engine_api/math/random.h"
#include "engine_api/system/log.h"
#include "missions/offers/mission_offer_comparer.h"
#include "missions/offers/mission_offer_config.h"

#include <algorithm>
#include <array>

namespace sitework {

namespace {

/// The areas a mission that lists none is played in.
constexpr std::array<std::int32_t, 3> kDefaultAreas{1, 2, 3};

bool IsCategoryAOrB(std::int32_t category) {
    return category == MissionOfferDraw::kSiteCategoryA || category == MissionOfferDraw::kSiteCategoryB;
}

// Linear search, which keeps the first position. A mission that lists the same area twice
// therefore gets one pool entry and no better odds than the others.
void AddOnce(std::vector<std::size_t>& list, std::size_t index) {
    if (std::ranges::find(list, index) == list.end()) {
        list.push_back(index);
    }
}

/// The caps and picks that the areas of one draw share.
struct AreaFill {
    const std::vector<OfferCandidate>& candidates;
    const OfferSituation& situation;
    const MissionOfferConfig& config;
    RandomGenerator& random;
    const MissionOfferDraw::SiteFinder& findSite;
    OfferDrawResult& result;
    // Both counters run over all areas of a draw, because Draw makes one AreaFill and reuses it.
    // Always-offered missions enter the result without passing Fill and are not counted here.
    std::int32_t capped = 0;
    std::int32_t categoryAOrB = 0;

    bool InResult(std::size_t index) const { return std::ranges::find(result.offered, index) != result.offered.end(); }

    // Picks at random with replacement and rejects what does not fit, and the rules loosen as
    // `draw` grows: from draw 50 missions lacking many machines may pass, from 100 completed ones,
    // and from 100 and 150 the wishes of the featured and the preferring area lapse. The caps and
    // the check for duplicates hold to the last draw.
    void Fill(std::int32_t area, std::int32_t wanted, const std::vector<std::size_t>& pool, bool featured) {
        if (wanted <= 0) {
            return;
        }
        const bool prefers = area == MissionOfferDraw::kPreferringArea;
        // `wanted` counts on top of what is already offered, so always-offered missions and
        // earlier areas use up none of this area's places.
        const std::size_t start = result.offered.size();
        bool pickedCapped = false;
        bool pickedAOrB = false;
        int draw = 0;
        for (; draw < MissionOfferDraw::kMaxDraws && result.offered.size() < start + static_cast<std::size_t>(wanted);
             ++draw) {
            // An empty pool has no valid index to draw. Leaving here keeps `draw` at 0, so the log
            // line below is not written either.
            if (pool.empty()) {
                break;
            }
            const std::size_t index = pool[static_cast<std::size_t>(random.Range(0, static_cast<int>(pool.size())))];
            const OfferCandidate& candidate = candidates[index];
            const std::int32_t category = candidate.siteCategory;
            // One mission can sit in several pools or be offered already. Such a hit is refused
            // but still uses up a draw.
            bool ok = !InResult(index);
            if (draw < MissionOfferDraw::kNewOnlyDraws) {
                ok = ok && !situation.completed.contains(candidate.name);
            }
            ok = ok && (draw >= MissionOfferDraw::kEquippedOnlyDraws ||
                        candidate.missingMachineTypes < MissionOfferDraw::kMissingMachineLimit);
            // With a cap of 1, the first accepted pick raises `capped` to 1, and 1 < 1 then
            // refuses this category in every later area too.
            if (category == MissionOfferDraw::kSiteCategoryCapped) {
                ok = ok && capped < config.maxSiteType14;
            } else if (IsCategoryAOrB(category)) {
                ok = ok && categoryAOrB < config.maxSiteType1or7;
            }
            bool accept = ok;
            if (featured && !pickedCapped) {
                accept = ok && (draw >= MissionOfferDraw::kFeaturedDraws ||
                                category == MissionOfferDraw::kSiteCategoryCapped);
            }
            // Category 7 skips this test and category 1 passes it at once; others wait for draw
            // 150 or until one of the two has been picked here.
            if (prefers && !pickedAOrB && category != MissionOfferDraw::kSiteCategoryB) {
                accept = accept &&
                         (category == MissionOfferDraw::kSiteCategoryA || draw >= MissionOfferDraw::kPreferredDraws);
            }
            if (!accept) {
                continue;
            }
            if (category == MissionOfferDraw::kSiteCategoryCapped) {
                ++capped;
                pickedCapped = featured;
            } else if (IsCategoryAOrB(category)) {
                ++categoryAOrB;
                pickedAOrB = prefers;
            }
            // Asked only once the pick is final, since the finder may reserve the site: the
            // generator's adds it to its taken names. An offer without a site still stands.
            if (findSite) {
                if (std::optional<std::string> site = findSite(index, area)) {
                    result.sites.emplace_back(index, std::move(*site));
                }
            }
            result.offered.push_back(index);
        }
        if (draw == MissionOfferDraw::kMaxDraws) {
            Log::Info("Area {} got {} of its {} offers in {} draws", area, result.offered.size() - start, wanted,
                      MissionOfferDraw::kMaxDraws);
        }
    }
};

} // namespace

bool MissionOfferDraw::PassesCommonFilters(const OfferCandidate& candidate, const OfferSituation& situation) {
    if (candidate.hidden || situation.level < candidate.requiredLevel || candidate.name == kReservedName) {
        return false;
    }
    if (candidate.exactStage != 0 && candidate.exactStage != situation.stage) {
        return false;
    }
    // One area at or below the stage is enough: at stage 2, areas 2 and 4 pass while 3 and 4 fail.
    // An empty list passes at every stage.
    if (!candidate.areas.empty() &&
        std::ranges::none_of(candidate.areas, [&](std::int32_t area) { return area <= situation.stage; })) {
        return false;
    }
    return !candidate.unlockOnly || situation.unlocked.contains(candidate.name);
}

std::vector<std::size_t> MissionOfferDraw::DrawJobs(const std::vector<OfferCandidate>& candidates,
                                                    const OfferSituation& situation) {
    std::vector<std::size_t> jobs;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const OfferCandidate& candidate = candidates[i];
        // Jobs skip the tests of cost, one-time and last played mission that Draw applies to the
        // other kinds.
        if (candidate.offerKind != static_cast<std::int32_t>(OfferKind::MachineJob) ||
            !PassesCommonFilters(candidate, situation)) {
            continue;
        }
        if (candidate.requiredMachineType != 0 &&
            !situation.ownedMachineTypes.contains(candidate.requiredMachineType)) {
            continue;
        }
        AddOnce(jobs, i);
    }
    // Stable, so jobs with equal keys stay in candidate order.
    std::ranges::stable_sort(jobs, [&](std::size_t a, std::size_t b) {
        return MissionOfferComparer{}(candidates[a].sortKeys, candidates[b].sortKeys);
    });
    return jobs;
}

OfferDrawResult MissionOfferDraw::Draw(const std::vector<OfferCandidate>& candidates, const OfferSituation& situation,
                                       const MissionOfferConfig& config, std::int32_t featuredArea,
                                       RandomGenerator& random, const SiteFinder& findSite) {
    OfferDrawResult result;
    std::vector<std::size_t> specials;
    std::array<std::vector<std::size_t>, MissionOfferConfig::kAreaCount> pools;
    bool anyCandidate = false;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const OfferCandidate& m = candidates[i];
        if (m.offerKind == static_cast<std::int32_t>(OfferKind::MachineJob) || !PassesCommonFilters(m, situation)) {
            continue;
        }
        if (situation.money < m.startCost) {
            continue;
        }
        // With `oneTimeFromStage` 3, a completed mission can still be offered at stages 1 and 2
        // and drops out from stage 3 on.
        if (m.oneTime && situation.completed.contains(m.name) &&
            (m.oneTimeFromStage == 0 || situation.stage >= m.oneTimeFromStage)) {
            continue;
        }
        if (m.offerKind == static_cast<std::int32_t>(OfferKind::Regular) && !situation.lastPlayed.empty() &&
            m.name == situation.lastPlayed) {
            continue;
        }
        // Held back until the areas are filled, so specials take no random places and stay outside
        // `randomCount`.
        if (m.offerKind == static_cast<std::int32_t>(OfferKind::Special)) {
            AddOnce(specials, i);
            continue;
        }
        anyCandidate = true;
        if (m.alwaysOffered) {
            AddOnce(result.offered, i);
        }
        if (m.areas.empty()) {
            for (const std::int32_t area : kDefaultAreas) {
                AddOnce(pools[static_cast<std::size_t>(area - 1)], i);
            }
        }
        for (const std::int32_t area : m.areas) {
            // The pools are indexed by area minus one, so area 0 or one past the last would reach
            // outside the array.
            if (area < 1 || area > static_cast<std::int32_t>(MissionOfferConfig::kAreaCount)) {
                Log::Info("Mission {} lists area {}, which does not exist", m.name, area);
                continue;
            }
            AddOnce(pools[static_cast<std::size_t>(area - 1)], i);
        }
    }

    if (!anyCandidate) {
        Log::Info("No mission to draw offers from at stage {}: {} offered of {} asked for", config.minStage,
                  result.offered.size(), config.GetTotalOffers());
    } else {
        AreaFill fill{candidates, situation, config, random, findSite, result};
        // Ascending order gives lower areas first claim on the shared caps.
        for (std::int32_t area = 1; area <= static_cast<std::int32_t>(MissionOfferConfig::kAreaCount); ++area) {
            fill.Fill(area, config.GetOffersInArea(area), pools[static_cast<std::size_t>(area - 1)],
                      area == featuredArea);
        }
    }
    // Must be taken before the specials are appended: Generate resets the seen flag of exactly the
    // first `randomCount` offers. Five random offers, two specials and three jobs give 5 here, a
    // `jobCount` of 3 and ten offers.
    result.randomCount = result.offered.size();
    for (const std::size_t special : specials) {
        AddOnce(result.offered, special);
    }
    const std::vector<std::size_t> jobs = DrawJobs(candidates, situation);
    result.jobCount = jobs.size();
    for (const std::size_t job : jobs) {
        AddOnce(result.offered, job);
    }
    return result;
}

} // namespace sitework
