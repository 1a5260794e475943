/// One scene renderer that is drawn only while the camera is near it (by distance or over a polygon of the ground),
/// and, when it must, only while the camera sees it. A streamed entry loads its mesh on coming into range and
/// destroys it after a minute out of range.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/bounds.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace sitework {

class CameraFrustum;
class MeshFilter;
class Renderer;

class DistanceCullingEntry : public std::enable_shared_from_this<DistanceCullingEntry> {
public:
    /// A streamed mesh stays this long out of range before it goes, in seconds.
    static constexpr float kUnloadDelay = 60;
    /// The camera must move this far, squared, before an entry's range is tested again.
    static constexpr float kRetestSqrDistance = 1;
    /// The corners of the bounds rectangle stand at this height, above the town.
    static constexpr float kCornerHeight = 80;

    struct Settings {
        Ref<Renderer> renderer;
        Ref<MeshFilter> meshFilter;
        bool polygonMode = false;
        std::vector<Vector3> polygon;
        float distance = 0;
        Vector3 center;
        bool useVisibilityTest = false;
        /// Empty: the renderer's own mesh.
        std::string meshPath;
    };

    /// Switches the renderer off until the first evaluation finds it in range.
    explicit DistanceCullingEntry(Settings settings, const CameraFrustum* frustum);

    void Evaluate(const Vector3& cameraPosition, float deltaTime);
    void Apply();
    void SetVisible(bool visible);
    bool IsVisible() const;
    void ComputeBounds();
    void Unload();
    /// Owns the entry while it runs, so that a new scan may drop it meanwhile.
    static Routine LoadMeshRoutine(std::shared_ptr<DistanceCullingEntry> entry);

    bool IsStreamed() const { return streamed; }
    bool IsInRange() const { return inRange; }
    bool IsLoaded() const { return loaded; }
    bool IsLoading() const { return loading; }
    bool RendererEnabled() const { return rendererEnabled; }
    float UnloadTimer() const { return unloadTimer; }

private:
    Settings settings;
    const CameraFrustum* frustum = nullptr;
    bool streamed = false;
    Vector3 lastEvaluatedPosition;
    float unloadTimer = 0;
    bool loading = false;
    bool loaded = true;
    bool inRange = false;
    bool rendererEnabled = false;
    Bounds bounds;
    std::array<Vector3, 4> boundsCorners{};
};

} // namespace sitework
