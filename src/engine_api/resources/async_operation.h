/// A load that ends in a later frame. Files are parsed on a worker; the result is made on the main thread.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/ref.h"

#include <memory>

namespace sitework {

class Asset;
class GameObject;

class AsyncOperation {
public:
    struct State {
        bool done = false;
        float progress = 0;
        std::shared_ptr<Asset> asset;
        Ref<GameObject> prefab;
    };

    AsyncOperation() = default;
    explicit AsyncOperation(std::shared_ptr<const State> state) : state(std::move(state)) {}

    /// A load that failed is done too: its error is in the log and it has no result.
    bool IsDone() const { return !state || state->done; }
    float Progress() const { return IsDone() ? 1 : state->progress; }

    /// Await a named operation, not the call that makes it.
    Routine operator co_await() const { return UntilDone(*this); }

protected:
    std::shared_ptr<const State> state;

private:
    static Routine UntilDone(AsyncOperation operation);
};

template <class T>
class AssetRequest : public AsyncOperation {
public:
    using AsyncOperation::AsyncOperation;
    std::shared_ptr<T> Result() const { return state ? std::static_pointer_cast<T>(state->asset) : nullptr; }
};

class PrefabRequest : public AsyncOperation {
public:
    using AsyncOperation::AsyncOperation;
    Ref<GameObject> Result() const { return state ? state->prefab : Ref<GameObject>(); }
};

} // namespace sitework
