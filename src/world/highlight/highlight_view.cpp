// The show-me overlay: for a few seconds the world fades behind an expanding ring while one of three layers draws what
// matters now (the highlight groups, the stage preview, or the renderers of a mission's target), a sound plays and the
// mix blends to its highlight snapshot.
#include "world/highlight/highlight_view.h"

#include "audio/core/audio_manager.h"
#include "data/config/game_flags.h"
#include "engine_api/input/input.h"
#include "engine_api/math/mathf.h"
#include "engine_api/rendering/shader.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/time/time.h"
#include "foundation/events/event_channel_registry.h"
#include "world/highlight/highlight_mesh_drawer.h"
#include "world/highlight/highlight_mesh_layer.h"
#include "world/highlight/renderer_switch_set.h"
#include "world/shading/shader_ids.h"
#include "world/shading/shader_keyword.h"

#include <cmath>

namespace sitework {

namespace {

/// The ring's value when an effect begins.
constexpr float kRingStart = 1.5f;
/// The player's request to see what matters around the machine.
constexpr std::string_view kHighlightButton = "Highlight";

// The view that awoke last; empty before the first Awake and after that view's OnDestroy.
EngineStatic<Ref<HighlightView>> instance;

// Does nothing while there is no audio manager, so the overlay does not depend on one.
void SetSnapshotBlend(float blend) {
    if (const Ref<AudioManager> audio = AudioManager::Instance()) {
        audio->SetSnapshotBlend(blend);
    }
}

} // namespace

EngineStatic<Delegate<bool()>> HighlightView::missionTargetWanted;

// Lists the layer references and the tuning values. The running state (timers, fade, ring) is left
// out and starts from the member defaults.
void HighlightView::DescribeFields(FieldTable<HighlightView>& fields) {
    fields.Add("highlightGroupsLayer", &HighlightView::highlightGroupsLayer);
    fields.Add("stagePreviewLayer", &HighlightView::stagePreviewLayer);
    fields.Add("rendererHighlightLayer", &HighlightView::rendererHighlightLayer);
    fields.Add("highlightDuration", &HighlightView::highlightDuration);
    fields.Add("highlightFadeSpeed", &HighlightView::highlightFadeSpeed);
    fields.Add("highlightRingSpeed", &HighlightView::highlightRingSpeed);
    fields.Add("highlightRingExponent", &HighlightView::highlightRingExponent);
    fields.Add("highlightSnapshotCurve", &HighlightView::highlightSnapshotCurve);
}
SITEWORK_COMPONENT(HighlightView);

Ref<HighlightView> HighlightView::Instance() {
    return *instance;
}

void HighlightView::Awake() {
    ManagedBehaviour::Awake();
    *instance = this;
    ResetLayers();
}

void HighlightView::OnDestroy() {
    // A newer view may have taken the slot in its own Awake; the older one must not empty it on
    // its way out.
    if (instance->Get() == this) {
        *instance = {};
    }
    ManagedBehaviour::OnDestroy();
}

// ---- Content -----------------------------------------------------------------------------------------------------

void HighlightView::AddHighlightObject(Ref<MeshFilter> object, HighlightKey key) {
    // The layers are optional. Content for a layer that is not set is dropped, not kept for later.
    if (highlightGroupsLayer) {
        highlightGroupsLayer->AddObject(object, key);
    }
}

void HighlightView::RemoveHighlightObject(const Ref<MeshFilter>& object) {
    if (highlightGroupsLayer) {
        highlightGroupsLayer->RemoveObject(object);
    }
}

void HighlightView::AddStagePreviewObject(const MeshFilter& filter, std::int32_t key) {
    if (stagePreviewLayer) {
        stagePreviewLayer->AddObject(filter, key);
    }
}

void HighlightView::AddStagePreviewMesh(std::shared_ptr<const Mesh> mesh, const Matrix4x4& matrix, std::int32_t key) {
    if (stagePreviewLayer) {
        stagePreviewLayer->AddMesh(std::move(mesh), matrix, key);
    }
}

// Adding does not switch the renderer on. One that joins while the layer is already enabled keeps
// its state until the layer is next switched.
void HighlightView::AddHighlightRenderer(Ref<Renderer> renderer) {
    if (rendererHighlightLayer) {
        rendererHighlightLayer->Add(renderer);
    }
}

void HighlightView::RemoveHighlightRenderer(const Ref<Renderer>& renderer) {
    if (rendererHighlightLayer) {
        rendererHighlightLayer->Remove(renderer);
    }
}

// ---- Showing and ending ------------------------------------------------------------------------------------------

void HighlightView::BeginHighlightEffect() {
    // The start that all three layers share. It touches no layer's timer or shown flag; the
    // calling Show method sets those.
    highlightActive = true;
    highlightRing = kRingStart;
    // Written at once, so the shader loses the last effect's ring now and not only at the next
    // ApplyGlobals, which writes the ring raised to its exponent.
    Shader::Globals().SetFloat(ShaderIds::highlightRingId, kRingStart);
    // The fade climbs from zero again: at a speed of 5 per second it is full after 0.2 seconds.
    highlightFade = 0;
    if (const Ref<AudioManager> audio = AudioManager::Instance()) {
        audio->PlayUISound(kShowSound);
    }
    SetSnapshotBlend(1);
}

void HighlightView::ShowHighlightGroups() {
    // The groups give way to any layer that is shown. The other two Show methods look only at
    // their own layer, so they can start on top of another.
    if (GameFlags::IsCameraFocusActive() || groups.shown || stagePreview.shown || rendererHighlight.shown) {
        return;
    }
    BeginHighlightEffect();
    groups = {true, 0};
    if (highlightGroupsLayer) {
        highlightGroupsLayer->SetEnabled(true);
    }
    // Raised last, so that a listener that asks the view finds the groups already shown. A refused
    // request returns earlier and raises nothing.
    EventChannelRegistry::InterfaceEvent.Raise(this, InterfaceEventArgs(kGroupsShownEvent));
}

void HighlightView::ShowStagePreview() {
    // The preview must be filled before it is shown: with an empty layer there is no effect and no
    // sound.
    if (GameFlags::IsCameraFocusActive() || stagePreview.shown || !stagePreviewLayer ||
        !stagePreviewLayer->HasContent()) {
        return;
    }
    BeginHighlightEffect();
    stagePreview = {true, 0};
    stagePreviewLayer->SetEnabled(true);
}

void HighlightView::ShowMissionTargetHighlight() {
    if (GameFlags::IsCameraFocusActive() || !(*missionTargetWanted)() || rendererHighlight.shown) {
        return;
    }
    rendererHighlight.shown = true;
    if (rendererHighlightLayer) {
        // Enabling is what shows this layer: its OnEnable switches the renderers of the set on.
        rendererHighlightLayer->SetEnabled(true);
    }
    BeginHighlightEffect();
    rendererHighlight.timer = 0;
}

void HighlightView::ClearSharedState() {
    highlightActive = false;
    highlightFade = 0;
    // ApplyGlobals stops writing the blend once the effect is inactive, so the zero has to be
    // written here or the world would keep its last fade.
    Shader::Globals().SetFloat(ShaderIds::highlightBlendId, 0);
    SetSnapshotBlend(0);
}

void HighlightView::EndHighlightGroups() {
    if (highlightGroupsLayer) {
        highlightGroupsLayer->SetEnabled(false);
    }
    groups = {};
    ClearSharedState();
}

void HighlightView::EndStagePreview() {
    if (stagePreviewLayer) {
        stagePreviewLayer->SetEnabled(false);
        // Each preview is filled anew. Without this, HasContent would stay true and the next
        // ShowStagePreview would bring back the old meshes.
        stagePreviewLayer->Clear();
    }
    stagePreview = {};
    ClearSharedState();
}

void HighlightView::EndRendererHighlight() {
    if (rendererHighlightLayer) {
        rendererHighlightLayer->SetEnabled(false);
    }
    rendererHighlight = {};
    ClearSharedState();
}

void HighlightView::ResetLayers() {
    if (highlightGroupsLayer) {
        highlightGroupsLayer->SetEnabled(false);
    }
    if (stagePreviewLayer) {
        stagePreviewLayer->SetEnabled(false);
    }
    groups = {};
    stagePreview = {};
    highlightActive = false;
    highlightFade = 0;
    Shader::Globals().SetFloat(ShaderIds::highlightBlendId, 0);
}

// ---- The frame ---------------------------------------------------------------------------------------------------

bool HighlightView::StepLayer(LayerState& layer, float udt) {
    // The hold phase. The timer is tested before it is advanced, so it ends up just past the
    // duration; the next step then starts the fade out.
    if (layer.timer <= highlightDuration) {
        layer.timer += udt;
        // The ring follows the time shown, not a running sum: after 0.02 seconds at speed 100 it
        // is 2.
        highlightRing = layer.timer * highlightRingSpeed;
        highlightFade = Mathf::Clamp01(highlightFade + udt * highlightFadeSpeed);
        // The curve is read at the share of the hold that has passed: 1 second of 4 reads it at
        // 0.25. During the fade out the blend is not touched, and ClearSharedState then sets it to
        // 0.
        SetSnapshotBlend(highlightSnapshotCurve.Evaluate(Mathf::InverseLerp(0, highlightDuration, layer.timer)));
        return false;
    }
    // The clamp brings the fade to exactly 0, which ends this branch. The step that reaches 0
    // still returns false, so the layer ends one step later, after a frame drawn with no fade.
    if (highlightFade > 0) {
        highlightFade = Mathf::Clamp01(highlightFade - udt * highlightFadeSpeed);
        return false;
    }
    return true;
}

void HighlightView::Step(float udt) {
    // A hidden layer is not stepped. The End method resets the layer's state, so its next showing
    // starts from time zero.
    if (groups.shown && StepLayer(groups, udt)) {
        EndHighlightGroups();
    }
    if (stagePreview.shown && StepLayer(stagePreview, udt)) {
        EndStagePreview();
    }
    if (rendererHighlight.shown && StepLayer(rendererHighlight, udt)) {
        EndRendererHighlight();
    }
}

void HighlightView::ApplyGlobals() const {
    // The keyword is set on each call, active or not, so it also goes off in the frame in which
    // the effect ends.
    if (ShaderKeyword* keyword = ShaderIds::HighlightKeyword()) {
        keyword->Set(highlightActive);
    }
    if (highlightActive) {
        Shader::Globals().SetFloat(ShaderIds::highlightBlendId, highlightFade);
        // The exponent makes the ring speed up as it grows: with an exponent of 2, a ring of 2 is
        // sent as 4 and one of 10 as 100.
        Shader::Globals().SetFloat(ShaderIds::highlightRingId, std::pow(highlightRing, highlightRingExponent));
    }
}

void HighlightView::Update() {
    if (GameFlags::IsInGame() && Input::GetButtonDown(kHighlightButton)) {
        // The groups go first because they refuse to start while the renderers are shown. In this
        // order one press can bring up both.
        ShowHighlightGroups();
        ShowMissionTargetHighlight();
    }
    // Unscaled time keeps the overlay running while the game's time is slowed or stopped. Stepping
    // comes before ApplyGlobals, so the shader gets this frame's values.
    Step(Time::UnscaledDeltaTime());
    ApplyGlobals();
}

void HighlightView::LateUpdate() {
    // Only the two mesh layers are drawn from here. The third needs no call, as its renderers are
    // switched on and off with the layer itself.
    if (groups.shown && highlightGroupsLayer) {
        highlightGroupsLayer->Draw();
    }
    if (stagePreview.shown && stagePreviewLayer) {
        stagePreviewLayer->Draw();
    }
}

} // namespace sitework
