/// Ties the body of its object to another body, or to the world.
#pragma once

#include "engine_api/objects/component.h"
#include "engine_api/physics/joint_settings.h"

#include <memory>

namespace sitework {

class Rigidbody;

namespace engine {
class JointNode;
}

/// The joint's zero is how the two bodies stand when it wakes, or when one of its setters is called; moving a
/// transform does not change it. A joint whose connected body is destroyed lets go, with a warning.
class Joint : public Component {
public:
    ~Joint() override;

    /// Whether the two bodies collide with each other.
    bool enableCollision = false;

    Ref<Rigidbody> ConnectedBody() const { return connectedBody; }
    void SetConnectedBody(Ref<Rigidbody> value);

    // The joint's origin, x axis and y axis in the space of its object.
    Vector3 Anchor() const { return anchor; }
    void SetAnchor(const Vector3& value);
    Vector3 Axis() const { return axis; }
    void SetAxis(const Vector3& value);
    Vector3 SecondaryAxis() const { return secondaryAxis; }
    void SetSecondaryAxis(const Vector3& value);

    /// In the space of the connected body. While it is configured automatically it is where the anchor is at zero.
    Vector3 ConnectedAnchor() const { return connectedAnchor; }
    void SetConnectedAnchor(const Vector3& value);
    void SetAutoConfigureConnectedAnchor(bool value);

    static void DescribeFields(FieldTable<Joint>& fields);

protected:
    Joint();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class engine::JointNode;

    virtual const JointSettings& Settings() const = 0;
    void TakeZero();

    Ref<Rigidbody> connectedBody;
    Vector3 anchor;
    Vector3 axis = Vector3::Right();
    Vector3 secondaryAxis = Vector3::Up();
    Vector3 connectedAnchor;
    bool autoConfigureConnectedAnchor = true;

    // The joint's axes at zero, in the space of each body.
    Quaternion ownFrame;
    Quaternion connectedFrame;
    std::unique_ptr<engine::JointNode> node;
};

} // namespace sitework
