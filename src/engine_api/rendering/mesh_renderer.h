/// Shows the mesh of the `MeshFilter` on the same game object.
#pragma once

#include "engine_api/rendering/renderer.h"

namespace sitework {

class MeshFilter;

class MeshRenderer : public Renderer {
public:
    const Mesh* DrawnMesh() const override;

private:
    mutable Ref<MeshFilter> filter;
};

} // namespace sitework
