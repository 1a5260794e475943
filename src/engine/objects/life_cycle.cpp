// Owns the scenes and their objects, and sends every life-cycle message in its order.
#include "engine/objects/life_cycle.h"

#include "engine/core/state_hasher.h"
#include "engine/physics/physics_system.h"
#include "engine/resources/type_registry.h"
#include "engine/time/frame_clock.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/objects/component_cast.h"
#include "engine_api/physics/collision.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/system/log.h"

#include <algorithm>
#include <utility>

namespace sitework::engine {
namespace {

template <class... Args>
void Send(Component& component, void (Component::*message)(Args...), std::type_identity_t<Args>... args) {
    RunGuarded([&] { (component.*message)(args...); }, &component);
}

/// By index, since a receiver may add components.
template <class Visit>
void ForEachComponent(const GameObject& object, Visit visit) {
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        visit(*object.Components()[i]);
    }
}

template <class Visit>
void ForEachBelow(Transform& transform, Visit visit) {
    visit(transform);
    for (int i = 0; i < transform.ChildCount(); ++i) {
        ForEachBelow(transform.Child(i), visit);
    }
}

/// From the back, where the object that is moved or destroyed usually is.
template <class T>
void EraseLast(std::vector<T*>& list, const T* item) {
    list.erase(std::next(std::find(list.rbegin(), list.rend(), item)).base());
}

} // namespace

Scene& LifeCycle::AddScene(std::string path) {
    return scenes.emplace_back(Scene{std::move(path)});
}

void LifeCycle::RemoveScene(Scene& scene) {
    RemoveSceneAtEndOfFrame(scene);
    DestroyRoots(scene);
}

void LifeCycle::RemoveSceneAtEndOfFrame(Scene& scene) {
    unloading.splice(unloading.end(), scenes,
                     std::ranges::find_if(scenes, [&](const Scene& other) { return &other == &scene; }));
}

Scene& LifeCycle::SceneOf(const GameObject& object) {
    Scene* scene = object.transform->Root().gameObject->scene;
    return scene ? *scene : Get().dormant; // a destroyed object has none
}

std::vector<Ref<GameObject>> LifeCycle::RootObjects() const {
    std::vector<Ref<GameObject>> roots(persistent.roots.begin(), persistent.roots.end());
    for (const Scene& scene : scenes) {
        roots.insert(roots.end(), scene.roots.begin(), scene.roots.end());
    }
    return roots;
}

GameObject& LifeCycle::CreateDormant(std::string name, std::unique_ptr<Transform> transform, Transform* parent,
                                     const ComponentType* transformType) {
    GameObject& object = *objects.emplace_back(new GameObject(std::move(name)));
    object.storeIndex = objects.size() - 1;
    watchers.emplace_back();
    object.transform = transform.get();
    object.components.reserve(4);
    Attach(object, std::move(transform), transformType);
    Move(*object.transform, parent, dormant);
    return object;
}

Component& LifeCycle::Attach(GameObject& object, std::unique_ptr<Component> component, const ComponentType* type) {
    component->gameObject = &object;
    component->type = type;
    const ComponentType* kind = component->Type();
    if (kind) {
        ComponentTypes().NoteCreated(*kind);
    }
    if (auto* listener = ComponentAs<ICollisionListener>(component.get())) {
        object.collisionListeners.push_back({component.get(), listener, !kind || kind->hearsCollisionStays});
        ++GameObject::listenersRevision;
    }
    if (auto* listener = ComponentAs<ITriggerListener>(component.get())) {
        object.triggerListeners.push_back({component.get(), listener, !kind || kind->hearsTriggerStays});
        ++GameObject::listenersRevision;
    }
    return *object.components.emplace_back(std::move(component));
}

void LifeCycle::FinishBuilding(Transform& root) {
    ForEachBelow(root, [](Transform& transform) {
        transform.MarkStale();
        transform.OnAttached(false);
    });
}

void LifeCycle::Unlink(Transform& transform) {
    GameObject& object = *transform.gameObject;
    if (transform.parent) {
        Transform& parent = *std::exchange(transform.parent, nullptr);
        std::vector<Transform*>& children = parent.children;
        const auto at = std::next(std::ranges::find(children.rbegin(), children.rend(), &transform)).base();
        const auto place = static_cast<std::size_t>(at - children.begin());
        children.erase(at);
        parent.RenumberChildren(place);
    } else if (object.scene) {
        EraseLast(std::exchange(object.scene, nullptr)->roots, &object);
    }
}

void LifeCycle::Move(Transform& transform, Transform* parent, Scene& scene) {
    Unlink(transform);
    if (parent) {
        transform.parent = parent;
        parent->children.push_back(&transform);
        parent->RenumberChildren(parent->children.size() - 1);
        parent->ForgetStaleBelow();
    } else {
        transform.gameObject->scene = &scene;
        scene.roots.push_back(transform.gameObject);
    }
}

void LifeCycle::SendMoved(Transform& transform, Transform* oldParent, bool keptWorldPose) {
    transform.MarkChanged();
    transform.OnAttached(keptWorldPose);
    ForEachBelow(transform, [](Transform& moved) {
        ForEachComponent(*moved.gameObject, [](Component& component) {
            if (component.awake) {
                Send(component, &Component::OnParentChanged);
            }
        });
    });
    SendChildrenChanged(oldParent);
    SendChildrenChanged(transform.parent);
    RefreshActivity(*transform.gameObject);
}

void LifeCycle::CollectActivityChanges(GameObject& object, bool parentIsActive, std::vector<Ref<Component>>& changed) {
    const bool active = parentIsActive && object.activeSelf;
    if (active == object.activeInHierarchy) {
        return;
    }
    object.activeInHierarchy = active;
    ForEachComponent(object, [&](Component& component) { changed.push_back(component); });
    for (const Transform* child : object.transform->children) {
        CollectActivityChanges(*child->gameObject, active, changed);
    }
}

void LifeCycle::RefreshActivity(GameObject& object) {
    RefreshActivity(std::array{&object});
}

void LifeCycle::RefreshActivity(std::span<GameObject* const> changedObjects) {
    // All flags are settled before the first message, because a receiver may switch or destroy anything.
    std::vector<Ref<Component>> changed;
    for (GameObject* object : changedObjects) {
        const Transform* parent = object->transform->parent;
        CollectActivityChanges(*object, parent ? parent->gameObject->activeInHierarchy : !SceneOf(*object).isDormant,
                               changed);
    }
    for (const Ref<Component>& reference : changed) {
        if (Component* component = reference.Get()) {
            Refresh(*component);
            if (!component->gameObject->activeInHierarchy) {
                component->StopHostedWork();
            }
        }
    }
}

void LifeCycle::Refresh(Component& component) {
    const auto isLive = [&] { return component.gameObject->activeInHierarchy && !component.dying; };
    if (isLive() && !component.awake) {
        component.awake = true;
        Send(component, &Component::Awake);
    }
    const bool shouldRun = isLive() && component.enabled;
    if (shouldRun == component.running) {
        return;
    }
    StirWaiting(component);
    component.running = shouldRun;
    if (shouldRun) {
        List(component);
    }
    Send(component, shouldRun ? &Component::OnEnable : &Component::OnDisable);
}

void LifeCycle::List(Component& component) {
    if (&component == component.gameObject->transform) {
        return;
    }
    StirWaiting(component);
    component.updatesSuspended = false;
    component.listedTicks &= ~kWithdrawn;
    if (!component.started) {
        unstarted.push_back(component);
        return;
    }
    for (std::size_t tick = 0; tick < ticking.size(); ++tick) {
        if (!((component.ignoredTicks | component.listedTicks) & 1 << tick)) {
            component.listedTicks |= 1 << tick;
            TickList& list = ticking[tick];
            list.entries.push_back({component, ++list.listings});
        }
    }
}

void LifeCycle::SendChildrenChanged(Transform* parent) {
    if (parent) {
        ForEachComponent(*parent->gameObject, [](Component& component) {
            if (component.awake && !component.dying) {
                Send(component, &Component::OnChildrenChanged);
            }
        });
    }
}

void LifeCycle::SendLayerChanged(GameObject& object) {
    ForEachComponent(object, [](Component& component) {
        if (component.awake) {
            Send(component, &Component::OnLayerChanged);
        }
    });
}

void LifeCycle::SendTransformChanged(Transform& transform, const Transform& source) {
    // The bodies' colliders and their own watchers, told of the poses that the step gave them, would do nothing: the
    // objects that hold no other watcher are not looked at, nor is their game object.
    if (const PhysicsSystem* physics = PhysicsSystem::TryGet();
        transform.passesSolverWrites && physics && physics->IsWritingPoses()) {
        return;
    }
    const GameObject& object = *transform.gameObject;
    if (object.storeIndex >= Get().watchers.size()) {
        return;
    }
    TellWatchers(object, source);
}

void LifeCycle::TellWatchers(const GameObject& object, const Transform& source) {
    // By index, since a receiver may add a watcher or objects.
    const auto& watchers = Get().watchers;
    for (std::size_t i = 0; object.storeIndex < watchers.size() && i < watchers[object.storeIndex].size(); ++i) {
        Send(*watchers[object.storeIndex][i].component, &Component::OnTransformChanged, source);
    }
}

void LifeCycle::NoteSolverWrites(std::size_t place) {
    const std::vector<Watcher>& list = watchers[place];
    objects[place]->transform->passesSolverWrites =
        !list.empty() && std::ranges::all_of(list, [](const Watcher& watcher) {
            return watcher.solverWrites == SolverWrites::PassedBy;
        });
}

void LifeCycle::WatchTransform(Component& component, SolverWrites solverWrites) {
    GameObject& object = *component.gameObject;
    if (!std::exchange(component.watchesTransform, true) && object.storeIndex < Get().watchers.size()) {
        std::vector<Watcher>& watchers = Get().watchers[object.storeIndex];
        const std::vector<Watcher> before = std::exchange(watchers, {});
        ForEachComponent(object, [&](Component& each) {
            if (!each.watchesTransform) {
                return;
            }
            // The others keep what they watch for.
            const auto known = std::ranges::find(before, &each, &Watcher::component);
            const bool fresh = &each == &component || known == before.end();
            watchers.push_back({&each, fresh ? solverWrites : known->solverWrites});
        });
        Get().NoteSolverWrites(object.storeIndex);
    }
    Transform& transform = *object.transform;
    transform.isWatched = true;
    transform.ForgetSettled();
}

void LifeCycle::RunStarts() {
    for (std::size_t i = 0; i < unstarted.size(); ++i) {
        Component* component = unstarted[i].Get();
        if (component && component->running && !component->started) {
            component->started = true;
            List(*component);
            Send(*component, &Component::Start);
        }
    }
    unstarted.clear();
}

bool LifeCycle::WaitingQuiet(const TickList& list, const PhysicsSystem* physics) const {
    return list.waiting.empty() ||
           (list.quietAt && list.quietStirs == waitingStirs && physics && physics->NoneWokenSince(*list.quietAt));
}

/// Sends a tick's message through its list. The listed and the waiting entries are met as one list, by their places.
/// While the waiting ones stand quiet the walk passes them by; once they stir, `waited`, the next of them, is found
/// past the place reached.
class LifeCycle::TickWalk {
public:
    TickWalk(LifeCycle& life, Tick tick)
        : life(life),
          index(static_cast<std::size_t>(tick)),
          bit(1 << index),
          fixed(tick == Tick::Fixed),
          list(life.ticking[index]),
          entries(list.entries),
          waiting(list.waiting),
          wakesAtStart(physics ? std::optional(physics->Wakes()) : std::nullopt),
          count(entries.size()),
          quiet(life.WaitingQuiet(list, physics)) {}

    void Run();

private:
    static constexpr std::array kMessages{&Component::FixedUpdate, &Component::Update, &Component::LateUpdate};

    /// The first waiting entry that lies beyond `place`.
    std::size_t WaitingAfter(std::uint32_t place) const {
        return static_cast<std::size_t>(std::ranges::upper_bound(waiting, place, {}, &WaitingEntry::place) -
                                        waiting.begin());
    }
    void FindWaitedAgain() {
        if (std::exchange(stale, false)) {
            waited = WaitingAfter(reached);
        }
    }
    /// Meets the waiting entry at `waited`: it waits on, or leaves the waiting ones, taken off the list or, resumed,
    /// back among the listed ones at its place and sent the message.
    void MeetWaiting();
    /// Sets the suspended listed entry at `next` aside among the waiting ones when its component is withdrawn and
    /// waits on, asking its body first if it waits on one; false when it stays listed.
    bool SetAsideIfWithdrawn(Component& component);
    void Finish();

    LifeCycle& life;
    const std::size_t index;
    const int bit;
    const bool fixed;
    TickList& list;
    std::vector<Entry>& entries;
    std::vector<WaitingEntry>& waiting;
    const PhysicsSystem* const physics = PhysicsSystem::TryGet();
    const std::optional<std::uint64_t> wakesAtStart;
    /// The listed entries met so far that stay, packed at the front.
    std::size_t kept = 0;
    /// The next listed entry to meet.
    std::size_t next = 0;
    /// The end of those the walk meets: those that join meanwhile wait for the next tick.
    std::size_t count;
    std::size_t waited = 0;
    bool stale = false;   // `waited` is to be found again
    bool skipped = false; // some were passed by
    bool quiet;
    /// The place of the entry met last.
    std::uint32_t reached = 0;
};

bool LifeCycle::TickWalk::SetAsideIfWithdrawn(Component& component) {
    std::optional<std::uint64_t> asleepAt;
    if (component.listedTicks & kWaitsOnBody) {
        asleepAt = life.WakeIfBodyAwake(component);
    }
    if (!component.updatesSuspended || !(component.listedTicks & kWithdrawn)) {
        return false;
    }
    // Among the waiting ones, before those that lie beyond its place.
    FindWaitedAgain();
    waiting.insert(waiting.begin() + static_cast<std::ptrdiff_t>(waited), {entries[next].component, reached, asleepAt});
    ++waited;
    ++next;
    list.quietAt.reset(); // it has not waited through a whole tick yet
    quiet = false;
    return true;
}

void LifeCycle::TickWalk::MeetWaiting() {
    WaitingEntry& entry = waiting[waited];
    reached = entry.place;
    Component* component = entry.component.Get();
    const auto leave = [&] { waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(waited)); };
    if (!component || !component->running || (component->ignoredTicks & bit)) {
        if (component) {
            component->listedTicks &= ~bit;
        }
        leave();
        return;
    }
    if (fixed) {
        life.fixedReached = entry.place;
    }
    if (component->updatesSuspended) {
        if (!(component->listedTicks & kWaitsOnBody)) {
            ++waited;
            return;
        }
        // Found asleep by this entry, and no body woken since: it sleeps on without being asked.
        if (entry.asleepAt && physics && physics->NoneWokenSince(*entry.asleepAt)) {
            ++waited;
            return;
        }
        entry.asleepAt = life.WakeIfBodyAwake(*component);
        if (component->updatesSuspended) {
            ++waited;
            return;
        }
    }
    // Resumed: back among the listed ones at its place, in the room left by those that went, or else put in.
    component->listedTicks &= ~kWithdrawn;
    Entry back{entry.component, entry.place};
    leave();
    if (kept < next) {
        entries[kept++] = std::move(back);
    } else {
        entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(next), std::move(back));
        ++next;
        ++count;
        ++kept;
    }
    Send(*component, kMessages[index]);
}

void LifeCycle::TickWalk::Run() {
    for (;;) {
        if (quiet) {
            if (!waiting.empty()) {
                stale = true;
                skipped = true;
            }
        } else {
            FindWaitedAgain();
            if (waited < waiting.size() && (next == count || waiting[waited].place < entries[next].place)) {
                MeetWaiting();
                continue;
            }
        }
        if (next == count) {
            break;
        }
        // The next listed entry: dropped when it no longer ticks, set aside when it waits withdrawn, else kept and,
        // unless suspended, sent the message.
        Component* component = entries[next].component.Get();
        if (!component || !component->running || (component->ignoredTicks & bit)) {
            if (component) {
                component->listedTicks &= ~bit;
            }
            ++next;
            continue;
        }
        reached = entries[next].place;
        if (fixed) {
            life.fixedReached = reached;
        }
        if (component->updatesSuspended && (component->listedTicks & (kWaitsOnBody | kWithdrawn)) &&
            SetAsideIfWithdrawn(*component)) {
            continue;
        }
        entries[kept++] = entries[next++];
        if (!component->updatesSuspended) {
            Send(*component, kMessages[index]);
            // Quiet still while nothing woke or stirred.
            quiet = quiet && life.WaitingQuiet(list, physics);
        }
    }
    Finish();
}

void LifeCycle::TickWalk::Finish() {
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(kept),
                  entries.begin() + static_cast<std::ptrdiff_t>(count));
    if (fixed) {
        life.fixedReached = kPastEveryPlace;
    }
    // Every waiting entry was met in this tick and waits on, and nothing has woken since the tick began: until
    // something does, or one of them is resumed or switched, the next ticks may pass them all by.
    if (!quiet && !skipped && wakesAtStart && physics->NoneWokenSince(*wakesAtStart)) {
        list.quietAt = wakesAtStart;
        list.quietStirs = life.waitingStirs;
    }
}

void LifeCycle::RunTick(Tick tick) {
    RunStarts();
    TickWalk(*this, tick).Run();
    RunStarts();
}

void LifeCycle::StirWaiting(const Component& component) {
    if (component.listedTicks & kWithdrawn) {
        ++waitingStirs;
    }
}

void LifeCycle::Withdraw(Component& component) {
    component.updatesSuspended = true;
    if (!keepsListed) {
        component.listedTicks |= kWithdrawn;
    }
}

void LifeCycle::ResumeWithdrawn(Component& component) {
    if (component.updatesSuspended) {
        StirWaiting(component);
    }
    component.updatesSuspended = false;
}

void LifeCycle::SuspendWhileAsleep(Component& component, const Rigidbody& body) {
    StirWaiting(component);
    Withdraw(component);
    component.listedTicks |= kWaitsOnBody;
    const auto sleeper = FindSleeper(component);
    if (sleeper != sleepers.end()) {
        sleeper->body = body;
        sleeper->asleepAt.reset();
        // Its entries set aside found another body asleep, if any.
        for (TickList& list : ticking) {
            for (WaitingEntry& entry : list.waiting) {
                if (entry.component.Get() == &component) {
                    entry.asleepAt.reset();
                }
            }
        }
    } else {
        sleepers.push_back({&component, body});
    }
}

auto LifeCycle::FindSleeper(const Component& component) -> std::vector<Sleeper>::iterator {
    const std::size_t count = sleepers.size();
    for (std::size_t tried = 0; tried < count; ++tried) {
        const std::size_t index = (sleeperSought + tried) % count;
        if (sleepers[index].component == &component) {
            sleeperSought = index + 1;
            return sleepers.begin() + static_cast<std::ptrdiff_t>(index);
        }
    }
    return sleepers.end();
}

std::optional<std::uint64_t> LifeCycle::WakeIfBodyAwake(Component& component) {
    const auto sleeper = FindSleeper(component);
    if (sleeper == sleepers.end()) {
        component.listedTicks &= ~kWaitsOnBody; // resumed and suspended since, as any other
        return std::nullopt;
    }
    if (const Rigidbody* body = sleeper->body.Get()) {
        // Found asleep, and no body woken since: it sleeps on without being asked.
        const PhysicsSystem* physics = PhysicsSystem::TryGet();
        if (physics && sleeper->asleepAt && physics->NoneWokenSince(*sleeper->asleepAt)) {
            return sleeper->asleepAt;
        }
        if (body->IsSleeping()) {
            sleeper->asleepAt = physics ? std::optional(physics->Wakes()) : std::nullopt;
            return sleeper->asleepAt;
        }
    }
    component.updatesSuspended = false;
    component.listedTicks &= ~kWaitsOnBody;
    sleepers.erase(sleeper);
    return std::nullopt;
}

void LifeCycle::SendApplicationPause(bool paused) {
    for (const Ref<Component>& component : FindObjectsOfType<Component>()) {
        if (component) {
            Send(*component, &Component::OnApplicationPause, paused);
        }
    }
}

void LifeCycle::SendApplicationQuit() {
    for (const Ref<Component>& component : FindObjectsOfType<Component>()) {
        if (component) {
            Send(*component, &Component::OnApplicationQuit);
        }
    }
}

void LifeCycle::DestroyNow(Object& object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
        DestroyObject(*gameObject);
    } else {
        DestroyComponent(static_cast<Component&>(object));
    }
}

void LifeCycle::MarkDying(GameObject& object, std::vector<Ref<Component>>& dying) {
    object.dying = true;
    ForEachComponent(object, [&](Component& component) {
        if (!std::exchange(component.dying, true)) {
            dying.push_back(component);
        }
    });
    for (const Transform* child : object.transform->children) {
        MarkDying(*child->gameObject, dying);
    }
}

void LifeCycle::SendEnd(Component& component) {
    if (std::exchange(component.awake, false)) {
        Send(component, &Component::OnDestroy);
    }
    if (component.listedTicks & kWaitsOnBody) {
        std::erase_if(sleepers, [&](const Sleeper& sleeper) { return sleeper.component == &component; });
    }
    if (std::exchange(component.watchesTransform, false) && component.gameObject->storeIndex < watchers.size()) {
        const std::size_t place = component.gameObject->storeIndex;
        std::erase_if(watchers[place], [&](const Watcher& watcher) { return watcher.component == &component; });
        NoteSolverWrites(place);
    }
    component.StopHostedWork();
}

void LifeCycle::DestroyObject(GameObject& object) {
    if (object.dying) {
        return;
    }
    // Everything below is told before any of it goes, so a last message can still reach its neighbours. Such a
    // message may also put something new below, hence the loop.
    std::vector<Ref<Component>> dying;
    while (MarkDying(object, dying), !dying.empty()) {
        for (const auto step : {&LifeCycle::Refresh, &LifeCycle::SendEnd}) {
            for (const Ref<Component>& component : dying) {
                if (component) {
                    (this->*step)(*component);
                }
            }
        }
        dying.clear();
    }
    if (!object.GetTrackingId().IsAlive()) {
        return; // a last message destroyed an object above
    }
    Transform* parent = object.transform->parent;
    Unlink(*object.transform);
    Bury(object);
    SendChildrenChanged(parent);
}

void LifeCycle::Bury(GameObject& object) {
    for (const Transform* child : object.transform->children) {
        Bury(*child->gameObject);
    }
    ForEachComponent(object, [](Component& component) { component.Expire(); });
    object.Expire();
    object.activeInHierarchy = false;

    const std::size_t index = object.storeIndex;
    objects.back()->storeIndex = index;
    std::swap(objects[index], objects.back());
    std::swap(watchers[index], watchers.back());
    graveyard.push_back(std::move(objects.back()));
    objects.pop_back();
    watchers.pop_back();
    object.storeIndex = kBuried;
}

void LifeCycle::DestroyComponent(Component& component) {
    GameObject& object = *component.gameObject;
    if (&component == object.transform) {
        Log::Error(component, "a transform cannot be destroyed without its object");
        return;
    }
    if (std::exchange(component.dying, true)) {
        return;
    }
    Refresh(component);
    SendEnd(component);
    component.Expire();
    std::erase_if(object.collisionListeners, [&](const auto& entry) { return entry.component == &component; });
    std::erase_if(object.triggerListeners, [&](const auto& entry) { return entry.component == &component; });
    ++GameObject::listenersRevision;
    ++GameObject::componentRemovals;
    const auto owner = std::ranges::find(object.components, &component, &std::unique_ptr<Component>::get);
    graveyard.push_back(std::move(*owner));
    object.components.erase(owner);
}

void LifeCycle::DestroyRoots(Scene& scene) {
    while (!scene.roots.empty()) {
        GameObject& root = *scene.roots.back();
        if (root.dying) {
            Move(*root.transform, nullptr, dormant); // its own last message is unloading the scene
        } else {
            DestroyObject(root);
        }
    }
}

void LifeCycle::FinishFrame() {
    for (; !unloading.empty(); unloading.pop_front()) {
        DestroyRoots(unloading.front());
    }
    const double now = FrameClock::Get().Now();
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        if (const Doomed entry = doomed[i]; entry.object && entry.time <= now) {
            DestroyNow(*entry.object);
            doomed[i].object = {};
        }
    }
    std::erase_if(doomed, [](const Doomed& entry) { return !entry.object; });
    while (!graveyard.empty()) {
        std::exchange(graveyard, {}).clear(); // a destructor may destroy more
    }
}

void LifeCycle::DestroyEverything() {
    while (!scenes.empty()) {
        RemoveScene(scenes.back());
    }
    FinishFrame();
    DestroyRoots(persistent);
    DestroyRoots(dormant);
    FinishFrame();
}

void LifeCycle::HashState(StateHasher& hasher) const {
    for (const Ref<GameObject>& root : RootObjects()) {
        ForEachBelow(*root->transform, [&](const Transform& transform) {
            hasher.AddText(transform.Name());
            hasher.Add(transform.gameObject->activeSelf);
            // The interface's rectangles are what is shown and whether, but not where: a panel laid out anew is
            // the same game. Their numbers are still looked at for any that is not finite.
            if (dynamic_cast<const RectTransform*>(&transform) != nullptr) {
                hasher.Check(transform.localPosition);
                hasher.Check(transform.localRotation);
                hasher.Check(transform.localScale);
                return;
            }
            hasher.Add(transform.localPosition);
            hasher.Add(transform.localRotation);
            hasher.Add(transform.localScale);
        });
    }
}

} // namespace sitework::engine
