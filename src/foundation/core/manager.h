/// The singleton manager of type `T`: the base of the game's managers, one of each in a scene, each reached through
/// `T::Instance()`.
///
///     class FleetManager final : public Manager<FleetManager> { ... };
///
///     void FleetManager::DescribeFields(FieldTable<FleetManager>& fields) {
///         fields.Inherit<ManagerBase>(); // priority, persistent
///     }
///     SITEWORK_COMPONENT(FleetManager);
#pragma once

#include "engine_api/objects/ref.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "foundation/core/manager_base.h"
#include "foundation/core/memory_util.h"

#include <type_traits>

namespace sitework {

template <class T>
class Manager : public ManagerBase {
public:
    /// The manager of type `T` that woke last; unset before that and once it is destroyed.
    static Ref<T> Instance() { return typeState->instance; }

    /// Whether a manager of type `T` has finished its set-up since one last woke.
    static bool IsTypeInitialized() { return typeState->initialized; }

    /// Set-up once for the type: a later run, started because some other manager woke, passes it over.
    Routine Initialize() override {
        if (typeState->initialized) {
            co_return;
        }
        co_await OnInitialize();
        co_await OnLateInitialize();
        MarkInitialized();
    }

    /// Marks this manager and its type as set up, and gives back the memory that the set-up left behind.
    void MarkInitialized() {
        MemoryUtil::CollectIfGrown();
        MarkInitializedFlag();
        typeState->initialized = true;
        MemoryUtil::CollectIfGrown();
    }

    virtual void OnNotify() {}

protected:
    Manager() = default;

    /// Registers this as the instance. Derived managers that wake call this base first.
    void Awake() override {
        static_assert(std::is_base_of_v<Manager<T>, T>, "a manager derives from Manager of its own type");
        TypeState& state = *typeState;
        if (state.instance && state.instance.Get() != this) {
            Log::Error(*state.instance, "a second manager of the type of {} woke; it replaces this one", Describe());
        }
        state.instance = static_cast<T*>(this);
        ClearInitializedFlag();
        state.initialized = false;
        ResetFramework();
    }

    /// The first manager of the scene to start runs the initialisation of all. Derived managers call this base.
    void Start() override { StartInitializationOnce(); }

private:
    struct TypeState {
        Ref<T> instance;
        bool initialized = false;
    };

    inline static EngineStatic<TypeState> typeState;
};

} // namespace sitework
