/// One ability of a game object, and the messages by which the engine drives it.
#pragma once

#include "engine_api/objects/object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sitework {

class GameObject;
class Transform;
struct ComponentType;
template <class T>
class FieldTable;

namespace engine {
class LifeCycle;
}

/// The order of a life: content fields are set; `Awake`, once, when the object is first active (enabled or not);
/// `OnEnable`; `Start`, once, before the first update and after every wake-up of the scene; the updates;
/// `OnDisable`; `OnDestroy`, if it ever woke. A message that throws is logged and ends only that call.
///
/// The searches are defined in game_object.h.
class Component : public Object {
public:
    GameObject& GetGameObject() const { return *gameObject; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);

    /// True from `OnEnable` to `OnDisable`.
    bool IsActiveAndEnabled() const { return running; }

    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const;

    /// The entry made by `SITEWORK_COMPONENT`; null for a class that content cannot name.
    const ComponentType* Type() const;

    std::string Describe() const override;

    /// Lists nothing: `enabled` is a field of every component as it is.
    static void DescribeFields(FieldTable<Component>&) {}

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Changes to the hierarchy, sent to components that have woken. They must not change the hierarchy themselves.

    /// This object, or one above it, has another parent.
    virtual void OnParentChanged() {}
    /// A direct child was added, removed, switched on or off, or moved to another place among its siblings.
    virtual void OnChildrenChanged() {}
    virtual void OnLayerChanged() {}
    /// The pose or scale of `source` was written; it is this object's transform or one above. Needs `WatchTransform`.
    virtual void OnTransformChanged(const Transform& /*source*/) {}

    void WatchTransform();

    /// Leaves the component out of its fixed, frame and late updates, keeping its place among them, until
    /// `ResumeUpdates` or it is enabled again: for one that has nothing to do until something that it is told of
    /// changes. While it waits it costs the frame next to nothing.
    void SuspendUpdates() { updatesSuspended = true; }
    void ResumeUpdates() { updatesSuspended = false; }
    bool UpdatesSuspended() const { return updatesSuspended; }

private:
    friend class engine::LifeCycle;

    enum class Tick : std::uint8_t { Fixed, Frame, Late };

    // These are private, so that only a class that does not override one can reach the default, which takes the
    // component off that list for good.
    virtual void FixedUpdate() { IgnoreTick(Tick::Fixed); }
    virtual void Update() { IgnoreTick(Tick::Frame); }
    virtual void LateUpdate() { IgnoreTick(Tick::Late); }

    /// The object was switched off or is being destroyed, so what the component hosts must end.
    virtual void StopHostedWork() {}

    void IgnoreTick(Tick tick);

    GameObject* gameObject = nullptr;
    mutable const ComponentType* type = nullptr;
    bool enabled = true;
    bool awake = false;
    bool running = false;
    bool started = false;
    bool dying = false;
    bool watchesTransform = false;
    bool updatesSuspended = false;
    std::uint8_t ignoredTicks = 0; // a bit for each `Tick`
    std::uint8_t listedTicks = 0;
};

} // namespace sitework
