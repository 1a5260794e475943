/// A hose on a machine, drawn as a tube: a ring swept along one or more curves between the machine's parts, written
/// into the mesh of its own object in the object's local space. It is built again whenever a part that shapes the
/// curves has moved, into buffers sized once.
#pragma once

#include "engine_api/math/vector2.h"
#include "machines/core/machine_component.h"
#include "machines/hoses/qv_shape_2d.h"
#include "machines/parts/hose_curve.h"

#include <memory>
#include <vector>

namespace sitework {

class Mesh;

class TubeMesh final : public MachineComponent {
public:
    /// Metres.
    float radius = 0.03f;
    /// Points of the ring; 1 or less becomes 6.
    std::int32_t segments = 5;
    QvShape2d shape;
    bool generateUVs = false;
    /// The tube runs along them one after another.
    std::vector<HoseCurve> sections;

    /// Finds or makes the mesh, the ring and the buffers, and builds.
    void Init() override;
    void AllocateBuffers();
    void Build();
    void AppendSection(int index, const std::vector<PoseValue>& path);
    void UploadMesh();
    /// A part that shapes the curves has moved since the last build.
    bool HasChanged() const;
    void UpdateIfChanged();
    /// Sets everything up again and builds, unless a section has a zero handle.
    void RequestRebuild();

    const std::vector<Vector3>& GetVertices() const { return vertices; }
    const std::vector<int>& GetTriangles() const { return triangles; }
    const std::vector<Vector2>& GetUvs() const { return uvs; }
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }
    int BuildCount() const { return buildCount; }

    void OnInitialize() override { Init(); }
    void OnMachineUpdate() override { UpdateIfChanged(); }
    void OnMachineLoaded() override { UpdateIfChanged(); }

    static void DescribeFields(FieldTable<TubeMesh>& fields);

private:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Vector2> uvs;
    std::shared_ptr<Mesh> mesh;
    float cachedStartValue = 0;
    float cachedEndValue = 0;
    std::size_t vertexOffset = 0;
    std::size_t triangleOffset = 0;
    int buildCount = 0;
};

} // namespace sitework
