/*
 * Checks a highlighter that draws given meshes once more in one colour while it is visible. The
 * drawing is observed from outside, by comparing the triangle count of a captured frame before and
 * after Toggle, and a faulty set-up by the errors that TakeErrors hands over.
 */
#include "engine/rendering/frame_capture.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/primitives.h"
#include "support/engine_test.h"
#include "world/effects/mesh_highlighter.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

class MeshHighlighterTest : public test::EngineTest {
protected:
    // The capture comes first because it renders the frame that LastFrameStats then describes.
    int Triangles() {
        engine::CaptureScreen();
        return static_cast<int>(engine::LastFrameStats().triangles);
    }
};

TEST_F(MeshHighlighterTest, VisibleItDrawsEachMeshInItsColourAndHiddenNothing) {
    GameObject& camera = GameObject::Create("Camera");
    camera.AddComponent<Camera>();
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0, 0, -10});
    GameObject& arm = GameObject::Create("Arm");
    MeshHighlighter& highlighter = arm.AddComponent<MeshHighlighter>();
    std::vector<Ref<MeshFilter>> filters;
    for (const char* name : {"Boom", "Stick"}) {
        MeshFilter& filter = GameObject::Create(name, &arm.GetTransform()).AddComponent<MeshFilter>();
        filter.SetSharedMesh(PrimitiveMesh(PrimitiveType::Cube));
        filters.push_back(&filter);
    }
    highlighter.SetMeshFilters(filters);
    EXPECT_FALSE(highlighter.IsVisible());
    EXPECT_EQ(highlighter.GetColour(), Color(0, 0, 1, 1));
    RunFrames(1);
    EXPECT_THAT(TakeErrors(), testing::IsEmpty()) << "hidden, it needs no material";
    // The count while hidden is the baseline, so whatever else the camera draws drops out of the
    // comparisons below. A cube has 12 triangles, so two highlighted cubes add 24.
    const int hidden = Triangles();

    // A copy, because the highlighter writes its colour into the material it is given and would
    // otherwise recolour the default one.
    highlighter.material = std::make_shared<Material>(*Material::Default());
    highlighter.SetColour(Color(1, 0.5f, 0, 0.6f));
    highlighter.Toggle();
    RunFrames(1);
    EXPECT_EQ(Triangles(), hidden + 2 * 12) << "both cubes, once more";
    EXPECT_EQ(highlighter.material->GetColor(), Color(1, 0.5f, 0, 0.6f));
    highlighter.Toggle();
    RunFrames(1);
    EXPECT_EQ(Triangles(), hidden);

    highlighter.material = nullptr;

    highlighter.Toggle();
    ASSERT_TRUE(highlighter.IsVisible());
    RunFrames(1);
    std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << "visible without a material is a fault of the set-up";
    EXPECT_NE(errors[0].find("has no material"), std::string::npos);
}

} // namespace
} // namespace sitework
