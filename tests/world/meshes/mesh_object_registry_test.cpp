/*
 * Drives the registry with builders that count their rebuilds, so the test sees which ones were
 * reached. An object is handed out once for a builder, and a second request comes back empty. The
 * static calls then rebuild, hide or destroy what was handed out, and after that the same builder
 * can be served again.
 */
#include "engine_api/rendering/mesh_renderer.h"
#include "support/engine_test.h"
#include "world/meshes/mesh_object_registry.h"
#include "world/meshes/rebuildable_mesh.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

struct CountingBuilder final : RebuildableMesh {
    bool active = true;
    int rebuilds = 0;
    bool IsActive() const override { return active; }
    void Rebuild() override { ++rebuilds; }
};

using MeshObjectRegistryTest = test::EngineTest;

TEST_F(MeshObjectRegistryTest, OneObjectPerBuilderUntilAllAreDestroyed) {
    GameObject& root = GameObject::Create("Trails");
    MeshObjectRegistry registry(&root.GetTransform());
    MeshObjectRegistry::RebuildAll(); // nothing to do
    CountingBuilder first;
    CountingBuilder idle;
    idle.active = false;

    const Ref<GameObject> object = registry.GetOrCreate(first, 17);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->Name(), "RuntimeMesh17");
    EXPECT_EQ(object->Layer(), MeshObjectRegistry::kRuntimeMeshLayer);
    EXPECT_EQ(object->GetTransform().Parent().Get(), &root.GetTransform());
    // The second request does not return the first object, so a caller must keep what it got.
    EXPECT_FALSE(registry.GetOrCreate(first, 17));
    ASSERT_TRUE(registry.GetOrCreate(idle, 18));

    MeshObjectRegistry::RebuildAll();
    EXPECT_EQ(first.rebuilds, 1);
    EXPECT_EQ(idle.rebuilds, 0);
    MeshObjectRegistry::SetRenderersEnabled(false);
    EXPECT_FALSE(object->GetComponent<MeshRenderer>()->IsEnabled());

    MeshObjectRegistry::DestroyAll();
    // Destruction takes effect as a frame runs, so the reference is tested only after one.
    RunFrames();
    EXPECT_FALSE(object);
    EXPECT_EQ(MeshObjectRegistry::Count(), 0u);
    EXPECT_TRUE(registry.GetOrCreate(first, 17));
}

} // namespace
} // namespace sitework
