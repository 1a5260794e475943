// A hose on a machine, drawn as a tube: a ring swept along one or more curves between the machine's parts, written into
// the mesh of its own object in the object's local space.
#include "machines/hoses/tube_mesh.h"

#include "engine_api/math/random.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"

#include <stdexcept>

namespace sitework {

namespace {
/// What a ring of 1 point or less, or a section of 1 sample or less, becomes.
constexpr int kFallbackCount = 6;
} // namespace

// Order matters here: the ring must exist before AllocateBuffers, which sizes everything by its
// points and edges, and the buffers before Build, which writes into them by index. A mesh already
// on the filter is kept and its contents are replaced.
void TubeMesh::Init() {
    const Ref<MeshFilter> filter = GetGameObject().GetComponent<MeshFilter>();
    if (!filter) {
        throw std::logic_error(fmt::format("the tube '{}' has no mesh filter", Name()));
    }
    if (!filter->SharedMesh()) {
        filter->SetSharedMesh(std::make_shared<Mesh>());
    }
    mesh = filter->SharedMesh();
    if (segments <= 1) {
        segments = kFallbackCount;
    }
    shape = QvShape2d::CreateSmoothRing(segments, radius);
    AllocateBuffers();
    Build();
}

// Sizes the buffers for all sections together. With a ring of 5 points (10 entries in its lines)
// and one section of 6 samples, that is 30 vertices and 10 * 5 * 3 = 150 indices, or 50 triangles.
void TubeMesh::AllocateBuffers() {
    std::size_t samples = 0;
    std::size_t steps = 0;
    for (HoseCurve& section : sections) {
        if (section.sampleCount <= 1) {
            // Written back into the section, because AppendSection later compares the path's
            // length with this same count.
            section.sampleCount = kFallbackCount;
        }
        samples += static_cast<std::size_t>(section.sampleCount);
        // Rings are joined only within a section, so n samples give n - 1 steps.
        steps += static_cast<std::size_t>(section.sampleCount - 1);
    }
    vertices.assign(samples * shape.vertices.size(), Vector3::Zero());
    // Each edge takes two entries in the lines and six indices per step, hence the factor 3.
    triangles.assign(shape.lines.size() * steps * 3, 0);
    uvs.assign(generateUVs ? vertices.size() : 0, Vector2::Zero());
}

// Needs at least one section, as at(0) throws on an empty list. The driver positions are
// remembered first, for HasChanged to compare with later, and both offsets go back to 0 so that
// the sections refill the same buffers from the start.
void TubeMesh::Build() {
    const HoseCurve& first = sections.at(0);
    cachedStartValue = first.StartDriverPosition();
    cachedEndValue = first.EndDriverPosition();
    vertexOffset = 0;
    triangleOffset = 0;
    const Transform& own = GetTransform();
    const Quaternion inverse = Quaternion::Inverse(own.Rotation());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        HoseCurve& section = sections[i];
        section.UpdateLocal();
        // The start part's pose as seen from the tube's own object, since the mesh is written in
        // that object's space.
        const PoseValue pose{inverse * (section.startTransform->Position() - own.Position()),
                             inverse * section.startTransform->Rotation()};
        section.TransformBy(pose);
        AppendSection(static_cast<int>(i), section.Sample());
    }
    UploadMesh();
    ++buildCount;
}

void TubeMesh::AppendSection(int index, const std::vector<PoseValue>& path) {
    if (index < 0 || index >= static_cast<int>(sections.size())) {
        Log::Info("the tube '{}' has no section {}", Name(), index);
        return;
    }
    // The buffers were sized from sampleCount, so a longer path could write past their end. A
    // refused section leaves the offsets where they were, and the next one takes its place.
    if (path.size() != static_cast<std::size_t>(sections[static_cast<std::size_t>(index)].sampleCount)) {
        Log::Warning(*this, "section {} of the tube '{}' gave {} samples, not its {}", index, Name(), path.size(),
                     sections[static_cast<std::size_t>(index)].sampleCount);
        return;
    }
    const std::size_t d = shape.vertices.size();
    const std::size_t s = path.size();
    for (std::size_t k = 0; k < s; ++k) {
        for (std::size_t j = 0; j < d; ++j) {
            const std::size_t at = vertexOffset + k * d + j;
            vertices[at] = path[k].position + path[k].rotation * shape.vertices[j];
            if (generateUVs) {
                uvs[at] = {shape.uCoordinates[j], static_cast<float>(j) / static_cast<float>(d)};
            }
        }
    }
    std::size_t cursor = triangleOffset;
    for (std::size_t k = 0; k + 1 < s; ++k) {
        // With 5 ring points and no offset, step k = 1 has current = 5 and next = 10; its edge 0-1
        // gives the triangles 10, 5, 6 and 6, 11, 10.
        const int current = static_cast<int>(vertexOffset + k * d);
        const int next = current + static_cast<int>(d);
        for (std::size_t e = 0; e + 1 < shape.lines.size(); e += 2) {
            const int a = shape.lines[e];
            const int b = shape.lines[e + 1];
            const int quad[6] = {a + next, a + current, b + current, b + current, b + next, a + next};
            for (const int index6 : quad) {
                triangles[cursor++] = index6;
            }
        }
    }
    // Moves on by exactly the share that AllocateBuffers counted for this section.
    vertexOffset += s * d;
    triangleOffset += shape.lines.size() * (s - 1) * 3;
}

void TubeMesh::UploadMesh() {
    if (!mesh) {
        return;
    }
    mesh->Clear();
    mesh->SetVertices(vertices);
    mesh->SetTriangles(triangles);
    // The normals come from the triangles; those of the ring are not used.
    mesh->RecalculateNormals();
    if (generateUVs) {
        mesh->SetUvs(0, uvs);
    }
}

// Positions are compared exactly, without a tolerance. When the first section has a shared driver,
// its start position alone decides; otherwise a section's end without a driver is passed over.
bool TubeMesh::HasChanged() const {
    const HoseCurve& first = sections.at(0);
    if (first.sharedDriver) {
        return first.StartDriverPosition() != cachedStartValue;
    }
    for (const HoseCurve& section : sections) {
        if (section.startDriver && section.StartDriverPosition() != cachedStartValue) {
            return true;
        }
        if (section.endDriver && section.EndDriverPosition() != cachedEndValue) {
            return true;
        }
    }
    return false;
}

void TubeMesh::UpdateIfChanged() {
    if (HasChanged()) {
        Build();
    }
}

// One zero handle in any section stops the rebuild before anything is touched, so the tube keeps
// its last shape.
void TubeMesh::RequestRebuild() {
    for (const HoseCurve& section : sections) {
        for (const Vector3& handle :
             {section.startTangentMin, section.startTangentMax, section.endTangentMin, section.endTangentMax}) {
            if (handle == Vector3::Zero()) {
                Log::Warning(*this, "the tube '{}' has a section with a zero handle and is not rebuilt", Name());
                return;
            }
        }
    }
    Init();
    // Init has already built once. The random value is there to differ from the drivers'
    // positions, so that HasChanged normally reports a move and the tube is built a second time.
    cachedStartValue = cachedEndValue = Random::LooksGenerator().Value();
    UpdateIfChanged();
}

// Only the settings are listed; the ring, the buffers and the mesh are set up from them in Init.
void TubeMesh::DescribeFields(FieldTable<TubeMesh>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("radius", &TubeMesh::radius);
    fields.Add("segments", &TubeMesh::segments);
    fields.Add("generateUVs", &TubeMesh::generateUVs);
    fields.Add("sections", &TubeMesh::sections);
}

SITEWORK_MACHINE_PART(TubeMesh);

} // namespace sitework
