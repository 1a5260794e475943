/*
 * Checks the shader property ids, the values sent to the shader globals and the keyword wrappers.
 * A wrapper keeps its own on or off state and calls the shader only when a request differs from
 * it, so a change made behind it goes unnoticed until it next switches.
 */
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/shader.h"
#include "support/engine_test.h"
#include "world/shading/material_keyword.h"
#include "world/shading/shader_ids.h"
#include "world/shading/shader_keyword.h"

namespace sitework {
namespace {

class ShaderIdsTest : public test::EngineTest {};

TEST_F(ShaderIdsTest, TileTransformsPlaceATileOrTheWholeMap) {
    // With true the tile numbers leave no trace in the result. With false they become an offset in
    // steps of 150: -2 gives -300 and 3 gives 450.
    EXPECT_EQ(ShaderIds::TileTransform(true, 7, 9), (Vector4{0, 0, 0.03125f, 0.5f}));
    EXPECT_EQ(ShaderIds::TileTransform(false, -2, 3), (Vector4{-300, 450, 1, 0}));
}

TEST_F(ShaderIdsTest, TheTableNamesEveryIdAndSetsTheWind) {
    const ShaderIds table;
    EXPECT_NE(ShaderIds::fogColorId, ShaderIds::fogDensityId);
    EXPECT_EQ(ShaderIds::tileTransformId, PropertyId("tileTransform"));
    ShaderIds::SetGlobalWind({1, 2, 3, 4}, 5, 6);
    EXPECT_EQ(Shader::Globals().GetVector(ShaderIds::windParamsId), (Vector4{1, 2, 3, 4}));
    EXPECT_EQ(Shader::Globals().GetFloat(ShaderIds::windParamBId), 6);
}

TEST_F(ShaderIdsTest, KeywordsFollowWhatTheyLastSet) {
    EXPECT_EQ(ShaderIds::HighlightKeyword(), nullptr);
    ShaderIds::CreateKeywords();
    ShaderKeyword& highlight = *ShaderIds::HighlightKeyword();
    EXPECT_FALSE(highlight.IsEnabled());
    highlight.Enable();
    EXPECT_TRUE(Shader::IsKeywordEnabled("HIGHLIGHT"));
    // Changed elsewhere: the cache is out of step until it next differs.
    Shader::DisableKeyword("HIGHLIGHT");
    highlight.Enable();
    EXPECT_FALSE(Shader::IsKeywordEnabled("HIGHLIGHT"));
    highlight.Disable();
    highlight.Enable();
    EXPECT_TRUE(Shader::IsKeywordEnabled("HIGHLIGHT"));
    // A keyword that is on already starts as on.
    EXPECT_TRUE(ShaderKeyword("HIGHLIGHT").IsEnabled());

    // Works on a copy, so the shared default material keeps its keywords. The switch must reach
    // this material and not the global set.
    const auto material = std::make_shared<Material>(*Material::Default());
    MaterialKeyword glass(material, "REFLECTION");
    glass.Set(true);
    EXPECT_TRUE(material->IsKeywordEnabled("REFLECTION"));
    EXPECT_FALSE(Shader::IsKeywordEnabled("REFLECTION"));
    glass.Set(false);
    EXPECT_FALSE(material->IsKeywordEnabled("REFLECTION"));
}

} // namespace
} // namespace sitework
