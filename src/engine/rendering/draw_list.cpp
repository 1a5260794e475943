// The draws of one pass of one camera: sorted, and merged into instanced batches where they share mesh and material.
#include "engine/rendering/draw_list.h"

#include "engine/rendering/gpu/gpu_mesh.h"
#include "engine/rendering/shader_source.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/shader.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace sitework::engine {

InstanceData ToInstance(const Matrix4x4& matrix, const Vector4& instance) {
    return {matrix.Row(0), matrix.Row(1), matrix.Row(2), instance};
}

void DrawList::Clear() {
    items.clear();
    keys.clear();
    batches.clear();
    triangles = 0;
}

bool DrawList::CanJoin(const DrawBatch& batch, const DrawItem& item) const {
    const DrawItem& first = *batch.item;
    return first.copies.empty() && item.copies.empty() && !first.properties && !item.properties &&
           first.mesh == item.mesh && first.material == item.material && first.subMesh == item.subMesh &&
           first.receiveShadows == item.receiveShadows && batch.instanceCount < kMaxInstances;
}

bool DrawList::Before(const SortKey& a, const SortKey& b) {
    return std::tie(a.queue, a.order, a.shader, a.material, a.array, a.mesh, a.subMesh, a.index) <
           std::tie(b.queue, b.order, b.shader, b.material, b.array, b.mesh, b.subMesh, b.index);
}

bool DrawList::BeforeByArray(const SortKey& a, const SortKey& b) {
    return std::tie(a.array, a.mesh, a.subMesh, a.queue, a.shader, a.material, a.index) <
           std::tie(b.array, b.mesh, b.subMesh, b.queue, b.shader, b.material, b.index);
}

template <class Comes>
bool DrawList::SortAsBefore(const std::vector<SortKey>& earlier, Comes before) {
    const std::size_t count = keys.size();
    if (earlier.size() != count ||
        std::ranges::any_of(keys, [](const SortKey& key) { return std::isnan(key.order); })) {
        return false;
    }
    // The draws in the order in which their places came last time, then each moved back past those it now comes
    // before: a camera that moved a little shifts a few of what it sees through. Past a few shifts a draw, the full
    // sort is quicker.
    reordered.clear();
    for (const SortKey& key : earlier) {
        reordered.push_back(keys[key.index]);
    }
    std::size_t shifts = 0;
    const std::size_t most = kShiftsPerDraw * count;
    for (auto next = reordered.begin(); next != reordered.end(); ++next) {
        const SortKey moving = *next;
        auto at = next;
        for (; at != reordered.begin() && before(moving, *(at - 1)); --at) {
            *at = *(at - 1);
            if (++shifts > most) {
                return false;
            }
        }
        *at = moving;
    }
    keys.swap(reordered);
    return true;
}

void DrawList::Sort(DrawOrder order) {
    for (const SortedKeys& earlier : kept) {
        if (earlier.order == order && earlier.given == keys) {
            keys = earlier.sorted;
            return;
        }
    }
    if (order == DrawOrder::DepthOnly) {
        SortBy(order, [](const SortKey& a, const SortKey& b) { return BeforeByArray(a, b); });
    } else {
        SortBy(order, [](const SortKey& a, const SortKey& b) { return Before(a, b); });
    }
}

template <class Comes>
void DrawList::SortBy(DrawOrder order, Comes before) {
    const SortedKeys& latest = kept[(nextKept + kKeptOrders - 1) % kKeptOrders];
    SortedKeys& slot = kept[nextKept];
    nextKept = (nextKept + 1) % kKeptOrders;
    slot.order = order;
    slot.given = keys;
    // The keys order every draw apart from any other: however they are sorted, they come out in the one order.
    if (latest.order != order || !SortAsBefore(latest.sorted, before)) {
        std::sort(keys.begin(), keys.end(), before);
    }
    slot.sorted = keys;
}

void DrawList::GroupOpaqueRuns() {
    const auto opaque = [](const SortKey& key) { return key.queue <= RenderQueue::kLastOpaque; };
    for (auto run = keys.begin(); run != keys.end();) {
        run = std::find_if(run, keys.end(), opaque);
        const auto end = std::find_if_not(run, keys.end(), opaque);
        // Each draw takes the place of the first draw of its shader and material in the run as its order, and keeps
        // its own place among those of its vertex array: a plain sort then keeps the run's order within each of them,
        // with no memory.
        for (auto key = run; key != end; ++key) {
            const auto first = std::find_if(run, key + 1, [&](const SortKey& earlier) {
                return earlier.shader == key->shader && earlier.material == key->material;
            });
            key->order = first == key ? static_cast<float>(key - run) : first->order;
        }
        std::sort(run, end, [](const SortKey& a, const SortKey& b) {
            return std::tie(a.order, a.array, a.index) < std::tie(b.order, b.array, b.index);
        });
        run = end;
    }
}

void DrawList::Build(std::vector<InstanceData>& instances, DrawOrder order) {
    keys.clear();
    batches.clear();
    triangles = 0;
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        const Shader& shader = *item.material->GetShader();
        const bool seenThrough = item.queue > RenderQueue::kLastOpaque;
        // Draws of one material that test and write depth and blend nothing make the same picture in any order, but
        // where two meet at one depth: those go by the vertex array they draw from, and by number within it. What
        // blends or leaves the depth alone keeps the order of the meshes' numbers.
        const RenderState& state = shader.Source().state;
        const bool anyPlace = order == DrawOrder::DepthOnly ||
                              (!seenThrough && state.blend == BlendMode::Off && state.depthTest && state.depthWrite);
        keys.push_back({item.queue, seenThrough ? -item.distance : 0.0f, shader.Id(), item.material->Id(),
                        item.mesh->Id(), anyPlace ? GpuMesh::ArrayOf(*item.mesh) : 0u, item.subMesh, i});
    }
    if (order == DrawOrder::Given) {
        GroupOpaqueRuns();
    } else {
        Sort(order);
    }

    // A draw that joins a batch has the batch's mesh and sub-mesh, and so its triangles.
    int itemTriangles = 0;
    for (const SortKey& key : keys) {
        const DrawItem& item = items[key.index];
        if (!batches.empty() && CanJoin(batches.back(), item)) {
            ++batches.back().instanceCount;
            instances.push_back(ToInstance(item.matrix, item.instance));
            triangles += itemTriangles;
            continue;
        }
        itemTriangles = static_cast<int>(item.mesh->SubMeshRange(item.subMesh).count / 3);
        if (item.copies.empty()) {
            batches.push_back({&item, static_cast<std::uint32_t>(instances.size()), 1});
            instances.push_back(ToInstance(item.matrix, item.instance));
            triangles += itemTriangles;
            continue;
        }
        const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(item.copies.size(), kMaxInstances));
        batches.push_back({&item, static_cast<std::uint32_t>(instances.size()), count});
        for (std::uint32_t copy = 0; copy < count; ++copy) {
            const bool own = copy < item.copyInstances.size();
            instances.push_back(ToInstance(item.copies[copy], own ? item.copyInstances[copy] : item.instance));
        }
        triangles += itemTriangles * static_cast<int>(count);
    }
}

} // namespace sitework::engine
