#include "engine_api/physics/physic_material.h"
#include "vehicle/core/ground_material_manager.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

TEST(GroundMaterialManagerTest, FirstMatchWinsAndUnknownSurfacesGetTheFallback) {
    auto mud = std::make_shared<PhysicMaterial>();
    auto gravel = std::make_shared<PhysicMaterial>();
    GroundMaterialManager manager;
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
    GroundMaterialManagerBase::GetCachedGroundMaterial(manager, gravel.get(), nullptr, cachedMaterial, cached);
    EXPECT_EQ(cached, nullptr);
    GroundMaterialManagerBase::GetCachedGroundMaterial(manager, mud.get(), nullptr, cachedMaterial, cached);
    EXPECT_EQ(cached, &manager.groundMaterials[0]);
    EXPECT_EQ(cachedMaterial, mud.get());
}

} // namespace
} // namespace sitework
