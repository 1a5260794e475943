// Small motions for the objects and cameras of a viewer or showcase scene.
#include "devtools/showcase/motion_behaviours.h"

#include "engine_api/input/input.h"
#include "engine_api/math/mathf.h"
#include "engine_api/math/random.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/enum_names.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"

#include <algorithm>

namespace sitework {

SITEWORK_ENUM_NAMES(ForceMode, Force, Impulse, VelocityChange, Acceleration);

// ---- RigidbodyAttractor ---------------------------------------------------------------------------------------------

Vector3 RigidbodyAttractor::Force() const {
    if (!target) {
        return Vector3::Zero();
    }
    // The offset times its own length gives the square and keeps the direction: at 10 units and
    // strength 2 the force is 10 * 10 * 0.01 * 2 = 2, at 20 units it is 8. On the target itself it
    // is zero, with nothing to normalize.
    const Vector3 toTarget = target->Position() - GetTransform().Position();
    // No time factor: the force is the same whatever the step.
    return toTarget * (toTarget.Magnitude() * 0.01f * strength);
}

void RigidbodyAttractor::FixedUpdate() {
    // Looked up at each physics step, so a body added or removed later is noticed; without one the
    // step does nothing.
    if (const Ref<Rigidbody> body = GetGameObject().GetComponent<Rigidbody>()) {
        body->AddForce(Force(), forceMode);
    }
}

void RigidbodyAttractor::DescribeFields(FieldTable<RigidbodyAttractor>& fields) {
    fields.Add("target", &RigidbodyAttractor::target);
    fields.Add("strength", &RigidbodyAttractor::strength);
    fields.Add("forceMode", &RigidbodyAttractor::forceMode);
}

// ---- RotationFollower ----------------------------------------------------------------------------------------------

void RotationFollower::Start() {
    // Nothing here switches it on again, so a target set after the start needs the behaviour
    // enabled as well.
    if (!target) {
        SetEnabled(false);
    }
}

void RotationFollower::Update() {
    if (target) {
        GetTransform().SetLocalRotation(target->Rotation());
    }
}

void RotationFollower::DescribeFields(FieldTable<RotationFollower>& fields) {
    fields.Add("target", &RotationFollower::target);
}

// ---- DragOrbit -----------------------------------------------------------------------------------------------------

float DragOrbit::Step(Axis& axis, float mouse, float gain) {
    // The press makes the mouse's place the zero point and clears both offsets. The held branch
    // then gets a difference of 0 in that frame, not a jump from where the last drag ended.
    if (Input::GetMouseButtonDown(MouseButton::Left)) {
        axis.previous = 0;
        axis.current = 0;
        axis.start = mouse;
    }
    if (Input::GetMouseButton(MouseButton::Left)) {
        axis.previous = axis.current;
        axis.current = mouse - axis.start;
        // Speed is the mouse's movement since the last frame times the gain: 5 pixels at the yaw
        // gain of 7 give 35.
        axis.speed = (axis.current - axis.previous) * gain;
    } else {
        // The decay counts frames, not seconds: ten frames after the release about 60% of the
        // speed is left.
        axis.speed *= 0.95f;
    }
    // The smoothed speed trails the raw one, which softens both the grab and the release: a frame
    // of 0.02 seconds closes 0.4 of the gap.
    axis.smoothed = Mathf::Lerp(axis.smoothed, axis.speed, Time::DeltaTime() * 20.0f);
    return axis.smoothed * Time::DeltaTime();
}

void DragOrbit::Update() {
    const Vector2 mouse = Input::MousePosition();
    Transform& transform = GetTransform();
    if (horizontal) {
        transform.Rotate(Vector3::Up(), Step(yaw, mouse.x, 2.0f * 3.5f), Space::Self);
    }
    if (vertical) {
        transform.Rotate(Vector3::Right(), Step(pitch, mouse.y, -2.0f * 1.5f), Space::Self);
        Quaternion rotation = transform.Rotation();
        // The limit is on the quaternion's x part, not on an angle. For a turn purely about x that
        // part is the sine of half the angle, so the bounds lie at about -11.5 and 35 degrees.
        rotation.x = std::clamp(rotation.x, -0.1f, 0.3f);
        transform.SetRotation(rotation);
    }
}

void DragOrbit::DescribeFields(FieldTable<DragOrbit>& fields) {
    fields.Add("horizontal", &DragOrbit::horizontal);
    fields.Add("vertical", &DragOrbit::vertical);
}

// ---- CurveBob ------------------------------------------------------------------------------------------------------

void CurveBob::Start() {
    // Kept once as the fixed base: Update adds the curve's offset to it afresh each frame, so
    // offsets never pile up.
    startPosition = GetTransform().LocalPosition();
    // Copied into the curve here only; a later change of postWrapMode does not reach it.
    curve.postWrapMode = postWrapMode;
}

void CurveBob::Update() {
    // Speed scales the time fed to the curve: at 0.3 the stretch from 0 to 1 takes about 3.3
    // seconds.
    GetTransform().SetLocalPosition(startPosition + axis * curve.Evaluate(Time::Now() * speed));
}

void CurveBob::DescribeFields(FieldTable<CurveBob>& fields) {
    fields.Add("speed", &CurveBob::speed);
    fields.Add("axis", &CurveBob::axis);
    fields.Add("curve", &CurveBob::curve);
}

// ---- KeyZoom -------------------------------------------------------------------------------------------------------

void KeyZoom::Update() {
    previous = current;
    current = Input::GetAxis(inputAxis);
    // The arrows replace the axis value instead of adding to it, and with both held the down arrow
    // wins, as it is tested last.
    if (Input::GetKey(KeyCode::UpArrow)) {
        current = kArrowStep;
    }
    if (Input::GetKey(KeyCode::DownArrow)) {
        current = -kArrowStep;
    }
    Transform& transform = GetTransform();
    Vector3 position = transform.LocalPosition();
    // The step is added once a frame with no time factor: a held arrow crosses the whole range
    // from -2 to 3 in 50 frames.
    position.z = std::clamp(position.z + current, kNearest, kFarthest);
    transform.SetLocalPosition(position);
}

void KeyZoom::DescribeFields(FieldTable<KeyZoom>& fields) {
    fields.Add("inputAxis", &KeyZoom::inputAxis);
}

// ---- RandomJitter --------------------------------------------------------------------------------------------------

void RandomJitter::Start() {
    startPosition = GetTransform().Position();
    Restart();
}

void RandomJitter::Restart() {
    // This does not end a round already waiting. Each round starts the next one, so an extra call
    // sets a second chain going beside the first.
    StartCoroutine(Jitter(this));
}

Routine RandomJitter::Jitter(Ref<RandomJitter> self) {
    // Looks only: the game's own sequence must not move for it.
    RandomGenerator& random = Random::LooksGenerator();
    // With the default fields the wait lies between 1 and 2.5 seconds.
    co_await Seconds(self->baseWait + random.Range(0.0f, self->extraWait));
    // The behaviour can be gone by the time the wait is over, so the reference is tested before
    // its fields are read again.
    if (!self) {
        co_return;
    }
    const float range = self->range;
    // Each axis draws its own offset from the start position, so the points fill a cube, not a
    // ball: with a range of 2 a corner is about 3.5 away. Measuring from the start keeps the jumps
    // from wandering off.
    self->GetTransform().SetPosition(self->startPosition + Vector3::Left() * random.Range(-range, range) +
                                     Vector3::Up() * random.Range(-range, range) +
                                     Vector3::Back() * random.Range(-range, range));
    self->Restart();
}

void RandomJitter::DescribeFields(FieldTable<RandomJitter>& fields) {
    fields.Add("baseWait", &RandomJitter::baseWait);
    fields.Add("extraWait", &RandomJitter::extraWait);
    fields.Add("range", &RandomJitter::range);
}

// ---- SpinRotator ---------------------------------------------------------------------------------------------------

void SpinRotator::Update() {
    Transform& transform = GetTransform();
    // Multiplying on the right applies the turn about the object's own axes. At 20 degrees a
    // second a frame of 0.02 seconds adds 0.4 degrees.
    transform.SetLocalRotation(transform.LocalRotation() * Quaternion::Euler(speed * Time::DeltaTime()));
}

void SpinRotator::DescribeFields(FieldTable<SpinRotator>& fields) {
    fields.Add("speed", &SpinRotator::speed);
}

SITEWORK_COMPONENT(RigidbodyAttractor);
SITEWORK_COMPONENT(RotationFollower);
SITEWORK_COMPONENT(DragOrbit);
SITEWORK_COMPONENT(CurveBob);
SITEWORK_COMPONENT(KeyZoom);
SITEWORK_COMPONENT(RandomJitter);
SITEWORK_COMPONENT(SpinRotator);

} // namespace sitework
