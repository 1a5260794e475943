// One scene renderer that is drawn only while the camera is near it (by distance or over a polygon of the ground), and,
// when it must, only while the camera sees it.
#include "world/streaming/distance_culling_entry.h"

#include "camera_input/camera/camera_frustum.h"
#include "camera_input/camera/game_camera_controller.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/resources.h"
#include "foundation/math/flat_vector.h"
#include "foundation/math/math_util.h"
#include "world/streaming/world_detail_streamer.h"

namespace sitework {

// Switches one renderer on and off by the camera's position and, for a streamed entry, loads and
// drops its mesh. Evaluate updates the range flag, runs the unload timer and starts
// LoadMeshRoutine; Apply turns the flags it finds into the renderer's state, so it acts on the
// latest Evaluate. The load and unload steps report back through the loaded and loading flags,
// which keep a second load from starting. An entry with no mesh path counts as loaded from the
// start and skips all streaming.
DistanceCullingEntry::DistanceCullingEntry(Settings value, const CameraFrustum* frustum)
    : settings(std::move(value)), frustum(frustum), streamed(!settings.meshPath.empty()) {
    ComputeBounds();
    SetVisible(false);
    loaded = !streamed;
    loading = false;
}

void DistanceCullingEntry::Evaluate(const Vector3& cameraPosition, float deltaTime) {
    // The move is measured in all three axes, so a change of height alone can also trigger a new
    // test; between tests the old inRange stands.
    if ((cameraPosition - lastEvaluatedPosition).SqrMagnitude() >= kRetestSqrDistance) {
        lastEvaluatedPosition = cameraPosition;
        if (settings.polygonMode) {
            inRange = MathUtil::PointInPolygonXZ(settings.polygon, cameraPosition);
        } else {
            inRange =
                FlatVector::IsWithin(FlatVector::SqrDistanceXZ(cameraPosition, settings.center), settings.distance);
        }
    }
    if (!streamed) {
        return;
    }
    if (!inRange) {
        // The timer runs on every call, even when the range test was skipped. With steps of 0.5 s,
        // a full 60 s lasts 120 calls; after that each call reaches Unload, which returns at once
        // when no mesh is left.
        unloadTimer -= deltaTime;
        if (unloadTimer <= 0) {
            Unload();
        }
        return;
    }
    unloadTimer = kUnloadDelay;
    if (!loaded && !loading) {
        if (const Ref<WorldDetailStreamer> detail = WorldDetailStreamer::Instance()) {
            detail->StartCoroutine(LoadMeshRoutine(shared_from_this()));
        }
    }
}

void DistanceCullingEntry::Apply() {
    if (inRange && !settings.useVisibilityTest) {
        SetVisible(true);
    } else if (inRange && loaded && IsVisible()) {
        // A streamed entry gets here only once loaded, because its bounds are not measured before
        // that.
        if (!rendererEnabled) {
            SetVisible(true);
        }
    } else if (rendererEnabled) {
        SetVisible(false);
    }
}

void DistanceCullingEntry::SetVisible(bool visible) {
    if (settings.renderer) {
        settings.renderer->SetEnabled(visible);
    }
    rendererEnabled = visible;
}

bool DistanceCullingEntry::IsVisible() const {
    // A camera above the object's own footprint counts as seeing it, whatever the frustum says.
    if (MathUtil::PointInPolygonXZ(boundsCorners, GameCameraController::GetCameraPosition())) {
        return true;
    }
    return !frustum || frustum->AreBoundsVisible(bounds);
}

void DistanceCullingEntry::ComputeBounds() {
    if (!settings.meshFilter || !settings.meshFilter->SharedMesh() || !settings.renderer) {
        return;
    }
    bounds = settings.renderer->GetBounds();
    const Vector3 min = bounds.Min();
    const Vector3 max = bounds.Max();
    // The corners run around the rectangle in order; swapping two would make the polygon cross
    // itself.
    boundsCorners = {Vector3(max.x, kCornerHeight, max.z), Vector3(max.x, kCornerHeight, min.z),
                     Vector3(min.x, kCornerHeight, min.z), Vector3(min.x, kCornerHeight, max.z)};
}

void DistanceCullingEntry::Unload() {
    if (!settings.meshFilter || !settings.meshFilter->SharedMesh()) {
        return;
    }
    std::shared_ptr<Mesh> mesh = settings.meshFilter->SharedMesh();
    // The local pointer keeps the mesh reachable while the filter lets go of it, so the filter
    // never holds an unloaded asset.
    settings.meshFilter->SetSharedMesh(nullptr);
    Resources::UnloadAsset(std::move(mesh));
    loaded = false;
}

Routine DistanceCullingEntry::LoadMeshRoutine(std::shared_ptr<DistanceCullingEntry> entry) {
    entry->loading = true;
    const AssetRequest<Mesh> request = Resources::LoadAsync<Mesh>(entry->settings.meshPath);
    co_await request;
    if (entry->settings.meshFilter) {
        if (std::shared_ptr<Mesh> mesh = request.Result()) {
            entry->settings.meshFilter->SetSharedMesh(std::move(mesh));
        }
    }
    // Must follow the mesh assignment, since without a mesh on the filter the old bounds stay.
    entry->ComputeBounds();
    // The next apply switches it off again if it left the range or the view meanwhile.
    entry->SetVisible(true);
    // Set even when the request gave no mesh, so Evaluate does not start the same load again.
    entry->loaded = true;
    entry->loading = false;
}

} // namespace sitework
