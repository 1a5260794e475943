/// What a machine asks of the world around it: the ground under it, the environment that its paint
/// reflects and the environment's stage preview.
#pragma once

#include "engine_api/objects/ref.h"

#include <memory>

namespace sitework {

class GameObject;
class Mesh;
class Renderer;
class Texture;
struct Matrix4x4;
struct Vector3;

class IMachineWorld {
public:
    virtual ~IMachineWorld() = default;

    /// Metres.
    virtual float GroundCellSize() = 0;
    /// Lowers the ground cell at the point to `height` when it stands above the point; nothing without ground.
    virtual void LowerGroundTo(const Vector3& point, float height) = 0;
    virtual void ShowStagePreview() = 0;
    virtual void AddStagePreviewObject(const Ref<GameObject>& object) = 0;
    /// What the machines' materials reflect, for the time of day and the place.
    virtual std::shared_ptr<Texture> GetEnvironmentTexture() = 0;
    /// False when the environment has no preview holder.
    virtual bool ClearStagePreview() = 0;
    /// Draws a mesh in a group of the stage preview until it is cleared. A world without a preview draws none.
    virtual void AddStagePreviewMesh(const std::shared_ptr<Mesh>& /*mesh*/, const Matrix4x4& /*pose*/, int /*group*/) {}
    /// The highlight view draws the renderer in the group while the machine is highlighted. A world without a
    /// highlight view draws none.
    virtual void AddHighlightObject(const Ref<Renderer>& /*renderer*/, int /*group*/) {}
    /// Out of every group.
    virtual void RemoveHighlightObject(const Ref<Renderer>& /*renderer*/) {}
};

} // namespace sitework
