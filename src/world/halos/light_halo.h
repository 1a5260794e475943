/// A screen-space glow with lens-flare elements for one light in the world: the sun, a machine's or a car's lamp, a
/// street lamp. It draws nothing itself: it registers with the `LightHaloRenderer` of its atlas, which draws every
/// halo as one mesh. Owners drive it through its intensity, its tint, `CachePose` and `UpdateOcclusion`.
#pragma once

#include "engine_api/math/animation_curve.h"
#include "engine_api/math/color.h"
#include "engine_api/math/vector3.h"
#include "engine_api/physics/layer_mask.h"
#include "foundation/core/managed_behaviour.h"
#include "foundation/physics/physics_layer.h"
#include "world/halos/halo_occlusion_state.h"
#include "world/halos/light_halo_element.h"

#include <memory>
#include <vector>

namespace sitework {

class LightHaloAtlas;
class LightHaloRenderer;
class Transform;

class LightHalo final : public ManagedBehaviour {
public:
    /// Made with the halo, so that an enable before the start may already write it.
    HaloOcclusionState occlusion;
    bool tooFar = false;
    bool offScreen = false;
    std::shared_ptr<LightHaloAtlas> atlas;
    Ref<LightHaloRenderer> haloRenderer;
    bool visible = true;
    /// The pose is taken only at registration and by `CachePose`; otherwise every frame.
    bool staticPose = false;
    /// The renderer's occlusion pass passes it over while its owner tests it: a machine's lamps, tested by the
    /// machine in the player's hands every frame. Once the owner has not tested it for a frame, as a machine left
    /// standing with its lamps lit, the pass tests it again, so that it still hides behind what stands before it.
    bool ownerDrivesOcclusion = false;
    std::vector<LightHaloElement> elements;
    Ref<Transform> cachedTransform;
    Vector3 position;
    Vector3 forward;
    float sizeMultiplier = 0;
    /// Overall size; an element of size 1 is a quad of half-size `scale` / 100 in the halo camera's space.
    float scale = 100;
    bool useSizeMultiplier = false;
    float baseIntensity = 0;
    /// Multiplies every element colour; its alpha is the intensity.
    Color tint = Color::White();
    bool useMaxDistance = true;
    bool distanceScalesSize = true;
    bool distanceScalesBrightness = true;
    /// Metres.
    float maxDistance = 150;
    float maxDistanceSquared = 0;
    bool useDistanceCurve = false;
    AnimationCurve distanceCurve{{0, 0}, {1, 1}};
    bool useAngleLimit = false;
    /// Degrees.
    float maxAngle = 90;
    float angleThreshold = 0.5f;
    bool angleScalesSize = false;
    bool angleScalesBrightness = true;
    bool useAngleCurve = false;
    AnimationCurve angleCurve{{0, 0}, {1, 1}};
    LayerMask occlusionLayers = LayerMask::Of(0, PhysicsLayer::Building);
    bool raycastOcclusion = false;
    bool raycastBothWays = false;
    /// The machine whose view the camera takes hides it too, by its drawn parts: the sun behind a cab's roof or
    /// pillar, or a machine's own lamps behind its bonnet or its body. Each test runs a line through that machine's
    /// meshes, so the sun and the lamps of machines carry it, not the town's many lamps.
    bool hiddenByViewedMachine = false;
    /// Per second of unscaled time.
    float occlusionFadeSpeed = 16;
    /// Viewport units outside the screen over which the halo fades out.
    float offScreenMargin = 0.2f;
    bool edgeBoost = false;
    float edgeSizeBoost = 1.0f;
    float edgeBrightnessBoost = 0.1f;
    float edgeRange = 0.3f;
    float edgeBias = -0.1f;
    AnimationCurve edgeCurve{{0, 0}, {0.5f, 1}, {1, 0}};
    bool centreBoost = false;
    float centreSizeBoost = 1.0f;
    float centreBrightnessBoost = 0.2f;
    float centreRange = 0.3f;
    bool neverCull = false;
    bool registered = false;
    /// Switched off during play: still listed, drawn invisible.
    bool hiddenWhileDisabled = false;
    /// Switched on before a renderer existed; the start completes it.
    bool enablePending = false;

    float GetIntensity() const { return tint.a; }
    void SetIntensity(float intensity) { tint.a = intensity; }
    void CachePose();
    void UpdateOcclusion();
    /// Whether the renderer's occlusion pass tests it in this frame: it asks for the test, and no owner that drives
    /// it has tested it in this frame or the last.
    bool WantsOcclusionPass() const;
    void Register();
    void Reregister();
    void SetActiveState(bool on);
    /// Settles the halo: its derived settings, its renderer and its registration.
    void Initialize();

    static void DescribeFields(FieldTable<LightHalo>& fields);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool FindRenderer();

    /// The frame of the last `UpdateOcclusion`; below 0 before the first.
    int lastOcclusionFrame = -1;
};

} // namespace sitework
