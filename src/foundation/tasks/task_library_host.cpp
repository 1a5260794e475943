// The task library's anchor in the engine: a hidden object, made on first use on the main thread, that owns the main
// thread's queue and the worker pool, drains the queue once a frame and ends the workers with the engine.
#include "foundation/tasks/task_library_host.h"

#include "engine_api/resources/field_table.h"
#include "engine_api/system/application.h"
#include "engine_api/system/engine_static.h"

#include <algorithm>
#include <thread>

namespace sitework {

namespace {

EngineStatic<Ref<TaskLibraryHost>> instance;

} // namespace

SITEWORK_COMPONENT(TaskLibraryHost);

TaskLibraryHost& TaskLibraryHost::Instance() {
    Ref<TaskLibraryHost>& host = *instance;
    if (!host) {
        host = FindObjectOfType<TaskLibraryHost>();
    }
    if (!host) {
        host = &GameObject::Create("Task library").AddComponent<TaskLibraryHost>();
    }
    host->Init(); // also a host that a scene brought
    return *host;
}

void TaskLibraryHost::Init() {
    if (!mainDispatcher) {
        mainDispatcher = std::make_unique<ThreadDispatcher>();
        ThreadDispatcher::SetMain(mainDispatcher.get());
    }
    if (!workerPool) {
        workerPool = std::make_unique<TaskWorker>();
    }
}

LibraryThread& TaskLibraryHost::StartThread(std::function<void(LibraryThread&)> action) {
    TaskLibraryHost& host = Instance();
    return *host.threads.emplace_back(std::make_unique<ActionThread>(std::move(action), host.mainDispatcher.get()));
}

void TaskLibraryHost::Update() {
    // A repeatable run hands results back in the frame after their work was queued, however fast the computer.
    if (workerPool && Application::IsRepeatable()) {
        workerPool->WaitUntilIdle();
    }
    if (mainDispatcher) {
        mainDispatcher->ProcessTasks();
    }
    std::erase_if(threads, [](const std::unique_ptr<LibraryThread>& thread) { return !thread->IsAlive(); });
}

void TaskLibraryHost::OnDestroy() {
    Shutdown();
}

TaskLibraryHost::~TaskLibraryHost() {
    Shutdown();
}

void TaskLibraryHost::Shutdown() {
    // Threads and workers end first, so that none of them queues work on a main queue that is gone. A thread that
    // waits for the main queue is let go: its task ends failed.
    for (const std::unique_ptr<LibraryThread>& thread : threads) {
        thread->Exit();
    }
    while (
        std::ranges::any_of(threads, [](const std::unique_ptr<LibraryThread>& thread) { return thread->IsAlive(); })) {
        if (mainDispatcher) {
            for (const std::shared_ptr<Task>& task : mainDispatcher->TakeTasks(0)) {
                task->Abort();
            }
        }
        std::this_thread::yield();
    }
    threads.clear();
    workerPool.reset();
    if (mainDispatcher && ThreadDispatcher::Main() == mainDispatcher.get()) {
        ThreadDispatcher::SetMain(nullptr);
    }
    mainDispatcher.reset();
}

} // namespace sitework
