/// Watches spheres, and tells when one comes into a camera's view, leaves it, or moves to another distance band.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

#include <functional>
#include <span>
#include <vector>

namespace sitework {

class Camera;
class Transform;

struct BoundingSphere {
    Vector3 position;
    float radius = 0;
};

struct CullingGroupEvent {
    int index = 0;
    bool isVisible = false;
    bool wasVisible = false;
    int currentDistance = 0; ///< The band: how many of the distances the sphere's nearest point lies beyond.
    int previousDistance = 0;

    bool HasBecomeVisible() const { return isVisible && !wasVisible; }
    bool HasBecomeInvisible() const { return wasVisible && !isVisible; }
};

/// Looks once in each frame, just before the cameras draw, headless too. Every sphere reports its first state.
class CullingGroup : public Trackable {
public:
    using Listener = std::function<void(const CullingGroupEvent&)>;

    CullingGroup();
    ~CullingGroup();
    CullingGroup(const CullingGroup&) = delete;
    CullingGroup& operator=(const CullingGroup&) = delete;

    /// Nothing is reported while the camera is unset or switched off.
    void SetTargetCamera(Ref<Camera> value) { camera = value; }
    void SetListener(Listener value) { listener = std::move(value); }

    /// Copies the spheres. Those whose index was in use keep their state.
    void SetBoundingSpheres(std::span<const BoundingSphere> values);
    void SetBoundingSphere(int index, const BoundingSphere& sphere) { spheres.at(index).sphere = sphere; }
    /// The outer edges of the bands, rising. A sphere beyond the last is in one more band, and may still be visible.
    void SetBoundingDistances(std::span<const float> values) { distances.assign(values.begin(), values.end()); }
    /// Where distances are measured from; the camera's position while it is unset.
    void SetDistanceReferencePoint(Ref<Transform> point) { referencePoint = point; }

    bool IsVisible(int index) const { return spheres.at(index).visible; }
    int GetDistance(int index) const { return spheres.at(index).band; }

    /// Looks now and reports what changed.
    void Evaluate();

private:
    struct Watched {
        BoundingSphere sphere;
        bool visible = false;
        int band = 0;
        bool reported = false;
    };

    int BandOf(const BoundingSphere& sphere, const Vector3& from) const;

    Ref<Camera> camera;
    Ref<Transform> referencePoint;
    Listener listener;
    std::vector<Watched> spheres;
    std::vector<float> distances;
};

} // namespace sitework
