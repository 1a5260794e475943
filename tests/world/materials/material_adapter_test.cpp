/*
 * Checks how a MaterialAdapter treats the renderers below its object: it swaps one material for a
 * replacement, loads the replacement's texture if it has none, and prepares the materials for
 * shading. Each test builds a house with a wall and a roof, fills the adapter's public fields and
 * only then calls Apply. Materials and textures are compared by pointer, so an equal copy would
 * not pass.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/rendering/texture2d.h"
#include "support/engine_test.h"
#include "world/materials/material_adapter.h"
#include "world/shading/shader_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace sitework {
namespace {

class MaterialAdapterTest : public test::EngineTest {
protected:
    MaterialAdapterTest() {
        // The object is made only for what its constructor does; the tests go on to read the
        // static ids of ShaderIds.
        [[maybe_unused]] const ShaderIds names;
        Texture2D picture(2, 2);
        const std::vector<std::uint8_t> png = picture.EncodeToPNG();
        // A real PNG is written, so that loading on demand has something to find. The tests name
        // it without its extension, as textures/brick.
        WriteContent("textures/brick.png", std::string(png.begin(), png.end()));
    }

    // Each material is a copy of the default one, so what the adapter sets on it doesn't reach the
    // default material or the other parts.
    static std::shared_ptr<Material> Named(const std::string& name) {
        auto material = std::make_shared<Material>(*Material::Default());
        material->SetName(name);
        return material;
    }

    /// A house of two parts below the adapter, each with its own material.
    MaterialAdapter& House(const std::shared_ptr<Material>& wall, const std::shared_ptr<Material>& roof) {
        GameObject& house = GameObject::Create("House");
        GameObject::Create("Wall", &house.GetTransform()).AddComponent<MeshRenderer>().SetSharedMaterial(wall);
        GameObject::Create("Roof", &house.GetTransform()).AddComponent<MeshRenderer>().SetSharedMaterial(roof);
        return house.AddComponent<MaterialAdapter>();
    }

    static std::shared_ptr<Material> MaterialOf(MaterialAdapter& adapter, std::string_view part) {
        return adapter.GetTransform().Find(part)->GetGameObject().GetComponent<MeshRenderer>()->SharedMaterial();
    }

    static void ExpectPrepared(const Material& material, float shadingLevel) {
        EXPECT_TRUE(material.HasProperty(ShaderIds::areaTextureId)) << material.Name();
        // Exact comparison works here because 0.03125 is 1/32 and 0.5 is 1/2, both of which a
        // float holds without rounding.
        EXPECT_EQ(material.GetVector(ShaderIds::tileTransformId), Vector4(0, 0, 0.03125f, 0.5f)) << material.Name();
        EXPECT_EQ(material.GetFloat(PropertyId(MaterialAdapter::kShadingLevelProperty)), shadingLevel);
    }
};

TEST_F(MaterialAdapterTest, WithoutBothMaterialsNothingIsSwappedOrLoadedButEveryMaterialIsPrepared) {
    const auto wall = Named("Wall");
    const auto roof = Named("Roof");
    MaterialAdapter& adapter = House(wall, roof);
    // The replacement and the path are set but replacedMaterial isn't, so Apply has nothing to
    // look for. It must then leave the texture unloaded too, while still preparing both parts.
    adapter.replacement = Named("Brick");
    adapter.texturePath = "textures/brick";
    adapter.shadingLevel = 3;
    adapter.Apply();
    EXPECT_EQ(MaterialOf(adapter, "Wall"), wall);
    EXPECT_FALSE(adapter.IsTextureLoaded());
    EXPECT_FALSE(adapter.replacement->GetTexture(ShaderIds::mainTextureId));
    ExpectPrepared(*wall, 3);
    ExpectPrepared(*roof, 3);
}

TEST_F(MaterialAdapterTest, TheReplacedMaterialGivesWayItsTextureIsLoadedOnDemandAndLetGoOnDestroy) {
    const auto wall = Named("Wall");
    // Apart from the texture it is given, only its name sets this material apart from a plain one.
    // It isn't the replaced material, so the roof keeps it and just its texture changes.
    const auto roof = Named("Roof Shared Texture");
    roof->SetTexture(ShaderIds::mainTextureId, std::make_shared<Texture2D>(4, 4));
    MaterialAdapter& adapter = House(wall, roof);
    adapter.replacement = Named("Brick Painted");
    adapter.replacedMaterial = wall;
    adapter.texturePath = "textures/brick";
    adapter.Apply();
    ASSERT_TRUE(adapter.IsTextureLoaded());
    const std::shared_ptr<Texture> brick = adapter.replacement->GetTexture(ShaderIds::mainTextureId);
    ASSERT_TRUE(brick);
    EXPECT_EQ(MaterialOf(adapter, "Wall"), adapter.replacement);
    EXPECT_EQ(MaterialOf(adapter, "Roof"), roof);
    EXPECT_EQ(roof->GetTexture(ShaderIds::mainTextureId), brick) << "a shared-texture material takes the brick";
    // The test never sets shadingLevel, so 2 is the adapter's default.
    ExpectPrepared(*adapter.replacement, 2);

    // The material outlives the adapter, which is gone after the frame.
    const auto replacement = adapter.replacement;
    Destroy(&adapter.GetGameObject());
    RunFrames(1);
    EXPECT_FALSE(replacement->GetTexture(ShaderIds::mainTextureId)) << "the loaded texture is let go";
}

TEST_F(MaterialAdapterTest, AReplacementThatHasItsTextureIsNotReloadedNorLetGo) {
    const auto wall = Named("Wall");
    const auto own = std::make_shared<Texture2D>(4, 4);
    MaterialAdapter& adapter = House(wall, Named("Roof"));
    adapter.replacement = Named("Brick");
    adapter.replacement->SetTexture(ShaderIds::mainTextureId, own);
    adapter.replacedMaterial = wall;
    adapter.texturePath = "textures/brick";
    adapter.Apply();
    EXPECT_FALSE(adapter.IsTextureLoaded());
    // Release is called directly, without destroying the house. The adapter loaded nothing, so it
    // may not clear a texture that belongs to the material.
    adapter.Release();
    EXPECT_EQ(adapter.replacement->GetTexture(ShaderIds::mainTextureId), own);
}

} // namespace
} // namespace sitework
