// Queues of tasks: a thread's own queue, drained when that thread chooses (the main thread's once a frame), and the
// worker pool's, drained by its threads.
#include "foundation/tasks/dispatcher.h"

#include <algorithm>
#include <iterator>

namespace sitework {

namespace {

ThreadDispatcher* mainDispatcher = nullptr;
thread_local Task* currentTask = nullptr;
// Set once by each pool thread as it starts and null on other threads, which sends `Task::Run` on
// to the library's pool.
thread_local TaskWorker* currentPool = nullptr;

} // namespace

void DispatcherBase::AddTask(std::shared_ptr<Task> task) {
    {
        std::scoped_lock hold(mutex);
        if (lockCount > 0) {
            pending.push_back(std::move(task));
            return;
        }
        queue.push_back(std::move(task));
        if (order != TaskOrder::Arrival) {
            SortQueue();
        }
    }
    dataSignal.notify_all();
}

// The stable sort keeps arrival order among equals: priorities 1, 0, 1 become 0, 1, 1, with the
// two ones still as they came.
void DispatcherBase::SortQueue() {
    std::stable_sort(queue.begin(), queue.end(), [](const std::shared_ptr<Task>& a, const std::shared_ptr<Task>& b) {
        return a->priority < b->priority;
    });
}

void DispatcherBase::Lock() {
    std::scoped_lock hold(mutex);
    ++lockCount;
}

void DispatcherBase::Unlock() {
    {
        std::scoped_lock hold(mutex);
        // The decrement stands first so that it happens even when nothing waits aside. After two
        // `Lock` calls, the first `Unlock` goes from 2 to 1 and leaves `pending` alone; the second
        // reaches 0 and queues it.
        if (--lockCount > 0 || pending.empty()) {
            return;
        }
        std::move(pending.begin(), pending.end(), std::back_inserter(queue));
        pending.clear();
        if (order != TaskOrder::Arrival) {
            SortQueue();
        }
    }
    dataSignal.notify_all();
}

std::vector<std::shared_ptr<Task>> DispatcherBase::Split(std::size_t divisor) {
    // Integer division: 7 tasks for 2 takers give 3, but 1 task gives 0, which `TakeTasks` reads
    // as all. Each call locks on its own, so the queue may change in between; `TakeTasks` caps the
    // count at what is there.
    return TakeTasks(TaskCount() / (divisor == 0 ? 2 : divisor));
}

std::shared_ptr<Task> DispatcherBase::Dispatch(std::function<void()> action) {
    CheckAccess();
    std::shared_ptr<Task> task = Task::Create(std::move(action));
    AddTask(task);
    return task;
}

std::size_t DispatcherBase::TaskCount() const {
    std::scoped_lock hold(mutex);
    return queue.size();
}

std::vector<std::shared_ptr<Task>> DispatcherBase::TakeTasks(std::size_t count) {
    std::scoped_lock hold(mutex);
    const std::size_t taken = count == 0 ? queue.size() : std::min(count, queue.size());
    std::vector<std::shared_ptr<Task>> tasks(std::make_move_iterator(queue.begin()),
                                             std::make_move_iterator(queue.begin() + static_cast<long>(taken)));
    queue.erase(queue.begin(), queue.begin() + static_cast<long>(taken));
    return tasks;
}

void ThreadDispatcher::RunOne(Task& task) {
    // A task may itself drain a queue on this thread, so the outer task becomes current again when
    // the inner one returns.
    Task* const previous = currentTask;
    currentTask = &task;
    task.DoInternal();
    currentTask = previous;
    if (order == TaskOrder::ByPriorityAfterRunsToo) {
        std::scoped_lock hold(mutex);
        SortQueue();
    }
}

void ThreadDispatcher::ProcessTasks() {
    // The whole batch leaves the queue before its first task runs, so a sort after a run cannot
    // reorder it.
    for (const std::shared_ptr<Task>& task : TakeTasks(0)) {
        RunOne(*task);
    }
}

bool ThreadDispatcher::ProcessNextTask() {
    std::vector<std::shared_ptr<Task>> next = TakeTasks(1);
    if (next.empty()) {
        return false;
    }
    RunOne(*next.front());
    return true;
}

ThreadDispatcher* ThreadDispatcher::Main() {
    return mainDispatcher;
}

void ThreadDispatcher::SetMain(ThreadDispatcher* dispatcher) {
    mainDispatcher = dispatcher;
}

Task* ThreadDispatcher::CurrentTask() {
    return currentTask;
}

int TaskWorker::DefaultThreadCount() {
    // `hardware_concurrency` may give 0 when it cannot tell; that still makes 2 threads.
    return 2 * static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

TaskWorker::TaskWorker(int threadCount) {
    const int count = threadCount > 0 ? threadCount : DefaultThreadCount();
    threads.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([this] { RunWorker(); });
    }
}

TaskWorker::~TaskWorker() {
    // The threads must be joined while `running` and `idleSignal` still exist, since workers use
    // both after each task.
    Dispose();
}

TaskWorker* TaskWorker::Current() {
    return currentPool;
}

void TaskWorker::RunWorker() {
    currentPool = this;
    std::unique_lock hold(mutex);
    while (true) {
        dataSignal.wait(hold, [this] { return quit || !queue.empty(); });
        if (quit) {
            return;
        }
        std::shared_ptr<Task> task = std::move(queue.front());
        queue.pop_front();
        // Listed under the same hold of the mutex that took it off the queue; otherwise
        // `WaitUntilIdle` could find both empty while this task is about to run.
        running.push_back(task);
        hold.unlock();
        task->DoInternal();
        hold.lock();
        running.erase(std::find(running.begin(), running.end(), task));
        if (running.empty() && queue.empty()) {
            idleSignal.notify_all();
        }
    }
}

void TaskWorker::WaitUntilIdle() {
    std::unique_lock hold(mutex);
    idleSignal.wait(hold, [this] { return quit || (queue.empty() && running.empty()); });
}

void TaskWorker::Dispose() {
    {
        std::scoped_lock hold(mutex);
        if (quit) {
            return;
        }
        quit = true;
        queue.clear();
        for (const std::shared_ptr<Task>& task : running) {
            task->Abort();
        }
    }
    dataSignal.notify_all();
    // Destroying a `std::jthread` joins it. This happens outside the mutex because a worker must
    // lock it again after its task before it can see `quit`.
    threads.clear();
}

} // namespace sitework
