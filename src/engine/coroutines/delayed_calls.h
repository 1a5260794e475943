/// The calls that behaviours have put off with `Invoke`.
#pragma once

#include "engine/core/engine_system.h"
#include "engine_api/objects/delegate.h"
#include "engine_api/objects/object.h"

#include <optional>
#include <vector>

namespace sitework::engine {

class DelayedCalls : public SingleSystem<DelayedCalls> {
public:
    void Add(const Object& host, Action call, float delay, std::optional<float> interval);
    /// A null `call` stands for any.
    bool Contains(const Object& host, const Action* call) const;
    void Cancel(const Object& host, const Action* call);

    /// A repeating call comes at most once a frame.
    void RunDue();

private:
    struct Entry {
        Ref<const Object> host;
        Action call;
        double time;
        std::optional<float> interval;

        bool Matches(const Object& owner, const Action* wanted) const {
            return host.Get() == &owner && (!wanted || call == *wanted);
        }
    };

    std::vector<Entry> entries;
};

} // namespace sitework::engine
