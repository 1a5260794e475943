/// What a machine asks of the world around it: the ground under it, the environment that its paint
/// reflects and the environment's stage preview.
#pragma once

#include "engine_api/objects/ref.h"

#include <memory>

namespace sitework {

class GameObject;
class Texture;
struct Vector3;

class IMachineWorld {
public:
    virtual ~IMachineWorld() = default;

    /// Metres.
    virtual float GroundCellSize() = 0;
    /// Lowers the ground cell at the point to `height` when it stands higher; nothing where there is no ground.
    virtual void LowerGroundTo(const Vector3& point, float height) = 0;
    virtual void ShowStagePreview() = 0;
    virtual void AddStagePreviewObject(const Ref<GameObject>& object) = 0;
    /// What the machines' materials reflect, for the time of day and the place.
    virtual std::shared_ptr<Texture> GetEnvironmentTexture() = 0;
    /// False when the environment has no preview holder.
    virtual bool ClearStagePreview() = 0;
};

} // namespace sitework
