/// A named, typed point of publishing and subscribing: game code raises it with a sender and a payload, and every
/// handler is called with that payload, the highest priority first and, within one priority, in order of subscribing.
///
///     EventChannelRegistry::LevelChanged += {this, &TaskScheduler::OnLevelChanged};
///     EventChannelRegistry::LevelChanged.Raise(this, {newLevel});
#pragma once

#include "engine_api/objects/delegate.h"
#include "engine_api/objects/object.h"
#include "engine_api/system/log.h"
#include "foundation/events/event_channel_base.h"
#include "foundation/events/game_event_args.h"

#include <any>
#include <array>
#include <concepts>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

namespace sitework {

namespace detail {
std::string DescribeFailure(const std::exception_ptr& failure);
const Object* AsObject(const Ref<Trackable>& sender);
std::string TypeNames(std::span<const std::type_info* const> types);
} // namespace detail

/// A handler is held once; one whose object has been destroyed is passed over. Handlers may subscribe and
/// unsubscribe, themselves too, while the channel is raised: the raise goes on over the handlers it began with, so
/// one added waits for the next raise and one removed, if still alive, is called in this one.
template <std::derived_from<GameEventArgs> Payload>
class EventChannel final : public EventChannelBase {
public:
    using Handler = Delegate<void(const Payload&)>;

    explicit EventChannel(std::string_view name) : EventChannelBase(name) {}

    /// A second subscription of the same handler is refused with a note in the log.
    void Add(Handler handler, int priority = 0) {
        EnsureDirectory();
        if (!handler) {
            return;
        }
        if (Contains(handler)) {
            Log::Info("a handler is subscribed to {} already", Name());
            return;
        }
        auto rebuilt = std::make_shared<std::vector<Entry>>();
        const std::vector<Entry>* current = handlers.get();
        rebuilt->reserve((current ? current->size() : 0) + 1);
        bool placed = false;
        if (current) {
            for (const Entry& entry : *current) {
                if (!placed && entry.priority < priority) {
                    rebuilt->push_back({handler, priority});
                    placed = true;
                }
                rebuilt->push_back(entry);
            }
        }
        if (!placed) {
            rebuilt->push_back({std::move(handler), priority});
        }
        handlers = std::move(rebuilt);
    }

    void Remove(const Handler& handler) {
        if (!Contains(handler)) {
            return;
        }
        auto rebuilt = std::make_shared<std::vector<Entry>>();
        rebuilt->reserve(handlers->size() - 1);
        for (const Entry& entry : *handlers) {
            if (!(entry.handler == handler)) {
                rebuilt->push_back(entry);
            }
        }
        handlers = rebuilt->empty() ? nullptr : std::move(rebuilt);
    }

    bool Contains(const Handler& handler) const {
        if (!handlers) {
            return false;
        }
        for (const Entry& entry : *handlers) {
            if (entry.handler == handler) {
                return true;
            }
        }
        return false;
    }

    void Clear() override { handlers = nullptr; }

    /// Handlers whose objects are alive.
    std::size_t Count() const {
        std::size_t count = 0;
        if (handlers) {
            for (const Entry& entry : *handlers) {
                count += entry.handler ? 1 : 0;
            }
        }
        return count;
    }

    /// Priority 0, the priority of every subscription of the game.
    EventChannel& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }

    EventChannel& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }

    /// Every handler gets the same payload. A handler that fails is logged, with the sender as the context when it
    /// is an object of the scene, and the others still run; the raiser never sees the failure. Allocates nothing.
    void Raise(Ref<Trackable> sender, Payload payload) const {
        ForEachRaisedHandler([&](const Handler& handler) {
            payload.sender = sender;
            try {
                handler(payload);
            } catch (...) {
                LogFailure(sender, std::current_exception());
            }
        });
    }

    /// Raises with a fresh payload for each handler, filled from `values`, one for each of `Payload::kParameters`
    /// and of exactly its type. Wrong values are logged and call nothing.
    void RaiseWithValues(Ref<Trackable> sender, std::span<const std::any> values) const {
        ForEachRaisedHandler([&](const Handler& handler) {
            try {
                if (values.size() != kParameterCount) {
                    Log::Info("{} values for {} parameters", values.size(), kParameterCount);
                    const std::string expected = detail::TypeNames(ParameterTypes());
                    if (const Object* context = detail::AsObject(sender)) {
                        Log::Error(*context, "{} takes the values ({}), not those given", Name(), expected);
                    } else {
                        Log::Error("{} takes the values ({}), not those given", Name(), expected);
                    }
                    return;
                }
                if (const std::size_t mismatch = FirstMismatch(values); mismatch < kParameterCount) {
                    Log::Error("{} was given a value of the wrong type at position {}", Name(), mismatch);
                    return;
                }
                Payload payload = FromValues(values, std::make_index_sequence<kParameterCount>());
                payload.sender = sender;
                handler(payload);
            } catch (...) {
                Log::Error("a handler of {} failed: {}", Name(), detail::DescribeFailure(std::current_exception()));
            }
        });
    }

private:
    struct Entry {
        Handler handler;
        int priority = 0;
    };

    /// Calls `call` with each handler that the channel held as the raise began: those that come or go meanwhile
    /// change the next raise, not this one.
    template <class Call>
    void ForEachRaisedHandler(Call&& call) const {
        const std::shared_ptr<const std::vector<Entry>> raised = handlers;
        if (!raised) {
            return;
        }
        for (const Entry& entry : *raised) {
            if (entry.handler) {
                call(entry.handler);
            }
        }
    }

    static constexpr std::size_t kParameterCount = std::tuple_size_v<decltype(Payload::kParameters)>;

    template <class Member>
    struct MemberType;
    template <class Value, class Owner>
    struct MemberType<Value Owner::*> {
        using type = Value;
    };
    template <std::size_t Index>
    using ParameterType =
        typename MemberType<std::remove_cvref_t<decltype(std::get<Index>(Payload::kParameters))>>::type;

    static std::span<const std::type_info* const> ParameterTypes() {
        static constexpr auto types = []<std::size_t... Index>(std::index_sequence<Index...>) {
            return std::array<const std::type_info*, kParameterCount>{&typeid(ParameterType<Index>)...};
        }(std::make_index_sequence<kParameterCount>());
        return types;
    }

    static std::size_t FirstMismatch(std::span<const std::any> values) {
        const std::span<const std::type_info* const> types = ParameterTypes();
        for (std::size_t j = 0; j < kParameterCount; ++j) {
            if (values[j].type() != *types[j]) {
                return j;
            }
        }
        return kParameterCount;
    }

    template <std::size_t... Index>
    static Payload FromValues(std::span<const std::any> values, std::index_sequence<Index...>) {
        Payload payload{};
        ((payload.*std::get<Index>(Payload::kParameters) = std::any_cast<ParameterType<Index>>(values[Index])), ...);
        return payload;
    }

    void LogFailure(const Ref<Trackable>& sender, const std::exception_ptr& failure) const {
        if (const Object* context = detail::AsObject(sender)) {
            Log::Error(*context, "a handler of {} failed: {}", Name(), detail::DescribeFailure(failure));
        } else {
            Log::Error("a handler of {} failed: {}", Name(), detail::DescribeFailure(failure));
        }
    }

    /// Replaced, never changed in place, so that a raise keeps the list that it began with.
    std::shared_ptr<const std::vector<Entry>> handlers;
};

} // namespace sitework
