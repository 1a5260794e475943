/// Thin 3-D arrows at each wheel's ground contact, drawn in the game itself for tuning: the suspension's push along
/// the ground's normal, and the tyre's force, as one arrow or as its lateral and longitudinal parts. An arrow's length
/// follows its force, straight or on a logarithmic scale; a negative force turns it round. Only in a build with the
/// developer menu: in any other it switches itself off.
#pragma once

#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"

#include <memory>
#include <string_view>
#include <vector>

namespace sitework {

class Mesh;
class Transform;
class VehicleController;

class WheelForceGizmos final : public Behaviour {
public:
    /// The four arrows of one wheel.
    struct WheelArrows {
        Ref<Transform> lateral;
        Ref<Transform> combined;
        Ref<Transform> longitudinal;
        Ref<Transform> suspension;
    };

    /// Palette colours of the arrows: lateral, combined, longitudinal and suspension.
    static constexpr int kLateralColour = 0;
    static constexpr int kCombinedColour = 2;
    static constexpr int kLongitudinalColour = 5;
    static constexpr int kSuspensionColour = 8;
    static constexpr float kRingRadius = 0.04f;
    static constexpr std::string_view kArrowShader = "unlit";

    /// The nearest one up the hierarchy when unset.
    Ref<VehicleController> vehicle;
    float scale = 1.0f;
    bool showSuspensionForce = true;
    bool showTireForces = true;
    bool combineTireForces = true;
    bool logScale = false;

    static void DescribeFields(FieldTable<WheelForceGizmos>& fields);

    /// Ten vertices along local +Z, one unit long: a ring of eight at the far end, the tip at the origin and the
    /// cap's centre; eight triangles of cone and eight of cap.
    static std::shared_ptr<Mesh> MakeArrowMesh();
    /// The arrow's length for a force: `SignedLog` x scale x 0.25, or newtons x 0.001 x scale.
    float Length(float force) const;
    const std::vector<WheelArrows>& GetArrows() const { return arrows; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Ref<Transform> MakeArrow(std::string name, int colour);
    void Show(const Ref<Transform>& arrow, float force, const Vector3& point, const Vector3& direction,
              const Vector3& up) const;

    std::vector<WheelArrows> arrows;
    std::shared_ptr<Mesh> arrowMesh;
};

} // namespace sitework
