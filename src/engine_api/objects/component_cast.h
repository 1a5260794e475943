/// Finds the `T` in a component as `dynamic_cast` finds it, at the cost of a table look-up once a class is known.
///
/// Where a `T` lies in a component, if it lies there at all, depends only on the component's own class: every object of
/// that class has the same layout, with one `Component` in it. (A virtual base would move within a component in the
/// middle of its construction or destruction; the game's classes have none.) So the first cast from a component of a
/// class is kept, for each `T`, as the distance from the component to its `T` (or as none), and the next component of
/// that class is answered from the table. A class that the table has no room for is cast again each time, so the
/// answers are always the cast's own.
#pragma once

#include "engine_api/objects/component.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace sitework {
namespace detail {

/// The classes of component met, by `T`. An entry is one word, read and written whole, so that threads that look up
/// components at once only ever find an entry as some thread wrote it: the address of the class's `type_info` in the
/// low bits and, above, the distance to the `T` raised by `kRaise`, or `kNone`.
template <class T>
class ComponentCastTable {
public:
    static T* Cast(Component& component) {
        // Named before its address is taken: the address of `typeid` taken at once in a template is the static type's.
        const std::type_info& type = typeid(component);
        const auto kind = reinterpret_cast<std::uintptr_t>(&type);
        std::atomic<std::uint64_t>& slot = slots[(kind >> 4) % kSlots];
        const std::uint64_t entry = slot.load(std::memory_order_relaxed);
        if ((entry & kAddressMask) == kind) {
            const std::uint64_t distance = entry >> kAddressBits;
            if (distance == kNone) {
                return nullptr;
            }
            char* at = reinterpret_cast<char*>(&component) + (static_cast<std::ptrdiff_t>(distance) - kRaise);
            return reinterpret_cast<T*>(at);
        }
        T* found = dynamic_cast<T*>(&component);
        Keep(slot, kind, component, found);
        return found;
    }

private:
    static constexpr std::size_t kSlots = 32;
    static constexpr int kAddressBits = 48;
    static constexpr std::uint64_t kAddressMask = (std::uint64_t{1} << kAddressBits) - 1;
    static constexpr std::ptrdiff_t kRaise = 0x8000;
    static constexpr std::uint64_t kNone = 0xFFFF;

    static void Keep(std::atomic<std::uint64_t>& slot, std::uintptr_t kind, const Component& component, T* found) {
        if ((kind & ~kAddressMask) != 0) {
            return;
        }
        std::uint64_t distance = kNone;
        if (found) {
            const std::ptrdiff_t offset =
                reinterpret_cast<const volatile char*>(found) - reinterpret_cast<const volatile char*>(&component);
            if (offset <= -kRaise || offset >= kRaise - 1) {
                return;
            }
            distance = static_cast<std::uint64_t>(offset + kRaise);
        }
        slot.store(kind | (distance << kAddressBits), std::memory_order_relaxed);
    }

    static inline std::atomic<std::uint64_t> slots[kSlots]{};
};

} // namespace detail

/// The component as a `T`, a base class or an interface, or null: what `dynamic_cast<T*>` gives.
template <class T>
T* ComponentAs(Component* component) {
    if constexpr (std::is_base_of_v<std::remove_cv_t<T>, Component>) {
        return component;
    } else {
        return component ? detail::ComponentCastTable<std::remove_cv_t<T>>::Cast(*component) : nullptr;
    }
}

} // namespace sitework
