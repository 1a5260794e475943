/// Draws a thin tube, a rope or a cable, from its own transform to `endPoint` without a renderer: the mesh is built in
/// world space and drawn once a frame; while the machine works it is rebuilt every frame, while it stands it keeps
/// its shape and is only drawn. In a pause the machine's ticks stop, so a camera command buffer keeps it on screen.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/color.h"
#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"
#include "machines/core/machine_component.h"

#include <memory>
#include <vector>

namespace sitework {

class CommandBuffer;
class Material;
class Mesh;
class Transform;
struct PausedChangedArgs;

class CommandBufferMeshDrawer final : public MachineComponent {
public:
    // Content.

    /// When false the mesh keeps its first, empty geometry.
    bool buildGeometry = true;
    Ref<Transform> endPoint;
    std::shared_ptr<Material> material;
    /// Written into every vertex once, at set-up.
    Color32 vertexColor{255, 255, 255, 255};
    /// Metres.
    float radius = 0.03f;
    /// Sides of the tube; taken at set-up. A multiple of 3 leaves gaps, so it is raised to the next count that is not.
    std::int32_t segments = 5;

    CommandBufferMeshDrawer();
    ~CommandBufferMeshDrawer() override;

    static void DescribeFields(FieldTable<CommandBufferMeshDrawer>& fields);

    void OnInitialize() override;
    void OnMachineLateUpdate() override;
    void OnMachineStateChanged(int oldState, int newState) override;
    void OnManagedLateUpdate() override { Draw(); }

    /// Rebuilds the tube one frame from now.
    void RebuildNextFrame();
    void RebuildMesh();

    const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }
    bool HasPauseBuffer() const { return commandBuffer != nullptr; }

protected:
    void OnDestroy() override;

private:
    void Draw();
    /// Draws through the fleet's late callback while the machine does not tick the part.
    void SubscribeOwnDraw();
    void OnPauseChanged(const PausedChangedArgs& args);
    Routine RebuildRoutine();

    std::shared_ptr<Mesh> mesh;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
    std::shared_ptr<CommandBuffer> commandBuffer;
    bool pauseSubscribed = false;
};

} // namespace sitework
