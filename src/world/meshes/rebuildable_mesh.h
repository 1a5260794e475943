/// A mesh that its owner builds from run-time data (a tyre trail, a hose) and can be told to build again.
#pragma once

namespace sitework {

class RebuildableMesh {
public:
    virtual ~RebuildableMesh() = default;
    /// Inactive builders keep their last mesh.
    virtual bool IsActive() const = 0;
    virtual void Rebuild() = 0;
};

} // namespace sitework
