// The simplest shapes, centred on the origin.
#include "engine_api/rendering/primitives.h"

#include "engine/rendering/models/mesh_builder.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/system/engine_static.h"

#include <array>

namespace sitework {

namespace {

// Builds each simple shape with a MeshBuilder the first time it is asked for and keeps it in
// `meshes`, so that all objects of one type share a mesh. CreatePrimitive puts that mesh on a new
// object with the default material. The numeric value of PrimitiveType indexes both the meshes and
// the names, so it must stay below this count.
constexpr int kPrimitiveCount = 5;
constexpr int kRoundSides = 24;
constexpr float kPlaneSize = 10;

EngineStatic<std::array<std::shared_ptr<Mesh>, kPrimitiveCount>> meshes;

std::shared_ptr<Mesh> Build(PrimitiveType type) {
    engine::MeshBuilder builder;
    switch (type) {
    case PrimitiveType::Cube: builder.Box(Vector3::One()); break;
    // A radius of 0.5 makes the sphere 1 across, like the cube.
    case PrimitiveType::Sphere: builder.Sphere(0.5f, kRoundSides / 2, kRoundSides); break;
    case PrimitiveType::Cylinder: builder.Cylinder(0.5f, 2.0f, kRoundSides); break;
    case PrimitiveType::Plane: builder.Plane(kPlaneSize, kPlaneSize); break;
    case PrimitiveType::Quad: builder.Quad(1, 1); break;
    }
    auto mesh = std::make_shared<Mesh>();
    builder.WriteTo(*mesh);
    return mesh;
}

} // namespace

// The mesh is shared, so changing it changes every object that uses it.
const std::shared_ptr<Mesh>& PrimitiveMesh(PrimitiveType type) {
    std::shared_ptr<Mesh>& mesh = (*meshes)[static_cast<std::size_t>(type)];
    if (!mesh) {
        mesh = Build(type);
    }
    return mesh;
}

GameObject& CreatePrimitive(PrimitiveType type) {
    // In the order of PrimitiveType's values.
    static constexpr const char* kNames[] = {"Cube", "Sphere", "Cylinder", "Plane", "Quad"};
    GameObject& object = GameObject::Create(kNames[static_cast<int>(type)]);
    object.AddComponent<MeshFilter>().SetSharedMesh(PrimitiveMesh(type));
    object.AddComponent<MeshRenderer>().SetSharedMaterial(Material::Default());
    return object;
}

} // namespace sitework
