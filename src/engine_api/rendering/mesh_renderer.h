/// Shows the mesh of the `MeshFilter` on the same game object.
#pragma once

#include "engine_api/rendering/renderer.h"

#include <cstdint>

namespace sitework {

class MeshFilter;

class MeshRenderer : public Renderer {
public:
    const Mesh* DrawnMesh() const override;

private:
    friend class MeshFilter;

    /// The filter has another mesh: the next draw asks it again.
    void ForgetMesh() { keptMesh = nullptr; }

    mutable Ref<MeshFilter> filter;
    /// The filter's mesh as it last was, and the count of components destroyed apart from their objects at the time:
    /// while neither the mesh nor that count has changed, the filter is there and holds this mesh, and the cameras'
    /// walk need not reach for it.
    mutable const Mesh* keptMesh = nullptr;
    mutable std::uint64_t keptRemovals = 0;
};

} // namespace sitework
