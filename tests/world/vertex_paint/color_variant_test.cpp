/*
 * Tests the layers that hold painted colours apart from the meshes, from the blend of single
 * colour lists up to whole stacks. A layer keeps an entry per target with a colour and a weight
 * for its vertices, and a blend is driven by the source's weight times the opacity. A stack
 * composes its enabled layers in order into a new layer, and ApplyToTargets writes a layer's
 * colours to the meshes of its targets. The adjustment test works on single colours and needs no
 * scene.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/rendering/primitives.h"
#include "foundation/color/hsv_color.h"
#include "support/engine_test.h"
#include "world/vertex_color/vertex_color_object.h"
#include "world/vertex_paint/color_variant.h"
#include "world/vertex_paint/vertex_color_tools.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

void ExpectNear(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST(VertexColorBlendTest, EachModeMixesBySourceWeightTimesOpacityInTheChannelsWritten) {
    struct Case {
        ColorBlendMode mode;
        float opacity;
        float sourceWeight;
        bool writeAlpha;
        Color destination;
        Color source;
        Color expected;
        float expectedWeight;
    };
    const Color half{0.5f, 0.5f, 0.5f, 0.5f};
    // The second case mixes by 0.5 * 0.5 = 0.25: red falls to 0.75, blue rises to 0.25, and the
    // weight goes from 0 to 0.25. MultiplyTwice gives 0.5 * 0.5 * 2 = 0.5. Mode 7 leaves the
    // colour alone, yet the weight still rises to 0.6.
    for (const Case& c : {
             Case{ColorBlendMode::Normal, 1, 1, true, kRed, kBlue, kBlue, 1},
             Case{ColorBlendMode::Normal, 0.5f, 0.5f, true, kRed, kBlue, {0.75f, 0, 0.25f, 1}, 0.25f},
             Case{ColorBlendMode::Add, 1, 1, true, half, half, {1, 1, 1, 1}, 1},
             Case{ColorBlendMode::Multiply, 1, 1, true, half, half, {0.25f, 0.25f, 0.25f, 0.25f}, 1},
             Case{ColorBlendMode::MultiplyTwice, 1, 1, false, half, half, {0.5f, 0.5f, 0.5f, 0.5f}, 1},
             Case{static_cast<ColorBlendMode>(7), 1, 0.6f, true, kRed, kBlue, kRed, 0.6f},
         }) {
        std::vector<Color> destination{c.destination};
        std::vector<float> weights{0};
        VertexColorTools::BlendVertexColors(destination, weights, {c.source}, {c.sourceWeight}, c.mode, true, true,
                                            c.opacity, true, c.writeAlpha);
        ExpectNear(destination[0], c.expected);
        EXPECT_FLOAT_EQ(weights[0], c.expectedWeight);
    }
    // Two lengths, or none: nothing changes, weights included.
    std::vector<Color> destination{kRed};
    std::vector<float> weights{0.5f};
    VertexColorTools::BlendVertexColors(destination, weights, {kBlue, kBlue}, {1, 1}, ColorBlendMode::Normal, true,
                                        true, 1, true, true);
    EXPECT_EQ(destination[0], kRed);
    EXPECT_EQ(weights[0], 0.5f);
}

class ColorVariantTest : public test::EngineTest {
protected:
    Ref<VertexColorObject> Part(const char* name) {
        GameObject& object = GameObject::Create(name);
        object.AddComponent<MeshFilter>().SetSharedMesh(PrimitiveMesh(PrimitiveType::Cube));
        object.AddComponent<MeshRenderer>();
        return &object.AddComponent<VertexColorObject>();
    }
};

TEST_F(ColorVariantTest, ALayerMakesOneEntryATargetAndBlendsInALayerItLacksFromTheFillColour) {
    const Ref<VertexColorObject> boom = Part("Boom");
    const std::size_t count = boom->GetColors().size();
    ASSERT_GT(count, 0u);
    ColorVariantSet paint;
    paint.Fill({boom}, kBlue);
    ASSERT_EQ(paint.entries.size(), 1u);
    EXPECT_EQ(paint.GetOrAddEntry(boom), &paint.entries[0]) << "one entry a target";
    // Only vertex 0 gets half weight; vertex 1 keeps the full weight from Fill, so one blend shows
    // both cases.
    paint.entries[0].weights[0] = 0.5f;

    ColorVariantSet base;
    // The base has no entry for the target, so one is started in red with weight 0. At vertex 0
    // the half weight gives (0.5, 0, 0.5, 1) and a weight of 0.5; at vertex 1 blue covers the red.
    base.BlendFrom(paint, kRed);
    ASSERT_EQ(base.entries.size(), 1u);
    ExpectNear(base.entries[0].colors[1], kBlue);
    EXPECT_FLOAT_EQ(base.entries[0].weights[1], 1);
    ExpectNear(base.entries[0].colors[0], Color::Lerp(kRed, kBlue, 0.5f));
    EXPECT_FLOAT_EQ(base.entries[0].weights[0], 0.5f);

    base.ApplyToTargets();
    ExpectNear(boom->GetColors()[1], kBlue);
}

TEST_F(ColorVariantTest, AStackComposesItsEnabledLayersAndFlattensToOne) {
    const Ref<VertexColorObject> stick = Part("Stick");
    ColorVariantStack stack;
    ASSERT_EQ(stack.layers.size(), 1u) << "a new stack holds one empty layer";
    stack.layers[0].Fill({stick}, kRed);
    stack.layers[0].enabled = false;
    EXPECT_TRUE(stack.Compose(nullptr).entries.empty()) << "only a disabled layer: nothing";

    ColorVariantSet& blue = stack.AddLayer();
    blue.Fill({stick}, kBlue);
    blue.blendMode = ColorBlendMode::Add;
    stack.layers[0].enabled = true;
    // Red (1, 0, 0, 1) plus blue (0, 0, 1, 1) gives an alpha of 2: adding does not clamp, so a
    // composite can leave the 0 to 1 range.
    const ColorVariantSet composed = stack.Compose(nullptr);
    ASSERT_EQ(composed.entries.size(), 1u);
    ExpectNear(composed.entries[0].colors[0], {1, 0, 1, 2});
    EXPECT_EQ(stack.layers.size(), 2u) << "the stack is not changed";
    stack.Flatten();
    EXPECT_EQ(stack.layers.size(), 1u);

    // A new stack already holds an empty layer, and the clone keeps it beside the one copied from
    // the flattened stack.
    ColorVariantStack copy = stack.Clone();
    EXPECT_EQ(copy.layers.size(), 2u) << "a clone starts with its own empty layer";
}

TEST_F(ColorVariantTest, CleaningKeepsATargetsFirstEntryAndDropsGoneOrUnweightedOnes) {
    const Ref<VertexColorObject> a = Part("A");
    const Ref<VertexColorObject> b = Part("B");
    ColorVariantSet layer;
    layer.Fill({a, b}, kRed);
    layer.entries.push_back(layer.entries[0].Clone());
    // The duplicate differs from the first entry in colour, so the check can tell which of the two
    // was kept.
    layer.entries.back().colors[0] = kBlue;
    layer.RemoveDeadAndDuplicateEntries();
    ASSERT_EQ(layer.entries.size(), 2u);
    EXPECT_EQ(layer.entries[0].colors[0], kRed) << "the first entry of a target survives";

    layer.RetainTargets({b});
    ASSERT_EQ(layer.entries.size(), 1u);
    EXPECT_EQ(layer.entries[0].target, b);
    std::ranges::fill(layer.entries[0].weights, 0.0f);
    layer.RemoveUnweightedEntries();
    EXPECT_TRUE(layer.entries.empty());
}

TEST(ColorVariantAdjustmentTest, HueSaturationBrightnessWeightContrastAndTint) {
    // The steps share one object and its settings pile up; the flag passed to ApplyToColor picks
    // the adjustment that acts, so an earlier hue shift does not disturb a later step.
    ColorVariantAdjustment adjust;
    float weight = 0.5f;
    // A negative shift wraps into the turn: hue 0.1 by -90 degrees is 0.85.
    adjust.hueShift = -90;
    Color color = HsvColor(0.1f, 1, 1).ToColor();
    adjust.ApplyToColor(color, weight, ColorVariantAdjustment::kHueShift);
    EXPECT_NEAR(HsvColor::FromColor(color).hue, 0.85f, 1e-4f);

    adjust.brightness = 1.5f;
    color = HsvColor(0, 1, 0.5f).ToColor();
    adjust.ApplyToColor(color, weight, ColorVariantAdjustment::kBrightness);
    EXPECT_NEAR(HsvColor::FromColor(color).value, 0.75f, 1e-5f) << "halfway to full";
    adjust.brightness = 3;
    adjust.ApplyToColor(color, weight, ColorVariantAdjustment::kBrightness);
    EXPECT_NEAR(HsvColor::FromColor(color).value, 1, 1e-5f);

    // The product 0.5 * 3 = 1.5 is held at 1, the largest weight.
    adjust.weightFactor = 3;
    adjust.ApplyToColor(color, weight, ColorVariantAdjustment::kWeight);
    EXPECT_EQ(weight, 1);

    // The distance to 0.5 is halved: 1 becomes 0.75, 0 becomes 0.25, 0.5 stays put, and alpha is
    // left alone.
    adjust.contrastPower = 0.5f;
    color = {1, 0, 0.5f, 1};
    adjust.ApplyToColor(color, weight, ColorVariantAdjustment::kContrast);
    ExpectNear(color, {0.75f, 0.25f, 0.5f, 1});

    adjust.tintByValue = true;
    color = {0, 0, 0, 1};
    adjust.ApplyToColor(color, weight, ColorVariantAdjustment::kTint);
    // By value alone, the dark parts take the whole tint.
    ExpectNear(color, adjust.tint);
    // The flag reverses the choice: black, with a value of 0, now takes none of the tint.
    adjust.tintBrightParts = true;
    color = {0, 0, 0, 1};
    adjust.ApplyToColor(color, weight, ColorVariantAdjustment::kTint);
    ExpectNear(color, {0, 0, 0, 1});
}

} // namespace
} // namespace sitework
