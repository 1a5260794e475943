// The renderer's frame: which halos are seen, how each fades, where its elements sit along the axis through the
// screen centre, the timed culling, and the vertex and colour arrays of the halo mesh.
#include "engine_api/math/mathf.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "world/halos/halo_geometry.h"
#include "world/halos/light_halo.h"
#include "world/halos/light_halo_renderer.h"

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {
/// The culling pass runs while the clock lies between these, in seconds; past the second the clock starts again.
constexpr float kCullPassStart = 1.0f;
constexpr float kCullClockReset = 2.0f;
/// The colour of every quad in the preview.
constexpr Color32 kPreviewColour{20, 20, 20, 100};

/// The fading and boosting factors of one halo in this frame.
struct HaloFactors {
    // Distance, angle and border multiply, so 1 leaves the halo unchanged; centre and edge are
    // added as boosts, so 0 does. A rule that is switched off keeps its neutral value.
    float distance = 1;
    float angle = 1;
    float border = 1;
    float centre = 0;
    float edge = 0;
};

// Adds the boosts first and fades the sum afterwards, so a boost cannot outlast a fade. `ratio` is
// the present intensity over the base one, which makes a dimmed lamp's boost shrink with it. With
// a tint alpha of 0.5, a colour alpha of 0.4, an edge factor of 1, a boost of 0.1 and a ratio of
// 0.5, the sum is 0.2 + 0.05 = 0.25; a distance factor of 0.5 halves it to 0.125.
float Alpha(const LightHalo& halo, const LightHaloElement& element, const Color& color, const HaloFactors& factors,
            float ratio) {
    float a = halo.tint.a * color.a;
    if (halo.edgeBoost) {
        a += factors.edge * (element.overrideEdgeBrightness ? element.edgeBrightnessBoost : halo.edgeBrightnessBoost) *
             ratio;
    }
    if (halo.centreBoost) {
        a += factors.centre *
             (element.overrideCentreBrightness ? element.centreBrightnessBoost : halo.centreBrightnessBoost) * ratio;
    }
    if (halo.angleScalesBrightness) {
        a *= factors.angle;
    }
    if (halo.distanceScalesBrightness) {
        a *= factors.distance;
    }
    // These two apply whatever the halo's switches say.
    return factors.border * halo.occlusion.fade * a;
}

Color ElementColour(const LightHalo& halo, const LightHaloElement& element, const Color& color,
                    const HaloFactors& factors, float ratio) {
    return {halo.tint.r * color.r, halo.tint.g * color.g, halo.tint.b * color.b,
            Alpha(halo, element, color, factors, ratio)};
}

float ElementScale(const LightHalo& halo, const LightHaloElement& element, const HaloFactors& factors) {
    float s = 1;
    if (halo.edgeBoost) {
        s += factors.edge * (element.overrideEdgeSize ? element.edgeSizeBoost : halo.edgeSizeBoost);
    }
    if (halo.centreBoost) {
        s += factors.centre * (element.overrideCentreSize ? element.centreSizeBoost : halo.centreSizeBoost);
    }
    // Negative boosts may take the sum below 0, which would otherwise give a negative size.
    s = std::max(s, 0.0f);
    if (halo.angleScalesSize) {
        s *= factors.angle;
    }
    if (halo.distanceScalesSize) {
        s *= factors.distance;
    }
    s *= halo.occlusion.fade;
    // A disabled element is shrunk rather than skipped, so its quads keep their places in the
    // mesh.
    return element.enabled ? s : 0.0f;
}

/// The halo's fades with its distance ahead of the camera and with the angle it is seen at; false when it is out of
/// reach or turned away, and so hidden.
bool FadeWithView(LightHalo& h, Vector3 fromCamera, Vector3 camForward, HaloFactors& factors) {
    if (h.useMaxDistance) {
        // The cut-off uses the straight distance, but the fade below uses the depth along the
        // view. With a limit of 150, a halo 120 m away and 60 degrees off the view axis has a
        // depth of 60 and a factor of 0.6.
        if (fromCamera.SqrMagnitude() > h.maxDistanceSquared) {
            h.tooFar = true;
            h.visible = false;
            return false;
        }
        h.tooFar = false;
        factors.distance = 1.0f - Vector3::Dot(fromCamera, camForward) / h.maxDistance;
        if (h.useDistanceCurve) {
            factors.distance = h.distanceCurve.Evaluate(factors.distance);
        }
    }
    if (h.useAngleLimit) {
        // 1 when the halo faces straight against the view direction, 0 when it is side-on. With a
        // threshold of 0.5, a value of 0.75 gives an angle factor of 0.5.
        const float c = -Vector3::Dot(camForward, h.forward);
        if (c < h.angleThreshold) {
            h.visible = false;
            return false;
        }
        factors.angle = Mathf::InverseLerp(h.angleThreshold, 1.0f, c);
        if (h.useAngleCurve) {
            factors.angle = h.angleCurve.Evaluate(factors.angle);
        }
    }
    return true;
}
} // namespace

void LightHaloRenderer::UpdateGeometry() {
    // Nothing is moved or written, and the culling clock stands still, for as long as the flag
    // stays set.
    if (dirty) {
        return;
    }
    if (gameCameraTransform) {
        cameraPosition = gameCameraTransform->Position();
    }
    const float dt = Time::UnscaledDeltaTime();
    cullClock += dt;
    const float time = Time::Now();
    for (const Ref<LightHalo>& halo : halos) {
        if (halo) {
            UpdateHalo(*halo, dt, time);
        }
    }
    // Runs after the halos, because it reads the visibility they have just been given. If it sets
    // `dirty`, this frame's quads are still written and the next call stops at the top.
    if (timedCulling && cullClock > kCullPassStart) {
        UpdateCulling();
    }
    if (cullClock > kCullClockReset) {
        cullClock = 0;
    }
    WriteQuads();
}

void LightHaloRenderer::UpdateHalo(LightHalo& h, float dt, float time) {
    // Starts afresh each frame; the tests below can only take visibility away.
    h.visible = !h.hiddenWhileDisabled;
    if (h.hiddenWhileDisabled || !gameCamera || !haloCamera) {
        return;
    }
    // Has to come before the distance and angle tests, which read the pose.
    if (!h.staticPose) {
        h.CachePose();
    }
    const Vector3 camForward = gameCameraTransform ? gameCameraTransform->Forward() : Vector3::Forward();
    HaloFactors factors;
    if (!FadeWithView(h, h.position - cameraPosition, camForward, factors)) {
        return;
    }
    const Vector3 v = gameCamera->WorldToViewportPoint(h.position);
    const bool onScreen = HaloGeometry::IsOnScreen(v, h.offScreenMargin);
    h.offScreen = !onScreen;
    h.visible = h.visible && onScreen;
    // Leaving here also skips the occlusion fade, so a halo that comes back resumes from the fade
    // it had.
    if (!h.visible) {
        return;
    }
    factors.border = HaloGeometry::BorderFade(v, h.offScreenMargin);
    factors.centre = HaloGeometry::CentreFactor(v, h.centreRange);
    factors.edge = h.edgeCurve.Evaluate(HaloGeometry::EdgeBandPosition(v, h.edgeRange, h.edgeBias));
    // Covers a share of the remaining way each frame: at speed 16 and a step of 1/64 s a hidden
    // halo goes 1, 0.75, 0.5625.
    h.occlusion.fade = Mathf::Lerp(h.occlusion.fade, h.occlusion.occluded ? 0.0f : 1.0f, dt * h.occlusionFadeSpeed);
    Vector3 p = haloCamera->ViewportToWorldPoint(v);
    if (!depthPerElement && !keepDepth) {
        p.z = 0;
    }
    const float ratio = h.tint.a / h.baseIntensity;
    for (LightHaloElement& e : h.elements) {
        if (e.kind == HaloElementKind::SingleQuad) {
            e.currentColor = ElementColour(h, e, e.color, factors, ratio);
        } else if (e.kind == HaloElementKind::QuadPerSubElement) {
            for (LightHaloSubElement& sub : e.subElements) {
                sub.currentColor = ElementColour(h, e, sub.color, factors, ratio);
            }
        }
        e.currentScale = ElementScale(h, e, factors);
        PlaceElement(e, p, time);
    }
}

void LightHaloRenderer::PlaceElement(LightHaloElement& e, Vector3 p, float time) const {
    const auto place = [&](float axisPosition) {
        // The minus sign puts -1 on the light and 1 opposite it: for p = (3, 2), axis position 0.5
        // gives (-1.5, -1). An `anchorPull.x` of 0.5 then moves x halfway back to the light, to
        // 0.75.
        const Vector3 q = p * -axisPosition;
        // An element on the light keeps its depth; with a `depthFactor` of 0.5, one at the centre
        // has half of it and one at 1 has none.
        const float z = depthPerElement ? p.z * ((-1.0f - axisPosition) * depthFactor + 1.0f) : p.z;
        return Vector3{Mathf::Lerp(q.x, p.x, e.anchorPull.x), Mathf::Lerp(q.y, p.y, e.anchorPull.y), z} + e.offset;
    };
    if (e.kind == HaloElementKind::SingleQuad) {
        e.currentPosition = place(e.axisPosition);
    } else if (e.kind == HaloElementKind::QuadPerSubElement) {
        for (LightHaloSubElement& sub : e.subElements) {
            sub.currentPosition = e.subElementsUseOwnPositions ? place(sub.axisPosition) : p * -e.axisPosition;
        }
    }
    // The light's direction from the screen centre: p = (1, 1) turns the element by 45 degrees.
    const float screenAngle = e.rotateWithScreenAngle ? Mathf::kRad2Deg * std::atan2(p.y, p.x) : 0.0f;
    e.currentRotation = e.rotation + screenAngle + e.rotationByPosition * (p.x + p.y) + time * e.rotationSpeed;
}

void LightHaloRenderer::UpdateCulling() {
    int culled = 0;
    for (const Ref<LightHalo>& halo : halos) {
        if (!halo) {
            continue;
        }
        HaloOcclusionState& o = halo->occlusion;
        if (!halo->neverCull) {
            HaloCullState s = o.cullState;
            // A culled halo that can be seen again only asks for a revival here; the request waits
            // until `reviveTimer` passes its interval, so several returns can share one rebuild.
            if (halo->visible && !o.occluded) {
                if (s == HaloCullState::Culled) {
                    reviveRequested = true;
                }
                s = HaloCullState::Active;
            } else if (s == HaloCullState::Active || s == HaloCullState::CountingDown) {
                // The timer is loaded only on leaving `Active`, so later passes count it down;
                // being seen in between resets the state, and the next countdown starts in full.
                if (s == HaloCullState::Active) {
                    o.cullTimer = static_cast<float>(cullDelay);
                }
                o.cullTimer -= cullClock;
                s = o.cullTimer >= 0 ? HaloCullState::CountingDown : HaloCullState::CullPending;
            }
            if (s == HaloCullState::CullPending) {
                ++culled;
            }
            o.cullState = s;
        }
        reviveTimer += cullClock;
        if (reviveTimer > reviveInterval) {
            reviveTimer = 0;
            if (reviveRequested) {
                dirty = true;
                reviveRequested = false;
            }
        }
        // Once `dirty` is set, the remaining halos neither log nor ask again.
        if (!dirty && culled >= cullRebuildCount) {
            if (logCulling) {
                Log::Info("light halos: {} unseen halos culled, rebuilding the halo mesh", culled);
            }
            dirty = true;
        }
    }
}

void LightHaloRenderer::WriteQuads() {
    std::size_t quad = 0;
    const auto writeQuad = [&](const LightHalo& h, const Vector3& centre, float sx, float sy, const Color& colour,
                               float degrees) {
        const std::size_t first = quad * 4;
        // Advanced before any early return, so that a hidden halo still uses up its places and the
        // quads after it stay aligned.
        ++quad;
        // The same check covers `colors`, so both arrays must be kept at one length.
        if (first + 4 > vertices.size()) {
            return;
        }
        if (!h.visible) {
            // Four corners on one point cover no area, so nothing is drawn.
            std::fill_n(vertices.begin() + static_cast<std::ptrdiff_t>(first), 4, Vector3::Zero());
            return;
        }
        if (sx < 0 || sy < 0) {
            sx = 0;
            sy = 0;
        }
        Color32 bytes = HaloGeometry::ToBytes(colour);
        // Dim quads collapse to no size but keep their place. This is judged before the preview
        // colour replaces the real one.
        if (cullDimQuads && (bytes.a < dimThreshold || bytes.r + bytes.g + bytes.b < dimThreshold)) {
            sx = 0;
            sy = 0;
        }
        if (previewColours) {
            bytes = kPreviewColour;
        }
        const std::array<Vector3, 4> corners = HaloGeometry::QuadCorners(centre, sx, sy, degrees);
        for (std::size_t corner = 0; corner < 4; ++corner) {
            vertices[first + corner] = corners[corner];
            colors[first + corner] = bytes;
        }
    };
    for (const ElementSlot& slot : elements) {
        if (!slot.halo) {
            continue;
        }
        const LightHalo& h = *slot.halo;
        // The index is used as it stands, so the slots must be rebuilt whenever a halo loses
        // elements.
        const LightHaloElement& e = h.elements[slot.index];
        const float multiplier = h.useSizeMultiplier ? h.sizeMultiplier : 1.0f;
        // The 0.01 makes a `scale` of 100 neutral: size factor 2, scale 50 and current scale 0.5
        // give 0.5.
        const float base = e.sizeFactor * 0.01f * h.scale * e.currentScale * multiplier;
        if (e.kind == HaloElementKind::SingleQuad) {
            writeQuad(h, e.currentPosition, e.size.x * base, e.size.y * base, e.currentColor, e.currentRotation);
        } else if (e.kind == HaloElementKind::QuadPerSubElement) {
            for (const LightHaloSubElement& sub : e.subElements) {
                writeQuad(h, sub.currentPosition, e.size.x * base * sub.scale, e.size.y * base * sub.scale,
                          sub.currentColor, e.currentRotation + sub.rotation);
            }
        }
    }
}

} // namespace sitework
