// Draws a thin tube, a rope or a cable, from its own transform to `endPoint` without a renderer: the mesh is built in
// world space and drawn once a frame; while the machine works it is rebuilt every frame, while it stands it keeps its
// shape and is only drawn.
#include "machines/visual/command_buffer_mesh_drawer.h"

#include "camera_input/camera/game_camera_controller.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/command_buffer.h"
#include "engine_api/rendering/graphics.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/resources/field_table.h"
#include "foundation/core/manager_base.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/game_state_events.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/machine_services.h"
#include "machines/visual/rope_tube.h"

namespace sitework {

namespace {

constexpr auto kPauseCameraEvent = CameraEvent::BeforeForwardOpaque;

} // namespace

CommandBufferMeshDrawer::CommandBufferMeshDrawer() = default;

CommandBufferMeshDrawer::~CommandBufferMeshDrawer() = default;

void CommandBufferMeshDrawer::OnInitialize() {
    // Counts that are multiples of 3 would leave sides open: the pairs go round three times.
    segments = std::max(segments, 1);
    if (segments % 3 == 0) {
        ++segments;
    }
    mesh = std::make_shared<Mesh>();
    const auto n = static_cast<std::size_t>(RopeTube::VertexCount(segments));
    vertices.assign(n, Vector3::Zero());
    normals.assign(n, Vector3::Zero());
    uvs.assign(n, Vector2());
    triangles.assign(n, 0);
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetUvs(0, uvs);
    mesh->SetTriangles(triangles);
    const std::vector<Color32> colors(n, vertexColor);
    mesh->SetColors32(colors);
    OnMachineLateUpdate();
    if (!pauseSubscribed) {
        EventChannelRegistry::PausedChanged.Add({this, &CommandBufferMeshDrawer::OnPauseChanged});
        pauseSubscribed = true;
    }
    // The late draw is held exactly while the machine does not tick the part. Only this subscription draws outside
    // the ticks: a second one would draw the tube twice.
    if (IsEnabledInMachineState()) {
        UnsubscribeLateUpdate();
    } else {
        SubscribeOwnDraw();
    }
}

void CommandBufferMeshDrawer::SubscribeOwnDraw() {
    if (IsSubscribed(kLateUpdateSubscribed)) {
        return;
    }
    if (const Ref<IMachineFleet> fleet = MachineServices::Get().fleet) {
        if (const Ref<ManagerBase> host = fleet->GetUpdateHost()) {
            SubscribeLateUpdate(host);
        }
    }
}

void CommandBufferMeshDrawer::OnMachineStateChanged(int /*oldState*/, int /*newState*/) {
    if (IsEnabledInMachineState()) {
        // The machine's ticks draw it from now on.
        UnsubscribeLateUpdate();
        return;
    }
    RebuildNextFrame();
    SubscribeOwnDraw();
}

void CommandBufferMeshDrawer::OnMachineLateUpdate() {
    RebuildMesh();
    Draw();
}

void CommandBufferMeshDrawer::RebuildMesh() {
    if (!buildGeometry || !mesh) {
        return;
    }
    if (segments >= 1) {
        RopeTube::Fill(vertices, uvs, triangles, 0, segments, radius, GetTransform().Position(), endPoint->Position());
    }
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetUvs(0, uvs);
    mesh->SetTriangles(triangles);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
}

void CommandBufferMeshDrawer::Draw() {
    if (!mesh || !material) {
        return;
    }
    // The vertices are world positions already.
    Graphics::DrawMesh(mesh, Matrix4x4::Identity(), material);
}

void CommandBufferMeshDrawer::RebuildNextFrame() {
    StartCoroutine(RebuildRoutine());
}

Routine CommandBufferMeshDrawer::RebuildRoutine() {
    co_await NextFrame();
    RebuildMesh();
}

void CommandBufferMeshDrawer::OnPauseChanged(const PausedChangedArgs& args) {
    const Ref<Camera> camera = GameCameraController::GetCamera();
    if (args.paused) {
        if (!mesh || !material || !camera) {
            return;
        }
        if (commandBuffer) {
            camera->RemoveCommandBuffer(kPauseCameraEvent, commandBuffer);
        }
        commandBuffer = std::make_shared<CommandBuffer>();
        commandBuffer->DrawMesh(mesh, Matrix4x4::Identity(), material);
        camera->AddCommandBuffer(kPauseCameraEvent, commandBuffer);
    } else if (commandBuffer && camera) {
        camera->RemoveCommandBuffer(kPauseCameraEvent, commandBuffer);
    }
}

void CommandBufferMeshDrawer::OnDestroy() {
    if (pauseSubscribed) {
        EventChannelRegistry::PausedChanged.Remove({this, &CommandBufferMeshDrawer::OnPauseChanged});
        pauseSubscribed = false;
    }
    if (commandBuffer) {
        if (const Ref<Camera> camera = GameCameraController::GetCamera()) {
            camera->RemoveCommandBuffer(kPauseCameraEvent, commandBuffer);
        }
    }
    UnsubscribeLateUpdate();
    MachineComponent::OnDestroy();
}

void CommandBufferMeshDrawer::DescribeFields(FieldTable<CommandBufferMeshDrawer>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("buildGeometry", &CommandBufferMeshDrawer::buildGeometry);
    fields.Require("endPoint", &CommandBufferMeshDrawer::endPoint);
    fields.Add("material", &CommandBufferMeshDrawer::material);
    fields.Add("vertexColor", &CommandBufferMeshDrawer::vertexColor);
    fields.Add("radius", &CommandBufferMeshDrawer::radius);
    fields.Add("segments", &CommandBufferMeshDrawer::segments);
}

SITEWORK_MACHINE_PART(CommandBufferMeshDrawer);

} // namespace sitework
