// An object whose vertices can be coloured, on a mesh of its own.
#include "world/vertex_color/vertex_color_object.h"

#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "world/vertex_color/vertex_color_bake.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace sitework {

namespace {
// Awake adds each object and OnDestroy removes it; All() clears out dead references before handing
// the list on.
EngineStatic<std::vector<Ref<VertexColorObject>>> registry;

// Stands out on a model, so a list of the wrong length shows up wherever the caller goes on to use
// it.
constexpr Color kMagenta{1, 0, 1, 1};

// Needs a distance no greater than the radius: beyond it the base of the power turns negative, so
// both brushes test the distance first. With radius 2, exponent 2 and strength 0.8, a vertex at
// distance 1 gets (1 - 0.5)^2 x 0.8 = 0.2, and one at the centre gets the full 0.8.
float Falloff(float distance, float radius, float exponent, float strength) {
    return std::pow(1 - distance / radius, exponent) * strength;
}
} // namespace

void VertexColorObject::DescribeFields(FieldTable<VertexColorObject>& fields) {
    fields.Add("boundsCollider", &VertexColorObject::boundsCollider);
    fields.Add("runtimePaintable", &VertexColorObject::runtimePaintable);
}
SITEWORK_COMPONENT(VertexColorObject);

void VertexColorObject::Awake() {
    registry->push_back(this);
}

// The collider's whole game object goes with this one, so boundsCollider must not sit on an object
// that has to outlive it.
void VertexColorObject::OnDestroy() {
    if (instanceMesh && instanceMesh != sourceMesh) {
        instanceMesh.reset();
    }
    std::erase(*registry, Ref<VertexColorObject>(this));
    if (boundsCollider) {
        DestroyImmediate(&boundsCollider->GetGameObject());
    }
}

// Hands out the registry itself, not a copy. Objects that wake or are destroyed change it, so a
// caller that may cause either while looping has to copy the list first, as FindNear does with its
// matches.
const std::vector<Ref<VertexColorObject>>& VertexColorObject::All() {
    std::erase_if(*registry, [](const Ref<VertexColorObject>& object) { return !object; });
    return *registry;
}

Ref<MeshFilter> VertexColorObject::Filter() {
    if (!cachedMeshFilter) {
        cachedMeshFilter = GetComponent<MeshFilter>();
    }
    return cachedMeshFilter;
}

Ref<Renderer> VertexColorObject::GetRenderer() const {
    return GetComponent<Renderer>();
}

// The other methods reach the mesh through here, because this call also fills the colors and
// vertices caches that they read. The first call builds the own mesh; later ones only put it back
// on the filter and refill a cache that is empty.
std::shared_ptr<Mesh> VertexColorObject::GetMesh() {
    const Ref<MeshFilter> filter = Filter();
    if (!filter) {
        return nullptr;
    }
    if (!instanceMesh) {
        if (lastMesh) {
            instanceMesh = lastMesh;
        } else {
            if (!filter->SharedMesh() && !sourceMesh) {
                return nullptr;
            }
            // With a known source mesh, the filter gets it back first, so the copy below starts
            // from the source and not from whatever the filter holds now.
            if (sourceMesh) {
                filter->SetSharedMesh(sourceMesh);
            }
            sourceMesh = filter->SharedMesh();
            const Ref<MeshDataSnapshot> snapshot = GetComponent<MeshDataSnapshot>();
            // A filled snapshot on the same object takes precedence over the source mesh.
            // Otherwise the source is copied, so that painting leaves the mesh shared with other
            // objects alone.
            instanceMesh =
                snapshot && !snapshot->IsEmpty() ? snapshot->MakeMesh() : std::make_shared<Mesh>(*sourceMesh);
            vertices = instanceMesh->Vertices();
            colors = instanceMesh->Colors();
            // Keeps one colour per vertex. A mesh made from a snapshot carries no colours, so with
            // 300 vertices it gets 300 clear ones here.
            if (static_cast<int>(colors.size()) != instanceMesh->VertexCount()) {
                colors.assign(static_cast<std::size_t>(instanceMesh->VertexCount()), Color::Clear());
                instanceMesh->SetColors(colors);
            }
            // A mesh without a second UV set gets a copy of the first.
            if (instanceMesh->Uvs(1).empty()) {
                instanceMesh->SetUvs(1, instanceMesh->Uvs(0));
            }
            instanceMesh->RecalculateBounds();
        }
    }
    // Done on every call, so the own mesh returns to the filter even if something else has
    // replaced it since.
    filter->SetSharedMesh(instanceMesh);
    lastMesh = instanceMesh;
    if (vertices.empty()) {
        vertices = instanceMesh->Vertices();
    }
    if (colors.empty()) {
        colors = instanceMesh->Colors();
    }
    return instanceMesh;
}

const std::vector<Color>& VertexColorObject::GetColors() {
    GetMesh();
    return colors;
}

const std::vector<Vector3>& VertexColorObject::GetVertices() {
    GetMesh();
    return vertices;
}

// Takes the list by reference because a wrong length overwrites the caller's own values with
// magenta: 90 colours for 100 vertices come back as 90 magenta ones, while the cache and the mesh
// stay as they were.
void VertexColorObject::SetColors(std::vector<Color>& values) {
    const std::shared_ptr<Mesh> mesh = GetMesh();
    const int count = mesh ? mesh->VertexCount() : 0;
    if (static_cast<int>(values.size()) != count) {
        std::fill(values.begin(), values.end(), kMagenta);
        Log::Warning(*this, "{}: {} vertex colours for {} vertices", GetGameObject().Name(), values.size(), count);
        return;
    }
    try {
        colors = values;
        mesh->SetColors(colors);
    } catch (const std::exception& error) {
        Log::Error(*this, "{}: its vertex colours could not be set: {}", GetGameObject().Name(), error.what());
    }
}

// Works on a copy, so a list of the wrong length brings only the warning and the caller's values
// survive.
void VertexColorObject::SetColors(const std::vector<Color>& values) {
    std::vector<Color> copy = values;
    SetColors(copy);
}

// Leaves the colour cache alone, so a later paint still starts from the vertex colours and not
// from these values.
void VertexColorObject::SetTangents(const std::vector<Color>& values) {
    const std::shared_ptr<Mesh> mesh = GetMesh();
    if (!mesh || static_cast<int>(values.size()) != mesh->VertexCount()) {
        Log::Warning(*this, "{}: {} tangent values for {} vertices", GetGameObject().Name(), values.size(),
                     mesh ? mesh->VertexCount() : 0);
        return;
    }
    std::vector<Vector4> tangents;
    tangents.reserve(values.size());
    for (const Color& value : values) {
        tangents.emplace_back(value.r, value.g, value.b, value.a);
    }
    mesh->SetTangents(tangents);
}

// Sizes the cache from the mesh instead of from its old length, so every vertex is covered
// whatever the cache held.
void VertexColorObject::Fill(float r, float g, float b, float a) {
    const std::shared_ptr<Mesh> mesh = GetMesh();
    if (!mesh) {
        return;
    }
    colors.assign(static_cast<std::size_t>(mesh->VertexCount()), Color(r, g, b, a));
    mesh->SetColors(colors);
}

// Captures its settings by value, so the brush can outlive this call, as a fade needs. Beyond the
// radius the current colour comes back unchanged.
VertexColorObject::Brush VertexColorObject::ColorBrush(Color color, float radius, float exponent, float strength) {
    return [=](Color current, float distance) {
        return distance > radius ? current : Color::Lerp(current, color, Falloff(distance, radius, exponent, strength));
    };
}

// Changes alpha alone: an alpha of 1 drawn towards 0 with a falloff of 0.25 becomes 0.75, and red,
// green and blue stay.
VertexColorObject::Brush VertexColorObject::AlphaBrush(float alpha, float radius, float exponent, float strength) {
    return [=](Color current, float distance) {
        if (distance <= radius) {
            current.a = Mathf::Lerp(current.a, alpha, Falloff(distance, radius, exponent, strength));
        }
        return current;
    };
}

// The centre is in world space, since each vertex goes through the transform before its distance
// is measured; a scaled object is therefore painted by its size in the world. The mesh is written
// once, after the loop.
void VertexColorObject::PaintSphere(const Brush& brush, Vector3 centre) {
    const std::shared_ptr<Mesh> mesh = GetMesh();
    if (!mesh) {
        return;
    }
    const Transform& transform = GetTransform();
    for (std::size_t i = 0; i < vertices.size() && i < colors.size(); ++i) {
        colors[i] = brush(colors[i], Vector3::Distance(transform.TransformPoint(vertices[i]), centre));
    }
    mesh->SetColors(colors);
}

void VertexColorObject::PaintColor(Color color, Vector3 centre, float radius, float exponent, float strength) {
    PaintSphere(ColorBrush(color, radius, exponent, strength), centre);
}

void VertexColorObject::PaintAlpha(float alpha, Vector3 centre, float radius, float exponent, float strength) {
    PaintSphere(AlphaBrush(alpha, radius, exponent, strength), centre);
}

// The brush comes by value because the coroutine runs on after the caller's statement has ended.
// The painted colours are worked out once at the start, so moving the object during the fade does
// not move the painted spot.
Routine VertexColorObject::PaintSphereOverTime(Brush brush, Vector3 centre, float duration) {
    if (!GetMesh()) {
        co_return;
    }
    const std::vector<Color> from = colors;
    std::vector<Color> to = colors;
    const Transform& transform = GetTransform();
    for (std::size_t i = 0; i < vertices.size() && i < to.size(); ++i) {
        to[i] = brush(to[i], Vector3::Distance(transform.TransformPoint(vertices[i]), centre));
    }
    // Both colour lists live in this coroutine's frame and so last as long as the fade that works
    // from them.
    StepSequence<std::monostate> fade = VertexColorBake::ColorFadeRoutine(this, from, to, duration);
    while (fade.MoveNext()) {
        co_await NextFrame();
    }
}

void VertexColorObject::SetMaterial(std::shared_ptr<Material> material) {
    const Ref<Renderer> renderer = GetRenderer();
    if (!renderer) {
        return;
    }
    // Only the first call records the renderer's material. After setting A and then B over an
    // original O, RestoreSource still goes back to O.
    if (!sourceMaterial) {
        sourceMaterial = renderer->SharedMaterial();
    }
    renderer->SetSharedMaterial(material);
    assignedMaterial = std::move(material);
}

void VertexColorObject::RestoreSource() {
    if (instanceMesh != sourceMesh) {
        instanceMesh.reset();
    }
    instanceMesh.reset();
    // lastMesh has to go too, or the next GetMesh would take the painted mesh up again instead of
    // making a new copy. The emptied caches are refilled by that same call.
    lastMesh.reset();
    vertices.clear();
    colors.clear();
    if (const Ref<MeshFilter> filter = Filter()) {
        filter->SetSharedMesh(sourceMesh);
    }
    const Ref<Renderer> renderer = GetRenderer();
    if (!renderer) {
        return;
    }
    if (renderer->SharedMaterial() != assignedMaterial) {
        // Someone else changed it since: that is now the material to come back to.
        sourceMaterial = renderer->SharedMaterial();
    } else if (sourceMaterial) {
        renderer->SetSharedMaterial(sourceMaterial);
    }
}

// The collider comes first, then the renderer; with neither, the bounds are a point of no size at
// the object's position.
Bounds VertexColorObject::GetBounds() const {
    if (boundsCollider) {
        return boundsCollider->GetBounds();
    }
    const Ref<Renderer> renderer = GetRenderer();
    return renderer ? renderer->GetBounds() : Bounds{GetTransform().Position(), Vector3::Zero()};
}

// Acts only on objects that are paintable at run time. Clearing the reference makes GetBounds turn
// to the renderer from then on.
void VertexColorObject::ReleaseCollider(bool keep) {
    if (runtimePaintable && !keep && boundsCollider) {
        Destroy(&boundsCollider->GetGameObject());
        boundsCollider = {};
    }
}

std::vector<Ref<VertexColorObject>> VertexColorObject::FindNear(Vector3 centre, float radius) {
    std::vector<Ref<VertexColorObject>> near;
    for (const Ref<VertexColorObject>& object : All()) {
        const Ref<Renderer> renderer = object->GetRenderer();
        // Compares squares: for a radius of 3 the squared distance must be below 9. The comparison
        // is strict, so a radius of 0 finds nothing, and an object without a renderer is passed
        // over.
        if (renderer && renderer->GetBounds().SqrDistance(centre) < radius * radius) {
            near.push_back(object);
        }
    }
    return near;
}

void MeshDataSnapshot::DescribeFields(FieldTable<MeshDataSnapshot>& /*fields*/) {}
SITEWORK_COMPONENT(MeshDataSnapshot);

// Without a filter or a mesh it returns early and keeps what an earlier call stored. Colours are
// not among the streams copied.
void MeshDataSnapshot::Take() {
    const Ref<MeshFilter> filter = GetComponent<MeshFilter>();
    if (!filter || !filter->SharedMesh()) {
        return;
    }
    const Mesh& mesh = *filter->SharedMesh();
    vertices = mesh.Vertices();
    normals = mesh.Normals();
    tangents = mesh.Tangents();
    uv = mesh.Uvs(0);
    uv2 = mesh.Uvs(1);
    triangles = mesh.Triangles();
}

// The positions go in first, since the other streams and the triangle indices refer to them. Each
// call makes a separate mesh, so its users can change theirs freely.
std::shared_ptr<Mesh> MeshDataSnapshot::MakeMesh() const {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetTangents(tangents);
    mesh->SetUvs(0, uv);
    mesh->SetUvs(1, uv2);
    mesh->SetTriangles(triangles);
    return mesh;
}

} // namespace sitework
