/// A callback that can be compared, and that does nothing once its target is gone.
#pragma once

#include "engine_api/objects/trackable.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

namespace sitework {

template <class Signature>
class Delegate;

/// Built from `{this, &Lamp::Toggle}`, from a free function, or from a lambda. The first two allocate nothing and
/// equal any other delegate built from the same; a lambda equals only its copies. Give a lambda that captures an
/// object that object as its owner: `{this, [this, index] { Select(index); }}`.
template <class Result, class... Args>
class Delegate<Result(Args...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    template <std::derived_from<Trackable> Target, class Method, class Owner>
        requires std::is_function_v<Method> && std::is_invocable_r_v<Result, Method Owner::*, Target&, Args...>
    Delegate(Target* target, Method Owner::* method)
        : guard(target->GetTrackingId()),
          context(const_cast<Owner*>(static_cast<const Owner*>(target))),
          call(&CallMethod<Owner, Method Owner::*>) {
        Store(method);
    }

    Delegate(Result (*function)(Args...)) : call(function ? &CallFunction : nullptr) { Store(function); }

    template <class Function>
        requires(std::is_class_v<Function> && !std::same_as<Function, Delegate> &&
                 std::is_invocable_r_v<Result, Function&, Args...>)
    Delegate(Function function)
        : closure(std::make_shared<Function>(std::move(function))),
          context(closure.get()),
          call(&CallClosure<Function>) {}

    template <class Function>
        requires(std::is_class_v<Function> && std::is_invocable_r_v<Result, Function&, Args...>)
    Delegate(const Trackable* owner, Function function) : Delegate(std::move(function)) {
        guard = owner->GetTrackingId();
    }

    /// Whether a call would reach anything.
    explicit operator bool() const { return call && (!guard.IsSet() || guard.IsAlive()); }

    /// Calls the target. With none, or a dead one, the result is a default value.
    Result operator()(Args... args) const {
        if (!*this) {
            return Result();
        }
        return call(*this, std::forward<Args>(args)...);
    }

    bool operator==(const Delegate& other) const {
        return guard == other.guard && context == other.context && code == other.code;
    }

private:
    template <class Pointer>
    void Store(Pointer pointer) {
        static_assert(sizeof pointer <= sizeof code);
        std::memcpy(code.data(), &pointer, sizeof pointer);
    }

    template <class Pointer>
    Pointer Stored() const {
        Pointer pointer;
        std::memcpy(&pointer, code.data(), sizeof pointer);
        return pointer;
    }

    template <class Owner, class Method>
    static Result CallMethod(const Delegate& self, Args... args) {
        return static_cast<Result>(
            (static_cast<Owner*>(self.context)->*self.Stored<Method>())(std::forward<Args>(args)...));
    }

    static Result CallFunction(const Delegate& self, Args... args) {
        return self.Stored<Result (*)(Args...)>()(std::forward<Args>(args)...);
    }

    template <class Function>
    static Result CallClosure(const Delegate& self, Args... args) {
        const std::shared_ptr<void> running = self.closure; // the call may overwrite this very delegate
        return static_cast<Result>((*static_cast<Function*>(running.get()))(std::forward<Args>(args)...));
    }

    TrackingId guard;
    std::shared_ptr<void> closure;
    void* context = nullptr;
    Result (*call)(const Delegate&, Args...) = nullptr;
    std::array<std::byte, 2 * sizeof(void*)> code{};
};

using Action = Delegate<void()>;

} // namespace sitework
