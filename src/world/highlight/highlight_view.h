/// The show-me overlay: for a few seconds the world fades behind an expanding ring while one of three layers draws
/// what matters now (the highlight groups, the stage preview, or the renderers of a mission's target), a sound plays
/// and the mix blends to its highlight snapshot. Each layer ends on its own after its time.
#pragma once

#include "engine_api/math/animation_curve.h"
#include "engine_api/objects/delegate.h"
#include "engine_api/objects/ref.h"
#include "engine_api/system/engine_static.h"
#include "foundation/core/managed_behaviour.h"

#include <memory>

namespace sitework {

class HighlightMeshDrawer;
class HighlightMeshLayer;
struct Matrix4x4;
class Mesh;
class MeshFilter;
class Renderer;
class RendererSwitchSet;
class Transform;
enum class HighlightKey : std::int32_t;

class HighlightView final : public ManagedBehaviour {
public:
    /// The code of the interface event raised when the highlight groups show; mission objectives wait for it.
    static constexpr int kGroupsShownEvent = 6;
    static constexpr int kShowSound = 18;

    Ref<HighlightMeshDrawer> highlightGroupsLayer;
    Ref<HighlightMeshLayer> stagePreviewLayer;
    Ref<RendererSwitchSet> rendererHighlightLayer;
    /// Seconds of unscaled time that a layer holds before it fades out.
    float highlightDuration = 4.0f;
    /// Fade change per second.
    float highlightFadeSpeed = 5.0f;
    float highlightRingSpeed = 100.0f;
    float highlightRingExponent = 2.0f;
    /// The snapshot blend over a layer's shown time, 0 to 1.
    AnimationCurve highlightSnapshotCurve;

    static void DescribeFields(FieldTable<HighlightView>& fields);
    /// The view of the scene, while there is one.
    static Ref<HighlightView> Instance();
    /// Set by the mission code: whether the running mission wants its target shown now, near enough to the camera
    /// and with a watched node asking for it. Unset, none does.
    static EngineStatic<Delegate<bool()>> missionTargetWanted;

    // Content.
    void AddHighlightObject(Ref<MeshFilter> object, HighlightKey key);
    void RemoveHighlightObject(const Ref<MeshFilter>& object);
    void AddStagePreviewObject(const MeshFilter& filter, std::int32_t key);
    void AddStagePreviewMesh(std::shared_ptr<const Mesh> mesh, const Matrix4x4& matrix, std::int32_t key);
    void AddHighlightRenderer(Ref<Renderer> renderer);
    void RemoveHighlightRenderer(const Ref<Renderer>& renderer);

    // Showing and ending.
    void ShowHighlightGroups();
    void ShowStagePreview();
    void ShowMissionTargetHighlight();
    void EndHighlightGroups();
    void EndStagePreview();
    void EndRendererHighlight();
    /// The groups or the renderers are shown; the stage preview does not count.
    bool IsHighlightActive() const { return groups.shown || rendererHighlight.shown; }
    bool IsStagePreviewShown() const { return stagePreview.shown; }
    /// Every layer hidden, the shared state cleared.
    void ResetLayers();

    /// One frame of `udt` seconds of unscaled time: the layers' timers, the fade and the ring.
    void Step(float udt);
    float GetFade() const { return highlightFade; }
    bool IsEffectActive() const { return highlightActive; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

private:
    struct LayerState {
        bool shown = false;
        float timer = 0;
    };

    void BeginHighlightEffect();
    /// True when the layer's time and fade are over.
    bool StepLayer(LayerState& layer, float udt);
    void ClearSharedState();
    void ApplyGlobals() const;

    bool highlightActive = false;
    float highlightFade = 0;
    float highlightRing = 1.5f;
    LayerState groups;
    LayerState stagePreview;
    LayerState rendererHighlight;
};

} // namespace sitework
