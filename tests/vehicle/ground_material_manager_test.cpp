/*
 * Checks two choices: which ground material a physic material maps to, and which manager speaks
 * for the scene. The first test drives a bare manager on the stack, without engine or scene. The
 * second spawns managers on objects and switches those objects on and off, since the answer
 * depends on waking and on active state.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/physic_material.h"
#include "support/engine_test.h"
#include "vehicle/core/ground_material_manager.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

TEST(GroundMaterialManagerTest, FirstMatchWinsAndUnknownSurfacesGetTheFallback) {
    auto mud = std::make_shared<PhysicMaterial>();
    auto gravel = std::make_shared<PhysicMaterial>();
    GroundMaterialManager manager;
    // Two entries name mud, so only their order can decide between 0.6 and 0.2. The null entry is
    // matched by a null query alone: gravel, which no entry names, goes to the fallback and not to
    // 0.9.
    manager.groundMaterials = {{.physicMaterial = mud, .grip = 0.6f},
                               {.physicMaterial = mud, .grip = 0.2f},
                               {.physicMaterial = nullptr, .grip = 0.9f}};
    EXPECT_EQ(manager.GetGroundMaterial(mud.get(), nullptr)->grip, 0.6f);
    EXPECT_EQ(manager.GetGroundMaterial(nullptr, nullptr)->grip, 0.9f);
    EXPECT_EQ(manager.GetGroundMaterial(gravel.get(), nullptr), &manager.fallback);
    EXPECT_EQ(manager.fallback.grip, 1.0f);

    // The cache repeats the look-up only for another material.
    const PhysicMaterial* cachedMaterial = gravel.get();
    const GroundMaterial* cached = nullptr;
    // The cache key already equals gravel while the cached result is null, so a look-up made here
    // would show itself by filling the pointer in.
    GroundMaterialManagerBase::GetCachedGroundMaterial(manager, gravel.get(), nullptr, cachedMaterial, cached);
    EXPECT_EQ(cached, nullptr);
    GroundMaterialManagerBase::GetCachedGroundMaterial(manager, mud.get(), nullptr, cachedMaterial, cached);
    EXPECT_EQ(cached, &manager.groundMaterials[0]);
    EXPECT_EQ(cachedMaterial, mud.get());
}

using GroundMaterialSceneTest = test::EngineTest;

TEST_F(GroundMaterialSceneTest, TheSceneManagerIsTheFirstAwakeOnAnActiveObject) {
    EXPECT_FALSE(GroundMaterialManagerBase::Scene());
    GameObject& first = Spawn("{name: First, GroundMaterialManager: {}}");
    GameObject& second = Spawn("{name: Second, GroundMaterialManager: {}}");
    GameObject& asleep = Spawn("{name: Never Woken, active: false, GroundMaterialManager: {}}");
    const Ref<GroundMaterialManagerBase> firstManager = first.GetComponent<GroundMaterialManagerBase>();
    const Ref<GroundMaterialManagerBase> secondManager = second.GetComponent<GroundMaterialManagerBase>();
    EXPECT_EQ(GroundMaterialManagerBase::Scene(), firstManager);

    // One on an object switched off is passed over while it is off; one that never woke is not known.
    first.SetActive(false);
    EXPECT_EQ(GroundMaterialManagerBase::Scene(), secondManager);
    first.SetActive(true);
    EXPECT_EQ(GroundMaterialManagerBase::Scene(), firstManager);

    Destroy(&first);
    Destroy(&second);
    RunFrames();
    EXPECT_FALSE(GroundMaterialManagerBase::Scene());
    // First activation wakes this manager, and only then can Scene() return it.
    asleep.SetActive(true);
    EXPECT_EQ(GroundMaterialManagerBase::Scene(), asleep.GetComponent<GroundMaterialManagerBase>());
}

} // namespace
} // namespace sitework
