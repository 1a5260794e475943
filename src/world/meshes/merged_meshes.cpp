// Meshes that one material draws where they stand, one after another, merged into one mesh for one draw, made again
// only when the list or one of its meshes changes.
#include "world/meshes/merged_meshes.h"

#include "engine_api/math/color.h"
#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"
#include "engine_api/math/vector4.h"
#include "engine_api/rendering/mesh.h"

#include <algorithm>

namespace sitework {
namespace {

/// The streams beside the positions, as bits.
enum StreamBit : unsigned { kNormals = 1, kTangents = 2, kColours = 4, kFirstUv = 8 };

/// Which streams a mesh has, each as long as its positions.
unsigned Streams(const Mesh& mesh) {
    const std::size_t count = mesh.Vertices().size();
    unsigned streams = 0;
    const auto has = [&](std::size_t size, unsigned bit) { streams |= size == count ? bit : 0u; };
    has(mesh.Normals().size(), kNormals);
    has(mesh.Tangents().size(), kTangents);
    has(mesh.Colors32().size(), kColours);
    for (int channel = 0; channel < Mesh::kUvChannels; ++channel) {
        has(mesh.Uvs(channel).size(), kFirstUv << channel);
    }
    return streams;
}

} // namespace

bool MergedMeshes::Same(const std::vector<Source>& sources, std::span<const std::shared_ptr<const Mesh>> meshes) {
    return sources.size() == meshes.size() &&
           std::equal(meshes.begin(), meshes.end(), sources.begin(), [](const auto& mesh, const Source& source) {
               // A mesh freed since is never taken for another made where it lay.
               return source.mesh.lock() == mesh && source.revision == mesh->Revision();
           });
}

void MergedMeshes::Keep(std::vector<Source>& sources, std::span<const std::shared_ptr<const Mesh>> meshes) {
    sources.clear();
    for (const std::shared_ptr<const Mesh>& mesh : meshes) {
        sources.push_back({mesh, mesh->Revision()});
    }
}

std::shared_ptr<const Mesh> MergedMeshes::Merge(std::span<const std::shared_ptr<const Mesh>> meshes) {
    if (meshes.size() < 2) {
        asked.clear();
        return nullptr;
    }
    if (merged && Same(sources, meshes)) {
        asked.clear(); // another list has to stand afresh
        return merged;
    }
    if (Same(asked, meshes)) {
        ++askedCalls;
    } else {
        Keep(asked, meshes);
        askedCalls = 1;
    }
    if (askedCalls < steadyCalls) {
        return nullptr;
    }
    const unsigned streams = Streams(*meshes.front());
    if (!std::all_of(meshes.begin(), meshes.end(), [&](const auto& mesh) { return Streams(*mesh) == streams; })) {
        return nullptr;
    }
    Keep(sources, meshes);
    // Refilled in place, so that the device keeps its buffers for it and only their contents change.
    if (!merged) {
        merged = std::make_shared<Mesh>();
        merged->SetName("merged");
    }
    // The streams are gathered into buffers that go with the merge: the merged mesh keeps its own copy, and merges
    // come only when the list changes.
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<Color32> colours;
    std::vector<Vector2> uvs;
    std::vector<int> indices;
    const auto gather = [&](auto& into, auto stream) -> auto& {
        into.clear();
        for (const std::shared_ptr<const Mesh>& mesh : meshes) {
            const auto& values = stream(*mesh);
            into.insert(into.end(), values.begin(), values.end());
        }
        return into;
    };
    const auto present = [&](unsigned bit, auto& into, auto stream) -> auto& {
        into.clear();
        return (streams & bit) != 0 ? gather(into, stream) : into;
    };
    merged->SetVertices(gather(vertices, [](const Mesh& mesh) -> auto& { return mesh.Vertices(); }));
    merged->SetNormals(present(kNormals, normals, [](const Mesh& mesh) -> auto& { return mesh.Normals(); }));
    merged->SetTangents(present(kTangents, tangents, [](const Mesh& mesh) -> auto& { return mesh.Tangents(); }));
    merged->SetColors32(present(kColours, colours, [](const Mesh& mesh) -> auto& { return mesh.Colors32(); }));
    for (int channel = 0; channel < Mesh::kUvChannels; ++channel) {
        merged->SetUvs(channel, present(kFirstUv << channel, uvs,
                                        [channel](const Mesh& mesh) -> auto& { return mesh.Uvs(channel); }));
    }
    int first = 0;
    for (const std::shared_ptr<const Mesh>& mesh : meshes) {
        for (const int index : mesh->Triangles(0)) {
            indices.push_back(index + first);
        }
        first += mesh->VertexCount();
    }
    merged->SetTriangles(indices);
    return merged;
}

} // namespace sitework
