/// An object whose vertices can be coloured: it puts a mesh of its own in place of the shared one the first time it
/// is asked for it, and writes colours (and, for the tangent layer, tangents) into that mesh. Brushes paint a sphere
/// of influence at once or faded in over a time. Every live one is listed, for the brushes that look for the objects
/// near a point.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/bounds.h"
#include "engine_api/math/color.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"

#include <functional>
#include <memory>
#include <vector>

namespace sitework {

class Collider;
class Material;
class Mesh;
class MeshFilter;
class Renderer;

class VertexColorObject final : public Behaviour {
public:
    /// The new colour of a vertex from its colour and its distance (m) to the brush's centre.
    using Brush = std::function<Color(Color, float)>;

    static void DescribeFields(FieldTable<VertexColorObject>& fields);

    /// Stands for the object's extent when set.
    Ref<Collider> boundsCollider;
    /// The object may be painted while the game runs.
    bool runtimePaintable = false;

    /// The object's own mesh, made on first use; none without a mesh filter or any mesh.
    std::shared_ptr<Mesh> GetMesh();
    const std::vector<Color>& GetColors();
    const std::vector<Vector3>& GetVertices();
    /// A list of the wrong length is turned magenta, with a warning, and the mesh keeps its colours.
    void SetColors(std::vector<Color>& values);
    void SetColors(const std::vector<Color>& values);
    /// Red, green, blue and alpha as the tangents' x, y, z and w.
    void SetTangents(const std::vector<Color>& values);
    void Fill(float r, float g, float b, float a);
    void PaintSphere(const Brush& brush, Vector3 centre);
    void PaintColor(Color color, Vector3 centre, float radius, float exponent, float strength);
    void PaintAlpha(float alpha, Vector3 centre, float radius, float exponent, float strength);
    /// Fades from the colours now to the painted ones over the seconds.
    Routine PaintSphereOverTime(Brush brush, Vector3 centre, float duration);
    /// The colours of the brushes, each with its falloff (1 - d / radius) ^ exponent x strength within the radius.
    static Brush ColorBrush(Color color, float radius, float exponent, float strength);
    static Brush AlphaBrush(float alpha, float radius, float exponent, float strength);

    void SetMaterial(std::shared_ptr<Material> material);
    /// The shared mesh and the first material back, and the own mesh gone.
    void RestoreSource();
    Bounds GetBounds() const;
    bool IsRuntimePaintable() const { return runtimePaintable; }
    void ReleaseCollider(bool keep);
    const std::shared_ptr<Mesh>& GetSourceMesh() const { return sourceMesh; }

    /// The objects whose renderers' bounds come within the radius of the centre.
    static std::vector<Ref<VertexColorObject>> FindNear(Vector3 centre, float radius);
    static const std::vector<Ref<VertexColorObject>>& All();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class VertexColorManager;

    Ref<MeshFilter> Filter();
    Ref<Renderer> GetRenderer() const;

    std::shared_ptr<Mesh> instanceMesh;
    std::shared_ptr<Mesh> lastMesh;
    std::shared_ptr<Material> sourceMaterial;
    std::shared_ptr<Mesh> sourceMesh;
    // The colours and weights of a recomposition, while it runs.
    std::vector<Color> workColors;
    std::vector<float> workWeights;
    bool working = false;
    std::vector<Color> colors;
    std::vector<Vector3> vertices;
    Ref<MeshFilter> cachedMeshFilter;
    std::shared_ptr<Material> assignedMaterial;
};

/// Copies of a mesh's vertex streams and triangles, from which a colourable object makes its own mesh.
class MeshDataSnapshot final : public Behaviour {
public:
    static void DescribeFields(FieldTable<MeshDataSnapshot>& fields);

    /// From the mesh filter of the object.
    void Take();
    /// A new mesh of the stored streams.
    std::shared_ptr<Mesh> MakeMesh() const;
    bool IsEmpty() const { return vertices.empty(); }

private:
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<Vector2> uv;
    std::vector<Vector2> uv2;
    std::vector<int> triangles;
};

} // namespace sitework
