#include "foundation/tasks/task_library_host.h"

#include "engine_api/system/engine_static.h"

namespace sitework {

namespace {

EngineStatic<Ref<TaskLibraryHost>> instance;

} // namespace

TaskLibraryHost& TaskLibraryHost::Instance() {
    Ref<TaskLibraryHost>& host = *instance;
    if (!host) {
        host = FindObjectOfType<TaskLibraryHost>();
    }
    if (!host) {
        host = &GameObject::Create("Task library").AddComponent<TaskLibraryHost>();
        host->Init();
    }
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

void TaskLibraryHost::Update() {
    if (mainDispatcher) {
        mainDispatcher->ProcessTasks();
    }
}

void TaskLibraryHost::OnDestroy() {
    Shutdown();
}

TaskLibraryHost::~TaskLibraryHost() {
    Shutdown();
}

void TaskLibraryHost::Shutdown() {
    // The workers end first, so that none of them queues work on a main queue that is gone.
    workerPool.reset();
    if (mainDispatcher && ThreadDispatcher::Main() == mainDispatcher.get()) {
        ThreadDispatcher::SetMain(nullptr);
    }
    mainDispatcher.reset();
}

} // namespace sitework
