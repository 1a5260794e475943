/// Runs file loads off the main thread: one worker per processor core beyond the first. The main thread queues jobs;
/// once a frame the pool hands queued jobs to idle workers and delivers the callbacks of finished ones.
#pragma once

#include "engine_api/system/application.h"
#include "foundation/core/manager.h"
#include "foundation/jobs/worker_job.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

namespace sitework {

/// Queueing, cancelling and delivering happen on the main thread. Each poll delivers at most one finished job and
/// starts at most one job for each worker, so a callback comes one frame after its job started at the earliest.
class WorkerThreadPool final : public Manager<WorkerThreadPool> {
public:
    static constexpr std::size_t kSharedBufferSize = 0x100000; // bytes
    /// A repeatable run hands its jobs out in the same frames on any computer.
    static constexpr int kRepeatableWorkerCount = 3;

    /// Logs the number of workers at start-up.
    bool logWorkers = false;
    /// Each poll waits for the jobs that run, so that a job's callback comes in the frame after it was given however
    /// fast its worker was: what a load brings (a tile's colliders, a mesh) enters a repeatable run in the same frame
    /// every time. Such a run also has the same number of workers on any computer.
    bool waitForJobs = Application::IsRepeatable();

    WorkerThreadPool();
    ~WorkerThreadPool() override;

    static void DescribeFields(FieldTable<WorkerThreadPool>& fields);

    /// Gives the job its id, which is never given again in the run, and queues it unless it waits in its queue.
    std::int32_t QueueJob(std::shared_ptr<WorkerJob> job);
    /// Takes a queued job out, or marks a running one so that its callback is not called. Unknown ids are ignored.
    void CancelJob(std::int32_t id);

    /// Hands out jobs and delivers finished ones; the pool subscribes it to its own per-frame channel.
    void Poll();

    std::size_t WorkerCount() const;
    std::size_t QueuedCount() const { return exclusiveQueue.size() + ordinaryQueue.size(); }

    /// Processors less one, and at least one.
    static int WorkerCountFor(int processorCount);
    static int ProcessorCount();
    /// The buffer that the running exclusive job may use.
    static std::span<std::uint8_t> SharedBuffer();

    /// Starts the workers.
    Routine OnInitialize() override;
    /// Polling starts once the managers are set up, and again when the game starts.
    Routine OnLateInitialize() override;
    Routine OnPrepare() override;
    /// Polling stops when the game is left.
    Routine Deactivate() override;

private:
    struct WorkerSlot;

    void StartWorkers();
    void StopWorkers();
    void Assign(WorkerSlot& slot, std::shared_ptr<WorkerJob> job);
    static void RunWorker(WorkerSlot& slot);

    std::vector<std::unique_ptr<WorkerSlot>> workers;
    std::deque<std::shared_ptr<WorkerJob>> exclusiveQueue;
    std::deque<std::shared_ptr<WorkerJob>> ordinaryQueue;
    std::int32_t nextJobId = 0;
    bool exclusiveRunning = false;
};

} // namespace sitework
