// The place of a game object: its pose, its scale and its parent.
#include "engine_api/objects/transform.h"

#include "engine/objects/life_cycle.h"
#include "engine_api/resources/field_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace sitework {
namespace {

using engine::LifeCycle;

/// An axis that is scaled to nothing maps everything to 0.
Vector3 Unscale(const Vector3& vector, const Vector3& scale) {
    const auto divide = [](float value, float by) { return by == 0 ? 0 : value / by; };
    return {divide(vector.x, scale.x), divide(vector.y, scale.y), divide(vector.z, scale.z)};
}

/// Neither turns nor scales: the rotation's axis is zero, its w one, and the scale one on every axis.
bool TurnsAndScalesNothing(const Quaternion& rotation, const Vector3& scale) {
    return rotation.x == 0 && rotation.y == 0 && rotation.z == 0 && rotation.w == 1 && scale.Equals(Vector3::One());
}

/// Finite and not zero. Such a value comes out of a turn by no angle and a scale of one with its bits unchanged; a
/// zero could come out with the other sign, and a value that is not finite as not a number.
bool NoZeroAndFinite(float value) {
    const float size = std::abs(value);
    return size > 0 && size <= std::numeric_limits<float>::max();
}

bool NoZeroAndFinite(const Vector3& v) {
    return NoZeroAndFinite(v.x) && NoZeroAndFinite(v.y) && NoZeroAndFinite(v.z);
}

/// A parent's world pose through which a part that neither turns nor scales takes the parent's own axes and rotation
/// bit for bit: the products with the part's unturned axes only add zeros to them, and multiply finite values by zero.
/// Every value of the pose is asked at once, so that the question costs little beside the products it saves.
bool PassesUnturned(const Matrix4x4& matrix, const Quaternion& rotation) {
    constexpr std::uint32_t kExponent = 0x7f800000;
    constexpr std::uint32_t kNegativeZero = 0x80000000;
    std::array<std::uint32_t, 20> bits{};
    std::memcpy(bits.data(), matrix.elements.data(), sizeof(matrix.elements));
    std::memcpy(bits.data() + 16, &rotation, sizeof(rotation));
    std::uint32_t fails = 0;
    for (const std::uint32_t value : bits) {
        fails |= ((value & kExponent) == kExponent ? 1u : 0u) | (value == kNegativeZero ? 1u : 0u);
    }
    return fails == 0;
}

bool NoZeroAndFinite(const Quaternion& q) {
    return NoZeroAndFinite(q.x) && NoZeroAndFinite(q.y) && NoZeroAndFinite(q.z) && NoZeroAndFinite(q.w);
}

} // namespace

void Transform::DescribeFields(FieldTable<Transform>& fields) {
    fields.Add("localPosition", &Transform::localPosition);
    fields.Add("localRotation", &Transform::localRotation);
    fields.Add("localScale", &Transform::localScale);
}
SITEWORK_COMPONENT(Transform);

void Transform::SetLocalRotation(const Quaternion& value) {
    localRotation = value.Normalized();
    MarkChanged();
}

void Transform::SetLocalScale(const Vector3& value) {
    localScale = value;
    MarkChanged();
}

void Transform::SetLocalPosition(const Vector3& value) {
    StoreLocalPosition(value);
    OnLocalPositionWritten();
}

void Transform::SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    localRotation = rotation.Normalized();
    SetLocalPosition(position);
}

void Transform::StoreLocalPosition(const Vector3& value) {
    localPosition = value;
    MarkChanged();
}

Vector3 Transform::LossyScale() const {
    return {Vector3::Dot(TransformVector(Vector3::Right()), Right()),
            Vector3::Dot(TransformVector(Vector3::Up()), Up()),
            Vector3::Dot(TransformVector(Vector3::Forward()), Forward())};
}

void Transform::SetPosition(const Vector3& value) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(value) : value);
}

void Transform::SetRotation(const Quaternion& value) {
    SetLocalRotation(parent ? parent->InverseTransformRotation(value) : value);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    if (parent) {
        SetLocalPositionAndRotation(parent->InverseTransformPoint(position),
                                    parent->InverseTransformRotation(rotation));
    } else {
        SetLocalPositionAndRotation(position, rotation);
    }
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    // Below parents that only move, as the roots that things are kept under do, each one would give the vector back
    // as it came: a pose written every frame then costs the same whatever its depth.
    if (!worldIsStale && world.onlyMoves && NoZeroAndFinite(vector)) {
        return vector;
    }
    const Vector3 inParent = parent ? parent->InverseTransformVector(vector) : vector;
    // So does a level that neither turns nor scales, such as a wheel's pivot under its turning body.
    if (TurnsAndScalesNothing(localRotation, localScale) && SurvivesNoTurn(inParent)) {
        return inParent;
    }
    const Vector3 turned = Quaternion::Inverse(localRotation) * inParent;
    // A value divided by one is that value, to the bit: a body of its own size, as nearly all are, divides by none.
    return localScale.Equals(Vector3::One()) ? turned : Unscale(turned, localScale);
}

Quaternion Transform::InverseTransformRotation(const Quaternion& rotation) const {
    const WorldState& pose = World();
    if (pose.onlyMoves && NoZeroAndFinite(rotation)) {
        return rotation;
    }
    return Quaternion::Inverse(pose.rotation) * rotation;
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(Rotation()) * direction;
}

void Transform::Translate(const Vector3& offset, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    const Quaternion turn = Quaternion::Euler(eulerDegrees);
    space == Space::Self ? SetLocalRotation(localRotation * turn) : SetRotation(turn * Rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    space == Space::Self ? SetLocalRotation(localRotation * turn) : SetRotation(turn * Rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    SetPositionAndRotation(point + turn * (Position() - point), turn * Rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    if (target != Position()) {
        SetRotation(Quaternion::LookRotation(target - Position(), up));
    }
}

Transform& Transform::Root() {
    return parent ? parent->Root() : *this;
}

void Transform::SetParent(Ref<Transform> newParent, bool keepWorldPose) {
    Transform* const oldParent = parent;
    if (newParent.Get() == oldParent) {
        return;
    }
    if (newParent && newParent->IsChildOf(*this)) {
        throw std::invalid_argument(Describe() + " cannot be put below itself");
    }
    if (keepWorldPose) {
        const WorldState pose = World();
        const Vector3 scale = LossyScale();
        localPosition = newParent ? newParent->InverseTransformPoint(pose.position) : pose.position;
        localRotation = newParent ? Quaternion::Inverse(newParent->Rotation()) * pose.rotation : pose.rotation;
        localRotation = localRotation.Normalized();
        const auto stretch = [&](Vector3 axis) {
            return newParent ? Vector3::Dot(newParent->TransformVector(localRotation * axis), pose.rotation * axis) : 1;
        };
        const Vector3 kept =
            Unscale(scale, {stretch(Vector3::Right()), stretch(Vector3::Up()), stretch(Vector3::Forward())});
        if (kept != localScale) { // or rounding would wear the scale down with every change of parent
            localScale = kept;
        }
    }
    LifeCycle::Move(*this, newParent.Get(), LifeCycle::SceneOf(GetGameObject()));
    ++parentChanges;
    LifeCycle::Get().SendMoved(*this, oldParent, keepWorldPose);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    return this == &ancestor || (parent && parent->IsChildOf(ancestor));
}

Ref<Transform> Transform::Find(std::string_view path) const {
    const std::string_view first = path.substr(0, path.find('/'));
    for (Transform* child : children) {
        if (child->Name() == first) {
            return first == path ? Ref<Transform>(child) : child->Find(path.substr(first.size() + 1));
        }
    }
    return {};
}

int Transform::SiblingIndex() const {
    const auto indexIn = [](const auto& list, const void* item) {
        return static_cast<int>(std::ranges::find(list, item) - list.begin());
    };
    return parent ? indexIn(parent->children, this)
                  : indexIn(LifeCycle::SceneOf(GetGameObject()).roots, &GetGameObject());
}

void Transform::SetSiblingIndex(int index) {
    const int from = SiblingIndex();
    const auto moveIn = [&](auto& list) {
        const auto item = list.at(from);
        list.erase(list.begin() + from);
        list.insert(list.begin() + std::clamp<std::ptrdiff_t>(index, 0, std::ssize(list)), item);
    };
    if (parent) {
        moveIn(parent->children);
        parent->RenumberChildren(static_cast<std::size_t>(std::min(from, SiblingIndex())));
    } else {
        moveIn(LifeCycle::SceneOf(GetGameObject()).roots);
    }
    if (SiblingIndex() != from) {
        LifeCycle::SendChildrenChanged(parent);
    }
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

void Transform::RefreshWorld() const {
    const bool onlyMoved = TurnsAndScalesNothing(localRotation, localScale);
    if (!parent) {
        world.rotation = localRotation;
        world.position = localPosition;
        world.onlyMoves = onlyMoved;
    } else {
        const Matrix4x4& aboveMatrix = parent->WorldMatrix();
        const WorldState& above = parent->world;
        // A part that is only moved, as a wheel's pivot on its body is: the products with its own pose would give the
        // parent's axes and rotation back as they are, so they are taken as they are, and only its point is worked
        // out.
        world.takesParentAxes = onlyMoved && PassesUnturned(aboveMatrix, above.rotation);
        world.rotation = world.takesParentAxes ? above.rotation : above.rotation * localRotation;
        world.position = aboveMatrix.MultiplyPoint3x4(localPosition);
        world.onlyMoves = onlyMoved && above.onlyMoves;
        ForgetSettled();
    }
    world.matrixIsStale = true;
    worldIsStale = false;
}

void Transform::RefreshMatrix() const {
    if (worldIsStale) {
        RefreshWorld();
    }
    // The parent's pose is still the one that this pose was worked out from: a change of either would have left this
    // one stale.
    if (!parent) {
        world.matrix = Matrix4x4::TRS(localPosition, localRotation, localScale);
    } else if (const Matrix4x4& above = parent->WorldMatrix(); world.takesParentAxes) {
        world.matrix = above;
        world.matrix.SetColumn(3, above * Vector4::FromXYZ(localPosition, 1.0f));
    } else {
        world.matrix = above * Matrix4x4::TRS(localPosition, localRotation, localScale);
    }
    world.matrixIsStale = false;
}

void Transform::ForgetStaleBelow() const {
    // A transform whose mark is down has it down above too, and its bit up in its parent, so the walk up ends at the
    // first.
    for (const Transform* at = this; at && at->staleBelow; at = at->parent) {
        at->staleBelow = false;
        if (at->parent) {
            at->parent->freshChildren |= at->placeBit;
        }
    }
}

void Transform::RenumberChildren(std::size_t from) {
    // Whoever took a moved place may not be settled: its bit goes up, and the bits past the last child down.
    for (std::size_t place = from; place < children.size(); ++place) {
        children[place]->placeBit = place < kPlacedChildren ? static_cast<std::uint16_t>(1u << place) : 0;
        freshChildren |= children[place]->placeBit;
    }
    if (children.size() < kPlacedChildren) {
        freshChildren &= static_cast<std::uint16_t>((1u << children.size()) - 1);
    }
}

bool Transform::MarkChild(Transform& child, const Transform& source) {
    // A child with everything below it stale and unwatched would only be marked and take the next revision: that is
    // done here, without the call, as a body's many lamp points and wheel pivots need.
    if (child.staleBelow && !child.isWatched) {
        child.MarkStale();
        ++child.revision;
        return true;
    }
    child.MarkChanged(source);
    return child.staleBelow && !child.isWatched;
}

void Transform::MarkChanged(const Transform& source) {
    MarkStale();
    ++revision;
    // A body written several times a frame, by its solver and its driver, walks its children once: until one of them
    // works out its pose, they stay stale, and none of them has a watcher to tell.
    if (!staleBelow) {
        bool below = true;
        // The first children go by their bits, read afresh after each one, as a watcher told of the change may work
        // out a pose further along: those without one are stale and unwatched with all below them, and are owed no
        // new revision. The children past them are walked every time.
        for (std::uint32_t ahead = freshChildren; ahead != 0;) {
            const int place = std::countr_zero(ahead);
            const std::uint32_t bit = 1u << place;
            if (MarkChild(*children[static_cast<std::size_t>(place)], source)) {
                freshChildren &= static_cast<std::uint16_t>(~bit);
            } else {
                below = false;
            }
            ahead = freshChildren & ~((bit << 1) - 1);
        }
        for (std::size_t place = kPlacedChildren; place < children.size(); ++place) {
            below = MarkChild(*children[place], source) && below;
        }
        staleBelow = below;
    }
    if (isWatched) {
        LifeCycle::SendTransformChanged(*this, source);
    }
}

} // namespace sitework
