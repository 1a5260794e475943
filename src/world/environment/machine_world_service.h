/// The world as the machines see it: the deformable ground under them, the live reflection cube that their paint
/// mirrors, and the highlight view's groups and stage preview. The environment keeps one while it lives.
#pragma once

#include "engine_api/objects/delegate.h"
#include "engine_api/objects/trackable.h"
#include "engine_api/system/engine_static.h"
#include "machines/core/i_machine_world.h"

namespace sitework {

class EnvironmentReflections;

class MachineWorldService final : public Trackable, public IMachineWorld {
public:
    /// The ground's half, put in by the ground's manager while it lives. Unset, there is no ground: its cells measure
    /// nothing and nothing is lowered.
    struct Ground {
        Delegate<float()> cellSize;
        /// Lowers the cell at the point to the height when it stands above the point.
        Delegate<void(const Vector3&, float)> lowerTo;
    };
    static EngineStatic<Ground> ground;

    /// Puts itself in for the machines at once; the destructor takes itself out.
    explicit MachineWorldService(EnvironmentReflections& reflections);
    ~MachineWorldService() override;
    MachineWorldService(const MachineWorldService&) = delete;
    MachineWorldService& operator=(const MachineWorldService&) = delete;

    float GroundCellSize() override;
    void LowerGroundTo(const Vector3& point, float height) override;
    std::shared_ptr<Texture> GetEnvironmentTexture() override;

    void ShowStagePreview() override;
    void AddStagePreviewObject(const Ref<GameObject>& object) override;
    void AddStagePreviewMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& pose, int group) override;
    bool ClearStagePreview() override;

    void AddHighlightObject(const Ref<Renderer>& renderer, int group) override;
    void RemoveHighlightObject(const Ref<Renderer>& renderer) override;

private:
    EnvironmentReflections& reflections;
};

} // namespace sitework
