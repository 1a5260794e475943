/// The draws of one pass of one camera: sorted, and merged into instanced batches where they share mesh and
/// material. It only decides; `DrawSubmitter` talks to the device.
#pragma once

#include "engine/rendering/gpu/vertex_layout.h"
#include "engine_api/math/matrix4x4.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace sitework {
class Material;
class MaterialPropertyBlock;
class Mesh;
} // namespace sitework

namespace sitework::engine {

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    /// Values of this draw alone, beyond its instance vector. A draw that has some is never merged with another.
    const MaterialPropertyBlock* properties = nullptr;
    Matrix4x4 matrix;
    Vector4 instance{1, 1, 1, 1};
    /// For one draw of many copies: their matrices, and their instance vectors if each has its own.
    std::span<const Matrix4x4> copies;
    std::span<const Vector4> copyInstances;
    int subMesh = 0;
    int queue = 0;
    /// From the camera, for ordering what is seen through.
    float distance = 0;
    bool receiveShadows = true;
};

struct DrawBatch {
    /// Gives mesh, material and values to all. The indices of its sub-mesh are read as it is drawn: a mesh that
    /// changes after the list is built draws as it is then, as its copy on the device does.
    const DrawItem* item = nullptr;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
};

/// How a list may order its draws.
enum class DrawOrder : std::uint8_t {
    /// By state: queues up to `RenderQueue::kLastOpaque` by shader, material and vertex array, later ones far to near.
    ByState,
    /// In the order in which they came, but for the runs of opaque draws between what is seen through.
    Given,
    /// All drawn with one shader that writes only depth, which comes out the same in any order: by vertex array.
    DepthOnly,
};

class DrawList {
public:
    /// The most copies in one draw call, as many as a uniform array of 4 x 1023 vectors would hold on any device.
    static constexpr std::uint32_t kMaxInstances = 1023;

    void Clear();
    void Add(const DrawItem& item) { items.push_back(item); }
    bool IsEmpty() const { return items.empty(); }

    /// Orders the draws and turns them into batches whose copies are appended to `instances`. Queues up to
    /// `RenderQueue::kLastOpaque` go by state, later ones far to near. Within one material, the draws that test and
    /// write depth and blend nothing, whose picture the depth test makes whatever their order, go by the vertex array
    /// that their mesh draws from, so that one bind serves many; any other keeps the order of its mesh's number. A list
    /// in the given order keeps it for all that is seen through; each run of opaque draws between them goes by state
    /// all the same: the draws of one material together, in the order of their first, by vertex array as above and
    /// otherwise each in the order in which it came.
    void Build(std::vector<InstanceData>& instances, DrawOrder order = DrawOrder::ByState);

    std::span<const DrawBatch> Batches() const { return batches; }
    int Triangles() const { return triangles; }

private:
    struct SortKey {
        int queue;
        float order; ///< Negative distance for what is seen through, else 0.
        // The assets' numbers, not their addresses: the same draws go in the same order in every run, so surfaces
        // at one depth show the same one each time.
        std::uint64_t shader;
        std::uint64_t material;
        std::uint64_t mesh;
        /// The vertex array of a draw that may go before or after the others of its material, else 0. It sorts before
        /// the mesh.
        unsigned array;
        int subMesh;
        std::uint32_t index;

        bool operator==(const SortKey&) const = default;
    };

    /// The keys of an earlier build as they came and as they were sorted. The keys order every draw apart from any
    /// other, so the same keys in the same order always sort the same way: a camera that sees what it saw in an earlier
    /// frame takes that order again without sorting.
    struct SortedKeys {
        DrawOrder order = DrawOrder::ByState;
        std::vector<SortKey> given;
        std::vector<SortKey> sorted;
    };
    /// As many as the cameras that take turns with one list in a frame.
    static constexpr std::size_t kKeptOrders = 4;

    /// A draw may move this many places a draw on average when the keys are sorted from an earlier order.
    static constexpr std::size_t kShiftsPerDraw = 4;

    static bool Before(const SortKey& a, const SortKey& b);
    static bool BeforeByArray(const SortKey& a, const SortKey& b);
    bool CanJoin(const DrawBatch& batch, const DrawItem& item) const;
    void Sort(DrawOrder order);
    /// Sorts the keys from the order in which `earlier`, sorted keys of as many draws, put their places: where the
    /// draws stand much as they stood then, that takes a few steps a draw. False, with the keys as they were, where
    /// they stand too far apart for that or cannot be ordered so.
    template <class Comes>
    bool SortAsBefore(const std::vector<SortKey>& earlier, Comes before);
    /// Sorts the keys by `before`, from the order kept last where that serves, and keeps what they gave.
    template <class Comes>
    void SortBy(DrawOrder order, Comes before);
    void GroupOpaqueRuns();

    std::vector<DrawItem> items;
    std::vector<SortKey> keys;
    std::vector<SortKey> reordered;
    std::array<SortedKeys, kKeptOrders> kept;
    std::size_t nextKept = 0; ///< The kept order to give up for the next sort
    std::vector<DrawBatch> batches;
    int triangles = 0;
};

/// The copy of a draw as the instance stream holds it.
InstanceData ToInstance(const Matrix4x4& matrix, const Vector4& instance);

} // namespace sitework::engine
