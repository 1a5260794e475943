// Moves a track's texture, and optionally turns a sprocket, with the spin of the machine's fastest road wheel, so that
// the tracks seem to run over their wheels.
#include "machines/parts/track_texture_scroller.h"

#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "machines/core/machine.h"
#include "machines/core/machine_kind.h"
#include "vehicle/controllers/simple_tracked_machine.h"
#include "vehicle/core/vehicle_wheel_collider.h"

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {
// The id is built on the first call and shared by all scrollers afterwards.
const PropertyId& TrackProperty() {
    static const PropertyId property(TrackTextureScroller::kTrackTexture);
    return property;
}
} // namespace

void TrackTextureScroller::DescribeFields(FieldTable<TrackTextureScroller>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("spinPart", &TrackTextureScroller::spinPart);
    fields.Add("rotationScale", &TrackTextureScroller::rotationScale);
    fields.Add("scrollDirection", &TrackTextureScroller::scrollDirection);
    fields.Add("wheels", &TrackTextureScroller::wheels);
    fields.Add("useFloatProperty", &TrackTextureScroller::useFloatProperty);
}

void TrackTextureScroller::OnInitialize() {
    trackRenderer = GetComponent<Renderer>();
    // Stays null on other kinds of machine, where neither the speed limit nor rotationScale is
    // applied.
    if (GetMachine().machineKind == MachineKind::Tracked) {
        trackedDrive = GetMachine().GetComponentInChildren<SimpleTrackedMachine>(true);
    }
    if (trackRenderer) {
        if (const std::shared_ptr<Material> material = trackRenderer->SharedMaterial()) {
            // Scrolling goes on from the material's own offset, so the texture does not jump at
            // the first update.
            offset = material->TextureOffset(TrackProperty());
        }
    } else {
        Log::Warning(*this, "{}: the track scroller finds no track renderer", GetGameObject().Name());
    }
    // Decided once: a spinPart assigned after this is not turned.
    spins = static_cast<bool>(spinPart);
}

// Compares magnitudes but returns the signed value, so reverse still scrolls backwards: of 8 and
// -12 it gives -12. Empty entries are skipped, and a list without wheels gives 0.
float TrackTextureScroller::FastestSpin() const {
    float fastest = 0.0f;
    for (const Ref<VehicleWheelCollider>& wheel : wheels) {
        if (wheel && std::fabs(wheel->GetAngularVelocity()) > std::fabs(fastest)) {
            fastest = wheel->GetAngularVelocity();
        }
    }
    return fastest;
}

void TrackTextureScroller::OnMachineUpdate() {
    // At a speed of exactly 0 the tracks stand still, even if a wheel still reports some spin.
    const float s = GetMachine().GetSpeedKmh() == 0.0f ? 0.0f : FastestSpin();
    const float limit = trackedDrive ? trackedDrive->GetSpeedLimit() : 0.0f;
    // The clamp needs a limit that is not negative, or its bounds would be reversed.
    const float d = trackedDrive ? std::clamp(s, -limit, limit) : s;
    const float frame = Time::DeltaTime();
    // The step is wrapped to less than one full turn and keeps its sign: a spin of 30 over a frame
    // of 0.02 s adds 0.6 times scrollDirection. This comes before the renderer test, so GetOffset
    // moves on without a renderer too.
    offset += scrollDirection * std::fmod(d * frame, Mathf::kTwoPi);
    if (!trackRenderer) {
        return;
    }
    const std::shared_ptr<Material>& material = trackRenderer->GetMaterial();
    if (useFloatProperty) {
        material->SetFloat(TrackProperty(), offset.x);
    } else {
        material->SetTextureOffset(TrackProperty(), offset);
    }
    if (s == 0.0f || !spins) {
        return;
    }
    float angle = s;
    if (trackedDrive) {
        const float turn = scrollDirection.x * frame * rotationScale;
        // Each branch makes a positive share of the limit and then sets the sign, so the sprocket
        // turns against the sign of the spin. With a limit of 40, a frame of 0.02 s, a scale of
        // 150 and a direction x of 1, a spin of 20 gives 0.5 * 3, hence -1.5 degrees, and -20
        // gives 1.5.
        angle = s > 0.0f ? -(Mathf::InverseLerp(0.0f, limit, s) * turn) : Mathf::InverseLerp(0.0f, -limit, s) * turn;
    }
    spinPart->Rotate({angle, 0.0f, 0.0f});
}

SITEWORK_MACHINE_PART(TrackTextureScroller);

} // namespace sitework
