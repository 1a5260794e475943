/// Shows the particles of the `ParticleSystem` beside it as quads that face the camera, or, with a length scale, as
/// streaks along their motion (rain). Without one, or while it is switched off, a system still simulates but shows
/// nothing.
#pragma once

#include "engine_api/objects/component.h"

#include <memory>

namespace sitework {

class Camera;
class Material;
class Mesh;
class ParticleSystem;

class ParticleRenderer final : public Component {
public:
    static void DescribeFields(FieldTable<ParticleRenderer>& fields);

    ParticleRenderer();
    ~ParticleRenderer() override;

    /// `materials/particle` unless another is set.
    const std::shared_ptr<Material>& GetMaterial() const;
    void SetMaterial(std::shared_ptr<Material> value) { material = std::move(value); }

    /// For the renderer: the quads as `camera` sees them now, in world space.
    const Mesh& Refresh(const Camera& camera);
    const Mesh& GetMesh() const { return *mesh; }

    /// Above 0, each quad stretches along the particle's motion across the view by this many seconds of it.
    float lengthScale = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> material;
    std::unique_ptr<Mesh> mesh;
    Ref<ParticleSystem> system;
};

} // namespace sitework
