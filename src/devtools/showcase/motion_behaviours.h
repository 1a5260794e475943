/// Small motions for the objects and cameras of a viewer or showcase scene: pulled toward a target, turned as a
/// target turns, orbited by a mouse drag, bobbing along a curve, zoomed by keys, jittered at random, spun. The engine
/// runs them through their start and update; no game code calls them.
#pragma once

#include "engine_api/math/animation_curve.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/physics/rigidbody.h"

#include <string>

namespace sitework {

class Transform;

/// Pushed toward the target by a force that grows with the square of the distance.
class RigidbodyAttractor final : public Behaviour {
public:
    Ref<Transform> target;
    float strength = 0;
    ForceMode forceMode = ForceMode::Force;

    /// The force of one physics step.
    Vector3 Force() const;

    static void DescribeFields(FieldTable<RigidbodyAttractor>& fields);

private:
    void FixedUpdate() override;
};

/// Takes the target's turn in the world as its own local turn.
class RotationFollower final : public Behaviour {
public:
    Ref<Transform> target;

    static void DescribeFields(FieldTable<RotationFollower>& fields);

private:
    void Start() override;
    void Update() override;
};

/// Turned by dragging with the primary mouse button, and coasting to a stop after it is let go.
class DragOrbit final : public Behaviour {
public:
    bool horizontal = false;
    bool vertical = false;

    static void DescribeFields(FieldTable<DragOrbit>& fields);

private:
    struct Axis {
        float start = 0;
        float previous = 0;
        float current = 0;
        float speed = 0;
        float smoothed = 0;
    };

    void Update() override;
    float Step(Axis& axis, float mouse, float gain);

    Axis yaw;
    Axis pitch;
};

/// Bobs about where it started, along the axis, as the curve goes over game time.
class CurveBob final : public Behaviour {
public:
    float speed = 0.3f;
    Vector3 axis{1, 1, 1};
    AnimationCurve curve{{0.0f, 0.1f}, {0.5f, 1.0f}, {1.0f, 0.1f}};
    WrapMode postWrapMode = WrapMode::Clamp;

    static void DescribeFields(FieldTable<CurveBob>& fields);

private:
    void Start() override;
    void Update() override;

    Vector3 startPosition;
};

/// Moves along its local depth by an input axis, or the up and down arrows, between 2 m behind and 3 m ahead.
class KeyZoom final : public Behaviour {
public:
    static constexpr float kArrowStep = 0.1f;
    static constexpr float kNearest = -2.0f;
    static constexpr float kFarthest = 3.0f;

    std::string inputAxis;

    static void DescribeFields(FieldTable<KeyZoom>& fields);

private:
    void Update() override;

    float previous = 0;
    float current = 0;
};

/// Jumps to a random point within the range of where it started, after a wait of random length, again and again.
class RandomJitter final : public Behaviour {
public:
    float baseWait = 1.0f;
    float extraWait = 1.5f;
    float range = 2.0f;

    /// Starts another round of waits and jumps.
    void Restart();

    static void DescribeFields(FieldTable<RandomJitter>& fields);

private:
    void Start() override;
    static Routine Jitter(Ref<RandomJitter> self);

    Vector3 startPosition;
};

/// Turns at a steady speed about its own axes, degrees a second.
class SpinRotator final : public Behaviour {
public:
    Vector3 speed{0, 20, 0};

    static void DescribeFields(FieldTable<SpinRotator>& fields);

private:
    void Update() override;
};

} // namespace sitework
