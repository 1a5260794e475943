/// Owns the scenes and their objects, and sends every life-cycle message in its order.
#pragma once

#include "engine/core/engine_system.h"
#include "engine/objects/scene.h"
#include "engine_api/objects/game_object.h"

#include <array>
#include <cstddef>
#include <limits>
#include <list>
#include <optional>
#include <vector>

namespace sitework {
class Rigidbody;
}

namespace sitework::engine {

class PhysicsSystem;

class LifeCycle : public SingleSystem<LifeCycle> {
public:
    using Tick = Component::Tick;

    // Scenes
    Scene& AddScene(std::string path);
    /// Destroys its objects at once.
    void RemoveScene(Scene& scene);
    /// It counts as unloaded at once, so that nothing new joins it.
    void RemoveSceneAtEndOfFrame(Scene& scene);
    std::list<Scene>& Scenes() { return scenes; }
    Scene& ActiveScene() { return scenes.empty() ? persistent : scenes.back(); }
    Scene& PersistentScene() { return persistent; }
    Scene& DormantScene() { return dormant; }
    static Scene& SceneOf(const GameObject& object);
    std::vector<Ref<GameObject>> RootObjects() const;

    // Building. An object starts out dormant, so that nothing wakes before the whole is in place. A builder that knows
    // the class of what it attaches gives it, which spares the look-up by type.
    GameObject& CreateDormant(std::string name, std::unique_ptr<Transform> transform, Transform* parent,
                              const ComponentType* transformType = nullptr);
    static Component& Attach(GameObject& object, std::unique_ptr<Component> component,
                             const ComponentType* type = nullptr);
    static void PresetActive(GameObject& dormantObject, bool active) { dormantObject.activeSelf = active; }
    /// Tells the transforms that their fields are set.
    static void FinishBuilding(Transform& root);
    /// Moves an object under `parent`, or to the roots of `scene`. `SendMoved` must follow.
    static void Move(Transform& transform, Transform* parent, Scene& scene);
    void SendMoved(Transform& transform, Transform* oldParent, bool keptWorldPose);

    // Switching
    /// Wakes, enables or disables what a change of activity or parent at `object` calls for.
    void RefreshActivity(GameObject& object);
    /// The same for several roots at once, which all count as active before the first wakes.
    void RefreshActivity(std::span<GameObject* const> objects);
    void Refresh(Component& component);
    static void SendChildrenChanged(Transform* parent);
    static void SendLayerChanged(GameObject& object);
    static void SendTransformChanged(Transform& transform, const Transform& source);
    /// What a watcher of its object's transform hears of the physics writing back the poses of its step.
    enum class SolverWrites : std::uint8_t { Heard, PassedBy };
    /// The component is told of every write of the pose of its object or of one above; one that passes the
    /// physics' own writes by is not told of those, and an object whose watchers all do so is told of them at no cost.
    static void WatchTransform(Component& component, SolverWrites solverWrites = SolverWrites::Heard);

    // The frame
    void RunStarts();
    void RunTick(Tick tick);
    /// Where the fixed update being sent comes among the others: a later one has a larger number, and a component
    /// keeps its number while it stays listed, suspended or not. Outside the fixed updates, past every number.
    std::uint32_t FixedUpdateReached() const { return fixedReached; }
    /// Suspends the component's updates, and resumes them at its place in a tick at which `body` is found awake or
    /// gone. The component's own `ResumeUpdates` or its enabling resume them too. It waits aside, as `Withdraw` has it.
    void SuspendWhileAsleep(Component& component, const Rigidbody& body);
    /// Suspends the component's updates, and sets its entries aside among the waiting ones as each tick meets them,
    /// keeping their places: the ticks walk past them without touching the others' entries. Resumed in any way, it
    /// comes back among the others at its place, and updates in the tick that reaches that place.
    void Withdraw(Component& component);
    /// From now on every waiting component keeps its entries among the others, as if none were withdrawn: the run
    /// against which the one that sets them aside is measured.
    void KeepEveryComponentListed() { keepsListed = true; }
    /// Resumes a component's updates as `Component::ResumeUpdates` does, and brings it back when it waits aside: a
    /// withdrawn component is resumed so, by its own hand too.
    void ResumeWithdrawn(Component& component);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Destruction
    void DestroyAt(Ref<Object> object, double time) { doomed.push_back({object, time}); }
    void DestroyNow(Object& object);
    /// Destroys what is due and frees the memory of all that died in this frame.
    void FinishFrame();
    void DestroyEverything();

    void HashState(StateHasher& hasher) const override;

private:
    /// Resumes a component waiting on a body found awake or gone; else gives the count of wakes at which the body was
    /// found asleep, when it was asked.
    std::optional<std::uint64_t> WakeIfBodyAwake(Component& component);

    struct Doomed {
        Ref<Object> object;
        double time;
    };

    static void Unlink(Transform& transform);
    static void CollectActivityChanges(GameObject& object, bool parentIsActive, std::vector<Ref<Component>>& changed);
    static void MarkDying(GameObject& object, std::vector<Ref<Component>>& dying);
    void List(Component& component);
    void SendEnd(Component& component);
    void Bury(GameObject& object);
    void DestroyObject(GameObject& object);
    void DestroyComponent(Component& component);
    void DestroyRoots(Scene& scene);

    std::list<Scene> scenes;
    std::list<Scene> unloading;
    Scene persistent;
    Scene dormant{.isDormant = true};
    std::vector<std::unique_ptr<GameObject>> objects;
    /// The components that watch an object's transform, in the order of its components: a change of its pose tells
    /// them without looking at the others.
    struct Watcher {
        Component* component;
        SolverWrites solverWrites;
    };
    /// Each object's watchers, by its place among `objects`. A buried object has no place.
    std::vector<std::vector<Watcher>> watchers;
    /// Notes on the object's transform whether every one of its watchers passes the physics' own writes by: those are
    /// told to nobody.
    void NoteSolverWrites(std::size_t place);
    /// Sends `OnTransformChanged` to the watchers of the object's transform, out of the way of the quick refusals.
    [[gnu::noinline]] static void TellWatchers(const GameObject& object, const Transform& source);
    static constexpr std::size_t kBuried = std::numeric_limits<std::size_t>::max();
    std::vector<Ref<Component>> unstarted;
    /// One tick's components in the order of their listing, each entry numbered by it. Those withdrawn while they
    /// wait stand apart, in the same order, and each tick walks the two lists as one by their numbers.
    struct Entry {
        Ref<Component> component;
        std::uint32_t place;
    };
    struct WaitingEntry {
        Ref<Component> component;
        std::uint32_t place;
        /// For one that waits on a body: the physics' count of wakes when this entry last found it asleep.
        std::optional<std::uint64_t> asleepAt;
    };
    struct TickList {
        std::vector<Entry> entries;
        std::vector<WaitingEntry> waiting;
        std::uint32_t listings = 0;
        /// The count of wakes at the start of the last tick that met every waiting entry and left them all waiting,
        /// with nothing woken till its end, and the count of stirs then.
        std::optional<std::uint64_t> quietAt;
        std::uint64_t quietStirs = 0;
    };
    /// Whether the list's waiting entries would all wait on if met now: nothing woke or stirred them since they did.
    bool WaitingQuiet(const TickList& list, const PhysicsSystem* physics) const;
    /// Counts a change of a waiting component (resumed, switched on or off, or waiting on another body).
    void StirWaiting(const Component& component);
    std::uint64_t waitingStirs = 0;
    bool keepsListed = false;
    /// One tick's walk over its list, with where it has got to.
    class TickWalk;
    std::array<TickList, 3> ticking;
    static constexpr std::uint32_t kPastEveryPlace = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t fixedReached = kPastEveryPlace;
    /// Spare bits of `Component::listedTicks`: the component is suspended while a body sleeps; it waits aside.
    static constexpr std::uint8_t kWaitsOnBody = 1 << 7;
    static constexpr std::uint8_t kWithdrawn = 1 << 6;
    /// The components suspended while a body sleeps, with the body, searched from past the one last found: the ticks
    /// meet them in the same order each time, so the next one is found at once however many machines stand parked.
    struct Sleeper {
        const Component* component;
        Ref<const Rigidbody> body;
        /// The physics' count of wakes when the body was last found asleep; none at first.
        std::optional<std::uint64_t> asleepAt;
    };
    std::vector<Sleeper>::iterator FindSleeper(const Component& component);
    std::vector<Sleeper> sleepers;
    std::size_t sleeperSought = 0;
    std::vector<Doomed> doomed;
    std::vector<std::unique_ptr<Object>> graveyard;
};

} // namespace sitework::engine
