// Runs file loads off the main thread: one worker per processor core beyond the first.
#include "foundation/jobs/worker_thread_pool.h"

#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/system/system_info.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace sitework {

/// Shared by the main thread and one worker. The worker holds the lock while it runs a job; the main thread holds it
/// while it gives one.
struct WorkerThreadPool::WorkerSlot {
    std::mutex lock;
    std::condition_variable wake;
    std::shared_ptr<WorkerJob> job; // written by the main thread, under the lock
    bool startPending = false;      // under the lock
    bool quit = false;              // under the lock
    std::atomic<bool> done = false;
    bool idle = true; // main thread only
    std::thread thread;
};

WorkerThreadPool::WorkerThreadPool() = default;

WorkerThreadPool::~WorkerThreadPool() {
    StopWorkers();
}

void WorkerThreadPool::DescribeFields(FieldTable<WorkerThreadPool>& fields) {
    fields.Inherit<ManagerBase>();
    fields.Add("logWorkers", &WorkerThreadPool::logWorkers);
}

int WorkerThreadPool::WorkerCountFor(int processorCount) {
    return processorCount >= 2 ? processorCount - 1 : 1;
}

int WorkerThreadPool::ProcessorCount() {
    return SystemInfo::ProcessorCount();
}

std::span<std::uint8_t> WorkerThreadPool::SharedBuffer() {
    static std::vector<std::uint8_t> buffer(kSharedBufferSize);
    return buffer;
}

std::size_t WorkerThreadPool::WorkerCount() const {
    return workers.size();
}

Routine WorkerThreadPool::OnInitialize() {
    StartWorkers();
    co_return;
}

Routine WorkerThreadPool::OnLateInitialize() {
    AddUpdate({this, &WorkerThreadPool::Poll});
    co_return;
}

Routine WorkerThreadPool::OnPrepare() {
    AddUpdate({this, &WorkerThreadPool::Poll});
    co_return;
}

Routine WorkerThreadPool::Deactivate() {
    RemoveUpdate({this, &WorkerThreadPool::Poll});
    co_return;
}

void WorkerThreadPool::StartWorkers() {
    if (!workers.empty()) {
        return;
    }
    const int count = waitForJobs ? kRepeatableWorkerCount : WorkerCountFor(ProcessorCount());
    if (logWorkers) {
        if (count == 1) {
            Log::Info("the job pool runs one worker");
        } else {
            Log::Info("the job pool runs {} workers", count);
        }
    }
    for (int i = 0; i < count; ++i) {
        WorkerSlot& slot = *workers.emplace_back(std::make_unique<WorkerSlot>());
        slot.thread = std::thread(&WorkerThreadPool::RunWorker, std::ref(slot));
    }
}

// A worker that has a job given but not yet taken runs it before it sees that it must end.
void WorkerThreadPool::StopWorkers() {
    for (const std::unique_ptr<WorkerSlot>& slot : workers) {
        {
            const std::lock_guard hold(slot->lock);
            slot->quit = true;
        }
        slot->wake.notify_one();
    }
    for (const std::unique_ptr<WorkerSlot>& slot : workers) {
        slot->thread.join();
    }
    workers.clear();
}

void WorkerThreadPool::RunWorker(WorkerSlot& slot) {
    std::unique_lock hold(slot.lock);
    for (;;) {
        slot.wake.wait(hold, [&slot] { return slot.startPending || slot.quit; });
        if (!slot.startPending) {
            return;
        }
        slot.startPending = false;
        if (slot.job) {
            try {
                slot.job->Execute();
            } catch (...) {
                // The callback is still called, and it checks the job's result itself.
            }
            slot.done.store(true, std::memory_order_release);
            slot.done.notify_one();
        }
    }
}

std::int32_t WorkerThreadPool::QueueJob(std::shared_ptr<WorkerJob> job) {
    const std::int32_t id = nextJobId++;
    job->id = id;
    // A job queued again before it ran keeps its one place, under its new id.
    std::deque<std::shared_ptr<WorkerJob>>& queue = job->IsExclusive() ? exclusiveQueue : ordinaryQueue;
    if (std::find(queue.begin(), queue.end(), job) == queue.end()) {
        queue.push_back(std::move(job));
    }
    return id;
}

void WorkerThreadPool::CancelJob(std::int32_t id) {
    for (std::deque<std::shared_ptr<WorkerJob>>* queue : {&exclusiveQueue, &ordinaryQueue}) {
        const auto found = std::find_if(queue->begin(), queue->end(),
                                        [id](const std::shared_ptr<WorkerJob>& job) { return job->id == id; });
        if (found != queue->end()) {
            (*found)->cancelled.store(true, std::memory_order_release);
            queue->erase(found);
            return;
        }
    }
    for (const std::unique_ptr<WorkerSlot>& slot : workers) {
        if (!slot->idle && slot->job && slot->job->id == id) {
            slot->job->cancelled.store(true, std::memory_order_release);
            return;
        }
    }
}

void WorkerThreadPool::Assign(WorkerSlot& slot, std::shared_ptr<WorkerJob> job) {
    {
        const std::lock_guard hold(slot.lock);
        slot.job = std::move(job);
        slot.done.store(false, std::memory_order_relaxed);
        slot.startPending = true;
    }
    slot.idle = false;
    slot.wake.notify_one();
}

void WorkerThreadPool::Poll() {
    for (const std::unique_ptr<WorkerSlot>& worker : workers) {
        WorkerSlot& slot = *worker;
        if (!slot.idle && waitForJobs) {
            slot.done.wait(false, std::memory_order_acquire);
        }
        if (!slot.idle && slot.done.load(std::memory_order_acquire)) {
            std::shared_ptr<WorkerJob> finished;
            {
                const std::lock_guard hold(slot.lock);
                finished = std::exchange(slot.job, nullptr);
                slot.done.store(false, std::memory_order_relaxed);
            }
            slot.idle = true;
            if (finished->IsExclusive()) {
                exclusiveRunning = false;
            }
            // The slot is free before the callback, so one that throws is logged once, not delivered again.
            if (!finished->IsCancelled()) {
                RunGuarded([&] { finished->completed(*finished); }, this);
            }
        }
        if (!slot.idle) {
            continue;
        }
        if (!exclusiveRunning && !exclusiveQueue.empty()) {
            std::shared_ptr<WorkerJob> job = std::move(exclusiveQueue.front());
            exclusiveQueue.pop_front();
            exclusiveRunning = true;
            Assign(slot, std::move(job));
        } else if (!ordinaryQueue.empty()) {
            std::shared_ptr<WorkerJob> job = std::move(ordinaryQueue.front());
            ordinaryQueue.pop_front();
            Assign(slot, std::move(job));
        }
    }
}

SITEWORK_COMPONENT(WorkerThreadPool);

} // namespace sitework
