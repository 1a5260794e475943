/*
 * Runs the offer draw and the choice of its configuration on hand-built data, without spawning any
 * game objects. Small builders supply candidates, a player and a configuration, and each test
 * changes just the fields its rule depends on. The draw answers with indexes into the candidate
 * list, which are turned into names for the checks. Generators are seeded, so a failure repeats,
 * and the expectations hold for whichever missions the seed picks.
 */
#include "engine_api/math/random.h"
#include "missions/offers/mission_offer_config.h"
#include "missions/offers/mission_offer_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sitework {
namespace {

OfferCandidate Mission(std::string name, std::vector<std::int32_t> areas = {1}, std::int32_t category = 0) {
    OfferCandidate candidate;
    candidate.name = std::move(name);
    candidate.areas = std::move(areas);
    candidate.siteCategory = category;
    return candidate;
}

// The level and the money are the limits that the filter test steps just over, with a required
// level of 6 and a start cost of 100,001.
OfferSituation Player(std::int32_t stage = 1) {
    OfferSituation situation;
    situation.level = 5;
    situation.money = 100'000;
    situation.stage = stage;
    return situation;
}

// Areas left out ask for no offers: Config(2) wants two missions from area 1 and none from the
// others.
MissionOfferConfig Config(std::int32_t area1, std::int32_t area2 = 0, std::int32_t area3 = 0) {
    MissionOfferConfig config;
    config.offersArea1 = area1;
    config.offersArea2 = area2;
    config.offersArea3 = area3;
    return config;
}

// The result must come from a draw over this same list, since it holds only positions in it. The
// order of the offers is kept.
std::vector<std::string> Names(const std::vector<OfferCandidate>& candidates, const OfferDrawResult& result) {
    std::vector<std::string> names;
    for (const std::size_t index : result.offered) {
        names.push_back(candidates[index].name);
    }
    return names;
}

TEST(MissionOfferDraw, EachAreaDrawsItsCountFromItsOwnPoolThenSpecialsAndJobsFollow) {
    std::vector<OfferCandidate> missions{Mission("a1"), Mission("b1"), Mission("c1"), Mission("far", {2, 3, 4})};
    OfferCandidate special = Mission("special");
    special.offerKind = static_cast<std::int32_t>(OfferKind::Special);
    missions.push_back(special);
    // The loader stands before the truck here but has the higher sort key, 2 against 1, so offers
    // left in list order would fail. The jobs name no area at all and are still expected.
    for (const auto& [name, first, type] :
         {std::tuple{"loader_job", 2, 3}, std::tuple{"truck_job", 1, 1}, std::tuple{"crane_job", 1, 9}}) {
        OfferCandidate job = Mission(name, {});
        job.offerKind = static_cast<std::int32_t>(OfferKind::MachineJob);
        job.requiredMachineType = type;
        job.sortKeys.first = first;
        missions.push_back(job);
    }
    OfferSituation player = Player(1);
    player.ownedMachineTypes = {1, 3};

    // Which two of a1, b1 and c1 come up depends on the seed; the counts and the order after them
    // must not.
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        RandomGenerator random(seed);
        const OfferDrawResult result = MissionOfferDraw::Draw(missions, player, Config(2), 1, random, {});
        const std::vector<std::string> names = Names(missions, result);
        // Two drawn missions, the special and two jobs. The assertion ends the test before a
        // shorter list is indexed below.
        ASSERT_EQ(names.size(), 5u);
        EXPECT_EQ(result.randomCount, 2u);
        EXPECT_TRUE(std::ranges::all_of(names.begin(), names.begin() + 2, [](const std::string& name) {
            return name.ends_with("1");
        })) << "only area 1 is open, and the mission of areas 2 to 4 never shows";
        EXPECT_NE(names[0], names[1]);
        EXPECT_EQ(names[2], "special");
        EXPECT_EQ(names[3], "truck_job") << "jobs by their machine's first requirement";
        EXPECT_EQ(names[4], "loader_job") << "the crane is not owned";
    }
}

TEST(MissionOfferDraw, TheFiltersDropWhatThePlayerCannotOrNeedNotTake) {
    // Each candidate starts out as acceptable as "ok" and gets one change, so its absence points
    // to a single filter.
    const auto make = [](std::string name, auto change) {
        OfferCandidate candidate = Mission(std::move(name));
        change(candidate);
        return candidate;
    };
    std::vector<OfferCandidate> missions{
        make("ok", [](OfferCandidate&) {}),
        make("hidden", [](OfferCandidate& m) { m.hidden = true; }),
        make("level", [](OfferCandidate& m) { m.requiredLevel = 6; }),
        make("stage", [](OfferCandidate& m) { m.exactStage = 2; }),
        make("locked", [](OfferCandidate& m) { m.unlockOnly = true; }),
        make("dear", [](OfferCandidate& m) { m.startCost = 100'001; }),
        make("done_once", [](OfferCandidate& m) { m.oneTime = true; }),
        make("just_played", [](OfferCandidate&) {}),
        make(std::string(MissionOfferDraw::kReservedName), [](OfferCandidate&) {}),
        make("unlocked", [](OfferCandidate& m) { m.unlockOnly = true; }),
        make("done_later",
             [](OfferCandidate& m) {
                 m.oneTime = true;
                 // The player has completed this one too, but at stage 1 the one-time rule, which
                 // starts at stage 3, does not yet hold it back.
                 m.oneTimeFromStage = 3;
             }),
    };
    OfferSituation player = Player(1);
    player.completed = {"done_once", "done_later"};
    player.unlocked = {"unlocked"};
    player.lastPlayed = "just_played";
    // Twenty places for eleven candidates: whatever passes the filters is offered, so a missing
    // name is never down to chance.
    MissionOfferConfig config = Config(20);
    RandomGenerator random(3);
    std::vector<std::string> names = Names(missions, MissionOfferDraw::Draw(missions, player, config, 1, random, {}));
    // The draw's order is random, so the names are sorted before they are compared.
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"done_later", "ok", "unlocked"}));

    player.lastPlayed.clear();
    names = Names(missions, MissionOfferDraw::Draw(missions, player, config, 1, random, {}));
    EXPECT_NE(std::ranges::find(names, "just_played"), names.end()) << "offered again in the draw after";
}

TEST(MissionOfferDraw, CappedCategoriesAndTheFeaturedAreasPreference) {
    std::vector<OfferCandidate> missions;
    for (int i = 0; i < 6; ++i) {
        missions.push_back(Mission("plain" + std::to_string(i)));
    }
    missions.push_back(Mission("big_a", {1}, MissionOfferDraw::kSiteCategoryCapped));
    missions.push_back(Mission("big_b", {1}, MissionOfferDraw::kSiteCategoryCapped));
    MissionOfferConfig config = Config(3);
    // Two missions fall under the cap and three places are open, so the expected draw is one of
    // the two and two plain ones.
    config.maxSiteType14 = 1;
    for (std::uint64_t seed = 0; seed < 30; ++seed) {
        RandomGenerator random(seed);
        const std::vector<std::string> names =
            Names(missions, MissionOfferDraw::Draw(missions, Player(), config, 1, random, {}));
        ASSERT_EQ(names.size(), 3u);
        EXPECT_EQ(std::ranges::count_if(names, [](const std::string& n) { return n.starts_with("big"); }), 1)
            << "the featured area takes a category-14 mission first, and the cap allows one";
        // An even pick among the eight would put one of the two first in about one seed of four,
        // so thirty seeds in a row show the preference.
        EXPECT_TRUE(names[0].starts_with("big")) << "seed " << seed;
    }
}

TEST(MissionOfferDraw, AcceptedOffersGetTheSiteOfTheirArea) {
    const std::vector<OfferCandidate> missions{Mission("yard", {1}), Mission("north", {2})};
    RandomGenerator random(1);
    std::vector<std::int32_t> asked;
    const OfferDrawResult result =
        MissionOfferDraw::Draw(missions, Player(2), Config(1, 1), 2, random, [&](std::size_t index, std::int32_t area) {
            asked.push_back(area);
            // Index 0 is "yard", which gets a site; "north" gets none, so two offers leave one
            // entry in the sites.
            return index == 0 ? std::optional<std::string>("Dig Site") : std::nullopt;
        });
    EXPECT_EQ(result.offered.size(), 2u) << "a mission without a site is offered all the same";
    EXPECT_EQ(asked, (std::vector<std::int32_t>{1, 2}));
    ASSERT_EQ(result.sites.size(), 1u);
    EXPECT_EQ(result.sites[0].second, "Dig Site");
}

TEST(MissionOfferConfig, TheLastConfigurationWhoseStageIsReached) {
    std::vector<MissionOfferConfig> configs(3);
    configs[0].minStage = 1;
    configs[1].minStage = 2;
    configs[1].offersArea2 = 7;
    configs[2].minStage = 4;
    EXPECT_EQ(MissionOfferConfig::Pick(configs, 1).minStage, 1);
    // Stage 3 lies between the entries for 2 and 4, so the entry for 2 still applies.
    EXPECT_EQ(MissionOfferConfig::Pick(configs, 3).minStage, 2);
    // Seven offers are set for area 2 and the other two come from the defaults, the same two that
    // an empty list yields below.
    EXPECT_EQ(MissionOfferConfig::Pick(configs, 3).GetTotalOffers(), 9);
    EXPECT_EQ(MissionOfferConfig::Pick(configs, 0).minStage, 1) << "below every stage: the first";
    EXPECT_EQ(MissionOfferConfig::Pick({}, 2).GetTotalOffers(), 2);
}

} // namespace
} // namespace sitework
