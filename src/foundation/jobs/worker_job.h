/// A piece of work for a worker thread of the job pool: its work runs there, its completion callback on the main
/// thread. Derived jobs keep their results in fields of their own.
#pragma once

#include "engine_api/objects/delegate.h"

#include <any>
#include <atomic>
#include <cstdint>

namespace sitework {

class WorkerJob {
public:
    using Callback = Delegate<void(WorkerJob&)>;

    WorkerJob(std::any argument, Callback completed) : argument(std::move(argument)), completed(std::move(completed)) {}
    virtual ~WorkerJob() = default;
    WorkerJob(const WorkerJob&) = delete;
    WorkerJob& operator=(const WorkerJob&) = delete;

    /// The work, on a worker thread. It may use only its own fields and what it opens itself.
    virtual void Execute() = 0;
    /// At most one exclusive job runs at a time, so those may use the pool's shared buffer.
    virtual bool IsExclusive() const { return false; }

    /// Given by the pool when it queues the job; the handle to cancel it by.
    std::int32_t Id() const { return id; }
    /// What the job works on: a file's name, as a rule. Throws `std::bad_any_cast` when it is no `T`.
    template <class T>
    const T& Argument() const {
        return std::any_cast<const T&>(argument);
    }
    /// A cancelled job's callback is not called. Its work, once begun, runs to its end.
    bool IsCancelled() const { return cancelled.load(std::memory_order_acquire); }

private:
    friend class WorkerThreadPool;

    std::int32_t id = 0;
    std::any argument;
    std::atomic<bool> cancelled = false;
    Callback completed;
};

/// A job that has the pool's shared buffer to itself from its start until its callback has returned.
class ExclusivePoolJob : public WorkerJob {
public:
    using WorkerJob::WorkerJob;
    bool IsExclusive() const final { return true; }
};

} // namespace sitework
