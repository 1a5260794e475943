/// Meshes that one material draws where they stand, one after another, as one mesh for one draw: the streamed cells'
/// far meshes and far stand-ins, a bench's seat and frame. The merged mesh is filled again only when the list, or one
/// of its meshes, changes.
#pragma once

#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace sitework {

class Mesh;

class MergedMeshes {
public:
    /// A list that changes is merged once it has been asked for `steadyCalls` times in a row: a list that changes in
    /// frames in a row (the cells in front of a turning camera) is drawn mesh by mesh meanwhile, so that the device
    /// is not sent a new merge every frame.
    explicit MergedMeshes(int steadyCalls = 1) : steadyCalls(steadyCalls) {}
    /// A copy starts empty: a merged mesh that is filled in place is never another's.
    MergedMeshes(const MergedMeshes& other) : steadyCalls(other.steadyCalls) {}
    MergedMeshes& operator=(const MergedMeshes& other) {
        *this = MergedMeshes(other.steadyCalls);
        return *this;
    }
    MergedMeshes(MergedMeshes&&) = default;
    MergedMeshes& operator=(MergedMeshes&&) = default;

    /// One mesh with the vertices and first sub-mesh's triangles of `meshes` in order, bit for bit as they stand, which
    /// one draw shows as the draws of the meshes one by one would. None for fewer than two meshes, for meshes that do
    /// not all have the same streams (a stream that one lacks would be read otherwise once filled in), or for a list
    /// that has not stood long enough.
    std::shared_ptr<const Mesh> Merge(std::span<const std::shared_ptr<const Mesh>> meshes);

    /// Hands `drawOne` the merged mesh where there is one, and otherwise each of `meshes` in order.
    template <class DrawOne>
    void Draw(std::span<const std::shared_ptr<const Mesh>> meshes, DrawOne drawOne) {
        if (std::shared_ptr<const Mesh> one = Merge(meshes)) {
            drawOne(std::move(one));
            return;
        }
        for (const std::shared_ptr<const Mesh>& mesh : meshes) {
            drawOne(mesh);
        }
    }

private:
    struct Source {
        std::weak_ptr<const Mesh> mesh;
        unsigned revision = 0;
    };

    static bool Same(const std::vector<Source>& sources, std::span<const std::shared_ptr<const Mesh>> meshes);
    static void Keep(std::vector<Source>& sources, std::span<const std::shared_ptr<const Mesh>> meshes);

    int steadyCalls = 1;
    /// The list asked for last that differs from the merged one, and how many times in a row.
    std::vector<Source> asked;
    int askedCalls = 0;
    std::vector<Source> sources;
    std::shared_ptr<Mesh> merged;
};

} // namespace sitework
