/*
 * Checks the weight of a zone at given points, with a flat strength inside its outline and with a
 * fade towards the edge. Prepare runs after the outline is loaded and before centre, radius or
 * weight is read.
 */
#include "engine_api/objects/game_object.h"
#include "support/engine_test.h"
#include "world/weather/area_influence.h"

#include <cmath>

namespace sitework::test {
namespace {

class AreaInfluenceTest : public EngineTest {};

TEST_F(AreaInfluenceTest, TheWeightIsTheStrengthInsideAndFadesWithTheFullDistanceToTheCentre) {
    AreaInfluence& zone = *Spawn("name: Zone\nAreaInfluence: {strength: 0.8, outline: [[-10, 0, -10], [10, 0, -10], "
                                 "[10, 0, 10], [-10, 0, 10]]}")
                               .GetComponent<AreaInfluence>();
    zone.Prepare();
    EXPECT_EQ(zone.GetCentre(), (Vector3{0, AreaInfluence::kZoneHeight, 0}));
    EXPECT_FLOAT_EQ(zone.GetWeightAt({5, 0, 5}), 0.8f);
    EXPECT_EQ(zone.GetWeightAt({15, 42, 0}), 0.0f);
    EXPECT_EQ(zone.GetWeight(), 0.0f); // no machine in the player's hands

    zone.fadeToEdge = true;
    const float radius = zone.GetRadius();
    EXPECT_FLOAT_EQ(zone.GetWeightAt({0, 42, 0}), 0.8f);
    // The fade is linear: the share lost is the distance to the centre, 5, divided by the radius.
    EXPECT_FLOAT_EQ(zone.GetWeightAt({5, 42, 0}), 0.8f * (1 - 5 / radius));
    EXPECT_LT(zone.GetWeightAt({5, 0, 0}), zone.GetWeightAt({5, 42, 0})); // far below the zone's height
}

TEST_F(AreaInfluenceTest, AnEmptyOutlineHoldsNothingAndGivesNoNaN) {
    AreaInfluence& zone = *Spawn("name: Zone\nAreaInfluence: {fadeToEdge: true}").GetComponent<AreaInfluence>();
    zone.Prepare();
    EXPECT_EQ(zone.GetRadius(), 0.0f);
    // With a radius of 0, dividing the distance by it at the centre would be 0 / 0, which is NaN.
    const float weight = zone.GetWeightAt({0, 42, 0});
    EXPECT_FALSE(std::isnan(weight));
    EXPECT_EQ(weight, 0.0f);
}

} // namespace
} // namespace sitework::test
