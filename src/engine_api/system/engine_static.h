/// Static state that ends with the engine, so that one program can start the game twice.
#pragma once

#include <memory>

namespace sitework {

namespace detail {
void ResetWithEngine(void (*reset)(void* state), void* state);
}

/// A static `T`, made on first use and dropped when the engine stops. Main thread only.
///
///     namespace { EngineStatic<PoolState> state; }
///     state->free.push_back(item);
template <class T>
class EngineStatic {
public:
    constexpr EngineStatic() = default;

    T& operator*() {
        if (!value) [[unlikely]] {
            value = std::make_unique<T>();
            detail::ResetWithEngine([](void* self) { static_cast<EngineStatic*>(self)->value.reset(); }, this);
        }
        return *value;
    }

    T* operator->() { return &**this; }

private:
    std::unique_ptr<T> value;
};

/// Drops every `EngineStatic` but the `keepOldest`, the youngest first. The engine does so as it starts and stops.
void ResetEngineStatics(std::size_t keepOldest = 0);
std::size_t EngineStaticCount();

} // namespace sitework
