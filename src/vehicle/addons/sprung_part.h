/// Hangs a child part of a vehicle from the vehicle's body on a spring joint of its own light body, so that it
/// pitches or surges, rolls or sways, and heaves as the vehicle pulls away, brakes and turns. Switched off, the part
/// goes back to its rest pose as a plain child.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"
#include "engine_api/resources/enum_names.h"
#include "vehicle/addons/hitch_joint.h"

#include <cstdint>

namespace sitework {

class ConfigurableJoint;
class Rigidbody;

enum class SprungAxisMode : std::int32_t {
    Locked = 0,
    /// Turns about the axis: pitch along the part, roll across it.
    Rotation = 1,
    /// Slides along it: surge along the part, sway across it.
    Translation = 2,
};
SITEWORK_ENUM_NAMES(SprungAxisMode, Locked, Rotation, Translation);

struct SprungAxisSettings {
    SprungAxisMode mode = SprungAxisMode::Locked;
    float spring = 50;
    float damper = 10;

    static void DescribeFields(FieldTable<SprungAxisSettings>& fields);
};

/// Up and down: locked at 0, any other mode slides.
struct SprungVerticalSettings {
    std::int32_t mode = 0;
    float spring = 200;
    float damper = 10;

    static void DescribeFields(FieldTable<SprungVerticalSettings>& fields);
};

class SprungPart final : public Behaviour {
public:
    static void DescribeFields(FieldTable<SprungPart>& fields);

    JointUpdateMode updateMode = JointUpdateMode::Once;
    /// About the part's x axis, or along its z axis.
    SprungAxisSettings longitudinal;
    /// About the part's z axis, or along its x axis.
    SprungAxisSettings lateral;
    /// Along its y axis.
    SprungVerticalSettings vertical;
    float mass = 0.5f;
    /// The joint's pivot lies this far below the part's origin.
    float pivotDepth = 0.5f;
    bool useGravity = true;

    Ref<Rigidbody> GetBody() const { return body; }
    Ref<ConfigurableJoint> GetJoint() const { return joint; }
    Ref<Rigidbody> GetParentBody() const { return parentBody; }
    /// Writes the axes' settings into the joint and the body.
    void Configure();

protected:
    void OnEnable() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    Ref<Rigidbody> body;
    Ref<Rigidbody> parentBody;
    /// Where the part stands in the parent body's space when it is switched on.
    Vector3 positionInParent;
    Vector3 restLocalPosition;
    Quaternion restLocalRotation;
    Ref<ConfigurableJoint> joint;
};

} // namespace sitework
