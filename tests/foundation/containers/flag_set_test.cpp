/*
 * Packs on/off flags into one integer for a shader by multiplying a prime for each set bit, and
 * reads the result back from the renderers' materials. A change goes from FlagSet to the material
 * of each lamp, and some changes also go to a listener.
 */
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "foundation/containers/flag_set.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

class FlagSetTest : public test::EngineTest {
protected:
    std::int32_t ShownValue(int renderer) {
        return lamps[static_cast<std::size_t>(renderer)]->GetMaterial()->GetInt(FlagSet::kPropertyName);
    }

    std::vector<Ref<Renderer>> lamps = {&GameObject::Create("Left").AddComponent<MeshRenderer>(),
                                        &GameObject::Create("Right").AddComponent<MeshRenderer>()};
};

TEST_F(FlagSetTest, TheShaderGetsTheExactProductOfTheSetBitsPrimes) {
    struct Case {
        std::int32_t flags;
        std::int32_t product;
    };
    // Bits 0 and 5 give 2 * 17 = 34. Bit 12 has no prime and leaves the product at 1. The nine low
    // bits give 2 * 3 * 5 * 7 * 11 * 17 * 19 * 23 * 29, which still fits a signed 32-bit integer.
    for (const Case& test : {Case{0, 1}, Case{0b100001, 34}, Case{0x1FF, 497'668'710}, Case{0x1000, 1}}) {
        EXPECT_EQ(FlagSet::PrimeProduct(test.flags), test.product) << test.flags;
    }
    FlagSet lights(lamps);
    EXPECT_EQ(ShownValue(0), 1);
    lights.SetAll(0x1FF);
    // 497,668,710 is no float: a float property would light the wrong lamps.
    EXPECT_EQ(ShownValue(0), 497'668'710);
    EXPECT_EQ(ShownValue(1), 497'668'710);
}

TEST_F(FlagSetTest, OnlyARealChangeReachesTheMaterialsAndTheListener) {
    std::vector<std::int32_t> heard;
    struct Owner : Trackable {
    } owner;
    FlagSet lights(lamps, {&owner, [&](std::int32_t flags) { heard.push_back(flags); }});
    lights.SetFlags(0b11, true);
    lights.SetFlags(0b01, true);
    lights.SetFlags(0b01, false);
    lights.SetAll(0b110);
    // SetFlags reports 0b11 and 0b10 and is silent when nothing changes. SetAll(0b110) reaches the
    // materials but not the listener.
    EXPECT_THAT(heard, testing::ElementsAre(0b11, 0b10));
    EXPECT_TRUE(lights.HasAll(0b110));
    EXPECT_FALSE(lights.HasAll(0b111));
    EXPECT_EQ(ShownValue(0), 3 * 5);

    // This marker is written behind the back of the FlagSet. It survives because setting the same
    // flags again writes nothing.
    lamps[0]->GetMaterial()->SetInteger(FlagSet::kPropertyName, -1);
    lights.SetAll(0b110);
    EXPECT_EQ(ShownValue(0), -1);
}

} // namespace
} // namespace sitework
