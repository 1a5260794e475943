/// A list of listeners that may be changed, swapped out or destroyed while it is being raised.
#pragma once

#include "engine_api/objects/delegate.h"
#include "engine_api/objects/subscription.h"
#include "engine_api/system/log.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace sitework {

/// Listeners are called in the order of adding. One that is removed during a raise is not called any more; one that
/// is added waits for the next raise; one that throws is logged and the rest still run.
template <class... Args>
class Event {
public:
    using Listener = Delegate<void(Args...)>;

    Event() = default;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    /// Adds the listener, unless an equal one is there already.
    void Add(Listener listener) {
        if (!list) {
            list = std::make_shared<List>();
        }
        list->DropDead();
        if (listener && !Contains(listener)) {
            list->listeners.push_back(std::move(listener));
        }
    }

    void Remove(const Listener& listener) {
        if (list) {
            list->Remove(listener);
        }
    }

    /// Adds the listener for as long as the result is kept.
    Subscription Subscribe(Listener listener) {
        Add(listener);
        return Subscription([weakList = std::weak_ptr(list), listener] {
            if (const auto stillThere = weakList.lock()) {
                stillThere->Remove(listener);
            }
        });
    }

    void Clear() {
        if (list) {
            std::fill(list->listeners.begin(), list->listeners.end(), Listener());
        }
    }

    bool Contains(const Listener& listener) const {
        return list && std::find(list->listeners.begin(), list->listeners.end(), listener) != list->listeners.end();
    }

    bool HasListeners() const {
        return list && std::any_of(list->listeners.begin(), list->listeners.end(),
                                   [](const Listener& listener) { return static_cast<bool>(listener); });
    }

    void Raise(Args... args) const {
        const std::shared_ptr<List> raised = list;
        if (!raised) {
            return;
        }
        ++raised->depth;
        for (std::size_t i = 0, count = raised->listeners.size(); i < count; ++i) {
            const Listener listener = raised->listeners[i];
            RunGuarded([&] { listener(args...); });
        }
        --raised->depth;
    }

private:
    /// Removing only blanks an entry, so that a raise in progress keeps its place.
    struct List {
        std::vector<Listener> listeners;
        int depth = 0;

        void Remove(Listener listener) { std::replace(listeners.begin(), listeners.end(), listener, Listener()); }

        void DropDead() {
            if (depth == 0) {
                std::erase_if(listeners, [](const Listener& listener) { return !listener; });
            }
        }
    };

    std::shared_ptr<List> list;
};

} // namespace sitework
