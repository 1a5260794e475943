// Ties the body of its object to another body, or to the world.
#include "engine_api/physics/joint.h"

#include "engine/physics/joint_node.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/configurable_joint.h"
#include "engine_api/physics/fixed_joint.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

// Settings

void JointDrive::DescribeFields(FieldTable<JointDrive>& fields) {
    // Spring and damper act together as spring x seconds + damper, and a drive for which that is
    // zero leaves its motor off. With spring 1000, damper 10 and a step of 0.02 s that sum is 30,
    // so an error of 0.1 with no target speed asks for 100 / 30 = 3.33 per second.
    fields.Add("positionSpring", &JointDrive::positionSpring);
    fields.Add("positionDamper", &JointDrive::positionDamper);
    fields.Add("maximumForce", &JointDrive::maximumForce);
}

void SoftJointLimit::DescribeFields(FieldTable<SoftJointLimit>& fields) {
    // A distance for the linear limit, degrees for the angular ones.
    fields.Add("limit", &SoftJointLimit::limit);
    fields.Add("bounciness", &SoftJointLimit::bounciness);
}

void SoftJointLimitSpring::DescribeFields(FieldTable<SoftJointLimitSpring>& fields) {
    // At zero the stop keeps the solver's own stiffness and the damper is not read.
    fields.Add("spring", &SoftJointLimitSpring::spring);
    fields.Add("damper", &SoftJointLimitSpring::damper);
}

void JointSettings::DescribeFields(FieldTable<JointSettings>& fields) {
    fields.Add("xMotion", &JointSettings::xMotion);
    fields.Add("yMotion", &JointSettings::yMotion);
    fields.Add("zMotion", &JointSettings::zMotion);
    fields.Add("angularXMotion", &JointSettings::angularXMotion);
    fields.Add("angularYMotion", &JointSettings::angularYMotion);
    fields.Add("angularZMotion", &JointSettings::angularZMotion);
    fields.Add("linearLimit", &JointSettings::linearLimit);
    fields.Add("linearLimitSpring", &JointSettings::linearLimitSpring);
    // The two x limits may come in either order, since the smaller is taken as the low end. Limits
    // of -20 and 60 have their middle at 20, and the solver is given -40 to 40 around it.
    fields.Add("lowAngularXLimit", &JointSettings::lowAngularXLimit);
    fields.Add("highAngularXLimit", &JointSettings::highAngularXLimit);
    fields.Add("angularXLimitSpring", &JointSettings::angularXLimitSpring);
    fields.Add("angularYLimit", &JointSettings::angularYLimit);
    fields.Add("angularZLimit", &JointSettings::angularZLimit);
    fields.Add("angularYZLimitSpring", &JointSettings::angularYZLimitSpring);
    fields.Add("targetPosition", &JointSettings::targetPosition);
    fields.Add("targetVelocity", &JointSettings::targetVelocity);
    fields.Add("xDrive", &JointSettings::xDrive);
    fields.Add("yDrive", &JointSettings::yDrive);
    fields.Add("zDrive", &JointSettings::zDrive);
    fields.Add("targetRotation", &JointSettings::targetRotation);
    fields.Add("targetAngularVelocity", &JointSettings::targetAngularVelocity);
    // Slerp puts `slerpDrive` on all three angular axes; otherwise x has its own drive and y and z
    // share one.
    fields.Add("rotationDriveMode", &JointSettings::rotationDriveMode);
    fields.Add("angularXDrive", &JointSettings::angularXDrive);
    fields.Add("angularYZDrive", &JointSettings::angularYZDrive);
    fields.Add("slerpDrive", &JointSettings::slerpDrive);
}

// Joint

Joint::Joint() : node(std::make_unique<engine::JointNode>(*this)) {}

// Destroying the node needs its complete type, which is included here.
Joint::~Joint() = default;

void Joint::DescribeFields(FieldTable<Joint>& fields) {
    // `ownFrame` and `connectedFrame` are not listed, as `TakeZero` derives them from these fields
    // and the bodies' poses.
    fields.Add("enableCollision", &Joint::enableCollision);
    fields.Add("connectedBody", &Joint::connectedBody);
    fields.Add("anchor", &Joint::anchor);
    fields.Add("axis", &Joint::axis);
    fields.Add("secondaryAxis", &Joint::secondaryAxis);
    fields.Add("connectedAnchor", &Joint::connectedAnchor);
    fields.Add("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor);
}

void Joint::Awake() {
    TakeZero();
}

void Joint::OnEnable() {
    // Takes no new zero: a joint switched off and on again still measures its angles from the
    // earlier pose. The constraint itself is built in the node's `BeforeStep`.
    node->SetActive(true);
}

void Joint::OnDisable() {
    node->SetActive(false);
}

void Joint::SetConnectedBody(Ref<Rigidbody> value) {
    connectedBody = value;
    TakeZero();
}

void Joint::SetAnchor(const Vector3& value) {
    anchor = value;
    TakeZero();
}

void Joint::SetAxis(const Vector3& value) {
    axis = value;
    TakeZero();
}

void Joint::SetSecondaryAxis(const Vector3& value) {
    secondaryAxis = value;
    TakeZero();
}

void Joint::SetConnectedAnchor(const Vector3& value) {
    connectedAnchor = value;
    // Must come before `TakeZero`, which would otherwise overwrite the anchor just given.
    autoConfigureConnectedAnchor = false;
    TakeZero();
}

void Joint::SetAutoConfigureConnectedAnchor(bool value) {
    autoConfigureConnectedAnchor = value;
    TakeZero();
}

// Makes the present pose the zero of the joint's angles, from which angular limits and the target
// rotation count. The setters above all end here, so moving only the anchor of a turned joint
// resets its angles too.
void Joint::TakeZero() {
    // The joint's frame: x along the axis, y along the secondary axis made square to it, z across both.
    Vector3 x = axis.Normalized();
    if (x == Vector3::Zero()) {
        x = Vector3::Right();
    }
    Vector3 y = Vector3::ProjectOnPlane(secondaryAxis, x).Normalized();
    // A secondary axis that is zero or parallel to x leaves nothing after the projection, yet the
    // frame still needs a second direction.
    if (y == Vector3::Zero()) {
        y = Vector3::AnyPerpendicular(x).Normalized();
    }
    ownFrame = Quaternion::LookRotation(Vector3::Cross(x, y), y);

    const Transform& own = GetTransform();
    const Quaternion frameInWorld = own.Rotation() * ownFrame;
    const Vector3 anchorInWorld = own.TransformPoint(anchor);
    if (connectedBody) {
        const Transform& other = connectedBody->GetTransform();
        // The same world frame seen from the other body, so the two frames coincide now. With own
        // turned 30 degrees about y, the other 10 and `ownFrame` unturned, this is 20 degrees
        // about y.
        connectedFrame = Quaternion::Inverse(other.Rotation()) * frameInWorld;
        if (autoConfigureConnectedAnchor) {
            // Kept in the other object's unscaled units, because `Build` multiplies by its scale
            // again.
            connectedAnchor = other.InverseTransformPoint(anchorInWorld);
        }
    } else {
        // Without a connected body, frame and anchor are held in world space.
        connectedFrame = frameInWorld;
        if (autoConfigureConnectedAnchor) {
            connectedAnchor = anchorInWorld;
        }
    }
    node->MarkChanged();
}

// Kinds

void ConfigurableJoint::DescribeFields(FieldTable<ConfigurableJoint>& fields) {
    fields.Inherit<Joint>();
    fields.Inherit<JointSettings>();
}
SITEWORK_COMPONENT(ConfigurableJoint);

const JointSettings& FixedJoint::Settings() const {
    // Made once and shared by all fixed joints, so the returned reference stays valid between
    // steps. Locked axes get limits of equal ends and no motor, so the drives left at their
    // defaults play no part.
    static const JointSettings kFixed = [] {
        JointSettings settings;
        settings.xMotion = settings.yMotion = settings.zMotion = ConfigurableJointMotion::Locked;
        settings.angularXMotion = settings.angularYMotion = settings.angularZMotion = ConfigurableJointMotion::Locked;
        return settings;
    }();
    return kFixed;
}
SITEWORK_COMPONENT(FixedJoint);

} // namespace sitework
