/// A listener's place on an event, given up when this is destroyed.
#pragma once

#include "engine_api/objects/delegate.h"

#include <utility>

namespace sitework {

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(Action cancel) : cancel(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : cancel(std::exchange(other.cancel, {})) {}
    ~Subscription() { Cancel(); }

    Subscription& operator=(Subscription&& other) noexcept {
        Cancel();
        cancel = std::exchange(other.cancel, {});
        return *this;
    }

    void Cancel() { std::exchange(cancel, {})(); }
    bool IsActive() const { return static_cast<bool>(cancel); }

private:
    Action cancel;
};

} // namespace sitework
