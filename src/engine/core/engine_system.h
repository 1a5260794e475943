/// How an area of the engine takes part in the frame.
#pragma once

#include <cassert>

namespace sitework::engine {

class StateHasher;

/// Systems are made before any object and destroyed after the last; engine.cpp lists them in their order.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    /// The clocks have advanced and no game code has run: read the devices.
    virtual void BeginFrame() {}
    /// One physics step, after the components' `FixedUpdate`.
    virtual void FixedStep() {}
    /// After the frame's physics steps: interpolate, deliver interface events.
    virtual void BeforeUpdate() {}
    /// After `Update` and the coroutines.
    virtual void AfterUpdate() {}
    /// After `LateUpdate`: the frame's poses are final.
    virtual void AfterLateUpdate() {}
    virtual void Render() {}
    /// After the end-of-frame coroutines and the deferred destruction: show the picture.
    virtual void EndFrame() {}

    /// Adds whatever state of its own decides how play goes on.
    virtual void HashState(StateHasher&) const {}
};

/// A system that the engine's components can reach: `class PhysicsSystem : public SingleSystem<PhysicsSystem>`.
template <class Derived>
class SingleSystem : public EngineSystem {
public:
    static Derived& Get() {
        assert(instance && "the engine is not running");
        return static_cast<Derived&>(*instance);
    }

    /// Null while no engine runs.
    static Derived* TryGet() { return static_cast<Derived*>(instance); }

protected:
    SingleSystem() { instance = this; }
    ~SingleSystem() override { instance = nullptr; }

private:
    static inline SingleSystem* instance = nullptr;
};

} // namespace sitework::engine
