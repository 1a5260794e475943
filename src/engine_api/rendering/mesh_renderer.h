/// Shows the mesh of the `MeshFilter` on the same game object.
#pragma once

#include "engine_api/rendering/renderer.h"

namespace sitework {

class MeshFilter;

class MeshRenderer : public Renderer {
public:
    const Mesh* DrawnMesh() const override;

private:
    friend class MeshFilter;

    /// The filter has another mesh: the next draw asks it again.
    void ForgetMesh() { keptMesh = nullptr; }

    /// Asked again only when the kept mesh may be stale: while neither the filter's mesh nor the count of components
    /// destroyed apart from their objects has changed, the filter is there and holds the kept mesh, and the cameras'
    /// walk need not reach for it.
    mutable Ref<MeshFilter> filter;
};

} // namespace sitework
