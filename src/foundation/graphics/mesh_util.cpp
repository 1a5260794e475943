// Compares the vertex data of meshes, and copies their geometry.
#include "foundation/graphics/mesh_util.h"

#include "engine_api/rendering/mesh.h"
#include "engine_api/system/log.h"

namespace sitework {

namespace {

/// False at the first difference; throws when `b` is shorter than `a`.
template <class T, class Same>
bool AllSame(const std::vector<T>& a, const std::vector<T>& b, Same same) {
    // The check comes before the loop because `b` is indexed up to the length of `a`. Extra
    // entries in `b` are ignored, and an empty `a` matches everything.
    if (b.size() < a.size()) {
        throw std::out_of_range("the second mesh lacks vertex data that the first has");
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!same(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

// Order matters: a uv channel that only `b` fills passes, while one that only `a` fills ends in
// the logged failure. Triangles and names take no part in the answer.
bool MeshUtil::MeshesEqual(const Mesh* a, const Mesh* b) {
    if (!b) {
        return false;
    }
    // Whatever is thrown in here becomes a log entry and false. A null `a` takes that path too,
    // whereas a null `b` has already answered false silently, even when both are null.
    try {
        if (!a) {
            throw std::invalid_argument("there is no first mesh");
        }
        // Ends the comparison quietly, so that a plain difference in vertex count is not reported
        // as an error.
        if (a->VertexCount() != b->VertexCount()) {
            return false;
        }
        // The engine's vectors compare equal within a squared distance of 1e-10.
        const auto vectors = [](const auto& p, const auto& q) { return p == q; };
        if (!AllSame(a->Vertices(), b->Vertices(), vectors)) {
            return false;
        }
        for (int channel = 0; channel < Mesh::kUvChannels; ++channel) {
            if (!AllSame(a->Uvs(channel), b->Uvs(channel), vectors)) {
                return false;
            }
        }
        return AllSame(a->Normals(), b->Normals(), vectors) && AllSame(a->Tangents(), b->Tangents(), vectors) &&
               AllSame(a->Colors32(), b->Colors32(), [](Color32 p, Color32 q) { return p == q; });
    } catch (const std::exception& failure) {
        Log::Error("Cannot compare the meshes: {}", failure.what());
        return false;
    }
}

// The copy is a separate mesh, owned by the caller through the returned pointer.
std::shared_ptr<Mesh> MeshUtil::CopyMesh(const Mesh& source) {
    auto copy = std::make_shared<Mesh>();
    copy->SetVertices(source.Vertices());
    copy->SetNormals(source.Normals());
    copy->SetTriangles(source.Triangles());
    for (int channel = 0; channel < Mesh::kUvChannels; ++channel) {
        copy->SetUvs(channel, source.Uvs(channel));
    }
    copy->SetColors32(source.Colors32());
    copy->SetName(source.Name());
    return copy;
}

} // namespace sitework
