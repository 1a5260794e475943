#include "foundation/tasks/task_library_host.h"

#include "engine_api/resources/field_table.h"
#include "engine_api/system/application.h"
#include "engine_api/system/engine_static.h"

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
    // A repeatable run hands results back in the frame after their work was queued, however fast the computer.
    if (workerPool && Application::IsRepeatable()) {
        workerPool->WaitUntilIdle();
    }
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
