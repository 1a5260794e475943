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
    static void WatchTransform(Component& component);

    // The frame
    void RunStarts();
    void RunTick(Tick tick);
    /// Where the fixed update being sent comes among the others: a later one has a larger number, and a component
    /// keeps its number while it stays listed, suspended or not. Outside the fixed updates, past every number.
    std::uint32_t FixedUpdateReached() const { return fixedReached; }
    /// Suspends the component's updates, and resumes them at its place in a tick at which `body` is found awake or
    /// gone. The component's own `ResumeUpdates` or its enabling resume them too.
    void SuspendWhileAsleep(Component& component, const Rigidbody& body);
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
    void WakeIfBodyAwake(Component& component);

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
    std::vector<Ref<Component>> unstarted;
    std::array<std::vector<Ref<Component>>, 3> ticking;
    /// Beside the fixed update's list: each entry's number.
    std::vector<std::uint32_t> fixedPlaces;
    std::uint32_t fixedListings = 0;
    static constexpr std::uint32_t kPastEveryPlace = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t fixedReached = kPastEveryPlace;
    /// A spare bit of `Component::listedTicks`: the component is suspended while a body sleeps.
    static constexpr std::uint8_t kWaitsOnBody = 1 << 7;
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
