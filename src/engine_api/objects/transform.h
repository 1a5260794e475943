/// The place of a game object: its pose, its scale and its parent.
#pragma once

#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/component.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace sitework {

enum class Space { World, Self };

/// Local values are what is stored; world values are worked out when first asked for after a change.
class Transform : public Component {
public:
    Vector3 LocalPosition() const { return localPosition; }
    Quaternion LocalRotation() const { return localRotation; }
    Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalPosition(const Vector3& value);
    void SetLocalRotation(const Quaternion& value);
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    void SetLocalScale(const Vector3& value);
    void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 Position() const { return World().position; }
    Quaternion Rotation() const { return World().rotation; }
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    /// The scale along the object's own axes in the world; approximate under a turned, unevenly scaled parent.
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& value);
    void SetRotation(const Quaternion& value);
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }

    const Matrix4x4& LocalToWorldMatrix() const { return WorldMatrix(); }
    Matrix4x4 WorldToLocalMatrix() const { return WorldMatrix().Inverse(); }

    // A point is moved, turned and scaled; a vector is turned and scaled; a direction is only turned.
    Vector3 TransformPoint(const Vector3& point) const { return WorldMatrix().MultiplyPoint3x4(point); }
    Vector3 TransformVector(const Vector3& vector) const { return WorldMatrix().MultiplyVector(vector); }
    Vector3 TransformDirection(const Vector3& direction) const { return Rotation() * direction; }
    Vector3 InverseTransformPoint(const Vector3& point) const { return InverseTransformVector(point - Position()); }
    Vector3 InverseTransformVector(const Vector3& vector) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const;

    void Translate(const Vector3& offset, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& up = Vector3::Up());

    /// Goes up whenever the world pose may have changed, so that a cache can tell that it is stale.
    std::uint32_t Revision() const { return revision; }

    Ref<Transform> Parent() const { return parent; }
    Transform& Root();
    /// Becomes the last child of `newParent`, or a root. Throws if that would put the object below itself.
    void SetParent(Ref<Transform> newParent, bool keepWorldPose = true);
    /// Counts the objects given another parent, so that whoever keeps what it found below an object knows when to
    /// look again.
    static std::uint64_t ParentChanges() { return parentChanges; }
    /// True for itself too.
    bool IsChildOf(const Transform& ancestor) const;

    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform& Child(int index) const { return *children.at(index); }
    /// Valid until a child is added, moved or destroyed: to do any of that in a loop, walk `ChildrenSnapshot`.
    std::span<Transform* const> Children() const { return children; }
    std::vector<Ref<Transform>> ChildrenSnapshot() const { return {children.begin(), children.end()}; }
    /// The descendant at a path of names ("Cab/Door"), active or not.
    Ref<Transform> Find(std::string_view path) const;

    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    static void DescribeFields(FieldTable<Transform>& fields);

protected:
    // For a transform whose position follows from other values, as a canvas rectangle's does. These come whether or
    // not the object is active.

    /// The local position was written from outside.
    virtual void OnLocalPositionWritten() {}
    /// The object has another parent, or has just been loaded or copied; a parent is told before its children.
    virtual void OnAttached(bool /*keptWorldPose*/) {}
    /// Sets the local position without `OnLocalPositionWritten`.
    void StoreLocalPosition(const Vector3& value);

private:
    friend class engine::LifeCycle;

    struct WorldState {
        Matrix4x4 matrix;
        Quaternion rotation;
        Vector3 position;
        /// This transform and all above it neither turn nor scale: seen from here, the world is only moved.
        bool onlyMoves = false;
        /// The matrix is worked out apart from the point and rotation, when first asked for after them: a pose that
        /// is read only for those, as a body's between the physics' writes of it, costs no matrix. Stale whenever the
        /// pose is, so that asking for the matrix asks one question.
        bool matrixIsStale = true;
        /// Only moved against a parent whose axes and rotation it takes as they are, bit for bit.
        bool takesParentAxes = false;
    };

    /// The point, rotation and `onlyMoves` are current; the matrix may not be.
    const WorldState& World() const {
        if (worldIsStale) {
            RefreshWorld();
        }
        return world;
    }

    const Matrix4x4& WorldMatrix() const {
        if (world.matrixIsStale) {
            RefreshMatrix();
        }
        return world.matrix;
    }

    /// The pose and its matrix are worked out again when next asked for.
    void MarkStale() const {
        worldIsStale = true;
        world.matrixIsStale = true;
    }
    void RefreshWorld() const;
    /// Works out the pose first if it is stale.
    void RefreshMatrix() const;
    /// `rotation` as seen from this transform, worked out as `Inverse(Rotation()) * rotation` is.
    Quaternion InverseTransformRotation(const Quaternion& rotation) const;
    void MarkChanged() { MarkChanged(*this); }
    void MarkChanged(const Transform& source);
    /// Marks a child stale, and tells whether it is left stale and unwatched with all below it.
    bool MarkChild(Transform& child, const Transform& source);
    /// Something below may no longer be stale or unwatched: the next change walks down again.
    void ForgetStaleBelow() const;
    /// This one has worked out its pose or taken a watcher: its parent's next change walks it again, and so do the
    /// changes above that.
    void ForgetSettled() const {
        if (parent) {
            parent->freshChildren |= placeBit;
            if (parent->staleBelow) {
                parent->ForgetStaleBelow();
            }
        }
    }
    /// The children from `from` on take their places anew, after the list has changed there.
    void RenumberChildren(std::size_t from);

    /// How many of the first children have a bit of their own in `freshChildren`.
    static constexpr std::size_t kPlacedChildren = 16;

    static inline std::uint64_t parentChanges = 0;

    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::One();
    mutable WorldState world;
    mutable bool worldIsStale = true;
    /// Every transform below this one is stale, and none is watched, since this one last walked them: changed again
    /// before any of them works out its pose, it need not walk them. True here means true for all below.
    mutable bool staleBelow = false;
    bool isWatched = false;
    /// Every watcher passes the physics' own writes of the pose by: kept here, where a write already looks, so that
    /// those writes need not reach the game object.
    bool passesSolverWrites = false;
    std::uint32_t revision = 0;
    /// A bit for each of the first children, by place, that may have worked out its pose or taken a watcher, itself or
    /// below, since this one last walked it. Any other of them is stale and unwatched with all below it, and owed no
    /// new revision: a change passes it by without reading it, as a car's stale lamp points need. The children past
    /// the first few are walked every time.
    mutable std::uint16_t freshChildren = 0;
    /// Its bit in its parent's `freshChildren`, by its place there: none past the first few.
    std::uint16_t placeBit = 0;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
};

} // namespace sitework
