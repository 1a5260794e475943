// A screen-space glow with lens-flare elements for one light in the world: the sun, a machine's or a car's lamp, a
// street lamp.
#include "world/halos/light_halo.h"

#include "engine_api/math/mathf.h"
#include "engine_api/math/ray.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/physics.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "world/halos/halo_geometry.h"
#include "world/halos/light_halo_atlas.h"
#include "world/halos/light_halo_renderer.h"

namespace sitework {

namespace {
/// The intensity that a halo set up dark counts as, so that the brightness ratio stays finite.
constexpr float kDarkBaseIntensity = 0.004f;
} // namespace

void LightHalo::Start() {
    ManagedBehaviour::Start();
    Initialize();
}

void LightHalo::Initialize() {
    // Squared so that a distance can be compared without a square root: 50 metres becomes 2500.
    // This, the base intensity and the angle threshold are worked out from the fields as they
    // stand at this call.
    maxDistanceSquared = maxDistance * maxDistance;
    baseIntensity = tint.a == 0 ? kDarkBaseIntensity : tint.a;
    if (neverCull) {
        occlusion.cullState = HaloCullState::NeverCulled;
    }
    if (!atlas) {
        Log::Error(*this, "light halo '{}' has no atlas", Name());
    }
    cachedTransform = &GetTransform();
    angleThreshold = HaloGeometry::AngleThreshold(maxAngle);
    // With no renderer to be found, `registered` and `enablePending` stay as they are, so a later
    // call can finish the work. A halo without an atlas goes on, and Register turns it away.
    if (atlas && !haloRenderer && !FindRenderer()) {
        return;
    }
    if (!registered) {
        Register();
    }
    // Set here as well as in Register, which returns before its own loop when the atlas is
    // missing.
    for (LightHaloElement& element : elements) {
        element.owner = this;
    }
    // Makes up for an OnEnable that came before there was a renderer.
    if (enablePending) {
        enablePending = false;
        SetActiveState(true);
    }
}

// Tries the shared instance first and searches the scene only when none is set. The old reference
// is overwritten either way, so it is null after a failed search.
bool LightHalo::FindRenderer() {
    haloRenderer = LightHaloRenderer::Instance();
    if (!haloRenderer) {
        haloRenderer = FindObjectOfType<LightHaloRenderer>();
    }
    return static_cast<bool>(haloRenderer);
}

void LightHalo::CachePose() {
    // Falls back to the object's own transform, since a pose may be wanted before Initialize or
    // Register has cached it.
    const Transform& transform = cachedTransform ? *cachedTransform : GetTransform();
    position = transform.Position();
    forward = transform.Forward();
}

// Does not look at `registered` itself; Initialize tests it first, while SetActiveState and
// Reregister call regardless.
void LightHalo::Register() {
    if (!cachedTransform) {
        cachedTransform = &GetTransform();
    }
    // A static halo's pose is taken here, and UpdateOcclusion does not refresh it: one that is
    // moved needs registering again.
    if (staticPose) {
        CachePose();
    }
    if (!atlas) {
        Log::Error(*this, "light halo '{}' has no atlas and is not drawn", Name());
        return;
    }
    if (!FindRenderer()) {
        return;
    }
    for (LightHaloElement& element : elements) {
        element.owner = this;
    }
    if (haloRenderer->atlas == atlas) {
        haloRenderer->AddHalo(*this);
    } else {
        Log::Error(*this, "light halo '{}' is cut from another atlas than its renderer's and is not drawn", Name());
    }
    // Also set for a halo refused over its atlas, so Initialize does not try again and repeat the
    // error.
    registered = true;
}

void LightHalo::Reregister() {
    // Cleared first, so the flag stays false if Register returns early for want of an atlas or a
    // renderer.
    registered = false;
    Register();
}

void LightHalo::OnEnable() {
    if (!LightHaloRenderer::Instance()) {
        // Initialize switches the halo on later, once it has found a renderer.
        enablePending = true;
        return;
    }
    SetActiveState(true);
}

void LightHalo::OnDisable() {
    SetActiveState(false);
}

void LightHalo::SetActiveState(bool on) {
    if (!on) {
        // While playing a switched-off halo stays listed and is hidden at once, without a rebuild.
        hiddenWhileDisabled = true;
        occlusion.occluded = true;
        occlusion.fade = 0;
        return;
    }
    // A halo hidden by switching off is still in the renderer's list, so only the flag is cleared;
    // any other goes through Register.
    if (hiddenWhileDisabled) {
        hiddenWhileDisabled = false;
    } else {
        if (!atlas) {
            Log::Error(*this, "light halo '{}' has no atlas", Name());
        } else if (haloRenderer) {
            haloRenderer->dirty = true;
        } else {
            registered = false;
        }
        Register();
    }
    // Without ray tests UpdateOcclusion returns at once and would not undo the `occluded` set by
    // switching off. With them, the next test decides.
    if (!raycastOcclusion) {
        occlusion.occluded = false;
    }
    if (haloRenderer) {
        // Read before the state is overwritten below: a culled halo was left out of the renderer's
        // build and needs a new one to return.
        if (occlusion.cullState == HaloCullState::Culled) {
            haloRenderer->dirty = true;
        }
        occlusion.cullState = HaloCullState::Active;
        // Gives the halo the full delay again before it can be culled for being unseen.
        occlusion.cullTimer = static_cast<float>(haloRenderer->cullDelay);
    }
}

void LightHalo::OnDestroy() {
    if (haloRenderer) {
        // Taken off the list so that the renderer is not left holding a destroyed halo.
        haloRenderer->RemoveHalo(*this);
        haloRenderer->dirty = true;
    } else {
        registered = false;
    }
}

bool LightHalo::WantsOcclusionPass() const {
    if (!raycastOcclusion || tooFar || hiddenWhileDisabled) {
        return false;
    }
    // When the owner runs the tests, the pass steps in only if they lapse: after a test in frame
    // 100, frame 101 is left to the owner and frame 102 is not. A negative frame means no test has
    // been made yet.
    return !ownerDrivesOcclusion || lastOcclusionFrame < 0 || Time::FrameCount() - lastOcclusionFrame > 1;
}

void LightHalo::UpdateOcclusion() {
    if (!raycastOcclusion) {
        return;
    }
    // Stamped before the renderer is looked up, so a call that finds none still counts as this
    // frame's test.
    lastOcclusionFrame = Time::FrameCount();
    const Ref<LightHaloRenderer> renderer = LightHaloRenderer::Instance();
    if (!renderer) {
        return;
    }
    if (!staticPose) {
        CachePose();
    }
    const Vector3 toCamera = renderer->cameraPosition - position;
    const float length = toCamera.Magnitude();
    // Assumed hidden until the rays prove otherwise, so the early return on a hit leaves the right
    // answer.
    occlusion.occluded = true;
    const QueryFilter filter = QueryFilter::Solid(occlusionLayers);
    // The length ends the ray at the camera, so that nothing behind the camera counts as a
    // blocker.
    if (Physics::RaycastAny(Ray(position, toCamera), length, filter)) {
        return;
    }
    if (raycastBothWays) {
        // The same stretch cast from the camera back, for blockers that a ray meets from one side
        // only.
        occlusion.occluded = Physics::RaycastAny(Ray(renderer->cameraPosition, -toCamera), length, filter);
    } else {
        occlusion.occluded = false;
    }
    // Asked only once the rays have found the way clear, since it can only add a reason to hide.
    if (!occlusion.occluded && hiddenByViewedMachine) {
        occlusion.occluded = renderer->viewedMachine.Hides(renderer->cameraPosition, position);
    }
}

// Names the fields that are set from outside, after those of the base class. The values derived
// from them, such as the squared distance and the angle threshold, are left out because Initialize
// computes them.
void LightHalo::DescribeFields(FieldTable<LightHalo>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("atlas", &LightHalo::atlas);
    fields.Add("staticPose", &LightHalo::staticPose);
    fields.Add("ownerDrivesOcclusion", &LightHalo::ownerDrivesOcclusion);
    fields.Add("elements", &LightHalo::elements);
    fields.Add("sizeMultiplier", &LightHalo::sizeMultiplier);
    fields.Add("scale", &LightHalo::scale);
    fields.Add("useSizeMultiplier", &LightHalo::useSizeMultiplier);
    fields.Add("tint", &LightHalo::tint);
    fields.Add("useMaxDistance", &LightHalo::useMaxDistance);
    fields.Add("distanceScalesSize", &LightHalo::distanceScalesSize);
    fields.Add("distanceScalesBrightness", &LightHalo::distanceScalesBrightness);
    fields.Add("maxDistance", &LightHalo::maxDistance);
    fields.Add("useDistanceCurve", &LightHalo::useDistanceCurve);
    fields.Add("distanceCurve", &LightHalo::distanceCurve);
    fields.Add("useAngleLimit", &LightHalo::useAngleLimit);
    fields.Add("maxAngle", &LightHalo::maxAngle);
    fields.Add("angleScalesSize", &LightHalo::angleScalesSize);
    fields.Add("angleScalesBrightness", &LightHalo::angleScalesBrightness);
    fields.Add("useAngleCurve", &LightHalo::useAngleCurve);
    fields.Add("angleCurve", &LightHalo::angleCurve);
    fields.Add("occlusionLayers", &LightHalo::occlusionLayers);
    fields.Add("raycastOcclusion", &LightHalo::raycastOcclusion);
    fields.Add("raycastBothWays", &LightHalo::raycastBothWays);
    fields.Add("hiddenByViewedMachine", &LightHalo::hiddenByViewedMachine);
    fields.Add("occlusionFadeSpeed", &LightHalo::occlusionFadeSpeed);
    fields.Add("offScreenMargin", &LightHalo::offScreenMargin);
    fields.Add("edgeBoost", &LightHalo::edgeBoost);
    fields.Add("edgeSizeBoost", &LightHalo::edgeSizeBoost);
    fields.Add("edgeBrightnessBoost", &LightHalo::edgeBrightnessBoost);
    fields.Add("edgeRange", &LightHalo::edgeRange);
    fields.Add("edgeBias", &LightHalo::edgeBias);
    fields.Add("edgeCurve", &LightHalo::edgeCurve);
    fields.Add("centreBoost", &LightHalo::centreBoost);
    fields.Add("centreSizeBoost", &LightHalo::centreSizeBoost);
    fields.Add("centreBrightnessBoost", &LightHalo::centreBrightnessBoost);
    fields.Add("centreRange", &LightHalo::centreRange);
    fields.Add("neverCull", &LightHalo::neverCull);
}

SITEWORK_COMPONENT(LightHalo);

} // namespace sitework
