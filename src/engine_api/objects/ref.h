/// The way to hold on to an object that something else owns.
#pragma once

#include "engine_api/objects/trackable.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <type_traits>

namespace sitework {

/// Thrown when an unset `Ref`, or one whose object is gone, is dereferenced.
class DeadReferenceError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace detail {
[[noreturn]] void ThrowDeadReference(bool wasSet);
}

/// A weak reference: false once its object is destroyed, and throwing if dereferenced then. `T` is a `Trackable`
/// or an interface that one implements; it may be incomplete where the `Ref` is only stored, tested or copied.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U* object) : pointer(object), id(object ? IdOf(*object) : TrackingId{}) {}

    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U& object) : pointer(&object), id(IdOf(object)) {}

    template <class U>
        requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
    Ref(const Ref<U>& other) : pointer(other.Get()), id(other.Id()) {}

    /// `object`, which is `owner` or a part of it that lives and dies with it, such as an interface that it
    /// implements: tracked as `owner`, without a search for the `Trackable` in it.
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U* object, const Trackable& owner) : pointer(object), id(object ? owner.GetTrackingId() : TrackingId{}) {}

    explicit operator bool() const { return id.IsAlive(); }

    T* operator->() const { return &**this; }

    T& operator*() const {
        if (!id.IsAlive()) [[unlikely]] {
            detail::ThrowDeadReference(id.IsSet());
        }
        return *pointer;
    }

    /// The object, or null when there is none. Not to be kept beyond the current call.
    T* Get() const { return id.IsAlive() ? pointer : nullptr; }

    /// The same object as a `U`; unset when it is none.
    template <class U>
    Ref<U> As() const {
        return dynamic_cast<U*>(Get());
    }

    TrackingId Id() const { return id; }

    /// Identity, which outlasts the object: a dead `Ref` still finds its entry in a list or a map.
    /// To ask whether there is an object, test the `Ref` itself.
    bool operator==(const Ref& other) const { return id == other.id; }
    bool operator==(std::nullptr_t) const = delete;

private:
    template <class U>
    static TrackingId IdOf(U& object) {
        if constexpr (std::derived_from<U, Trackable>) {
            return object.GetTrackingId();
        } else {
            return dynamic_cast<const Trackable&>(object).GetTrackingId();
        }
    }

    T* pointer = nullptr;
    TrackingId id;
};

} // namespace sitework

template <class T>
struct std::hash<sitework::Ref<T>> {
    std::size_t operator()(const sitework::Ref<T>& ref) const noexcept { return ref.Id().index; }
};
