// Captures the game's errors for the report service, once a remote switch has turned it on: at the menu start the game
// posts its platform and version to the switch address, and only an answer of the expected text registers the capture.
#include "services/reports/log_capture.h"

#include "data/config/app_config.h"
#include "data/config/game_flags.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/system_info.h"
#include "services/reports/bug_report_outbox.h"
#include "services/service_settings.h"

#include <fmt/format.h>

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace sitework {

namespace {

// Turns log messages into error records and posts them as web forms, around one mutex-guarded
// state shared by the log callback, the frame tick and the sender. Ordinary lines pass through a
// short history; an error takes that history with it, is dropped when it repeats, and otherwise
// joins a capped queue. Sending takes the whole queue under the lock but builds and starts the
// posts after releasing it. The mutex is not recursive, so code that holds it must not call the
// methods here that lock it.
struct CaptureState {
    std::mutex mutex;
    std::deque<std::string> recent;
    std::vector<CaptureRecord> queue;
    // The latest error captured from the log, kept after the queue is sent, so an error that
    // repeats without a break is not queued again.
    std::optional<CaptureRecord> last;
    // Doubles as the registered flag: the capture is on exactly while this is set.
    std::unique_ptr<LogSink> sink;
    // Called with the mutex held, so the function must not use the LogCapture methods that lock
    // it.
    std::function<CaptureContext()> context;
    /// Where the game runs: only there is the player's place asked for.
    std::thread::id mainThread;
};
EngineStatic<CaptureState> state;

constexpr std::string_view kPlatform = "linux";

std::string Cleaned(std::string_view text) {
    std::string cleaned(text);
    for (char& c : cleaned) {
        if (c == '"') {
            c = '\'';
        } else if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return cleaned;
}

std::string_view TypeName(LogType type) {
    switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Info: return "Log";
    case LogType::Exception: return "Exception";
    }
    return "Log";
}

void EnqueueLocked(CaptureRecord record) {
    state->queue.push_back(std::move(record));
    // One record comes in per call, so removing one is enough: the 51st pushes out the oldest and
    // 50 remain.
    if (state->queue.size() > LogCapture::kQueueLimit) {
        state->queue.erase(state->queue.begin());
    }
}

/// The error upload also needs the device registered; the address and the consent are the reports' own.
bool CanSend() {
    return LogCapture::IsRegistered() && BugReportOutbox::CanSend();
}

WebRequest Form(std::vector<WebFormField> fields, std::string_view address) {
    WebRequest request = BugReportOutbox::ReportPost(std::string(address));
    request.fields = std::move(fields);
    request.maxBytes = 4096;
    return request;
}

/// One form after the other; a failed post is not retried.
void SendForms(std::shared_ptr<std::vector<WebRequest>> forms, std::size_t index) {
    if (index >= forms->size()) {
        return;
    }
    // The callback shares ownership of the list until the last post is answered, and starts the
    // next form without looking at the answer. With five forms the indexes run from 0 to 4, and 5
    // ends the chain.
    WebClient::Start(std::move((*forms)[index]), [forms, index](WebResponse&) { SendForms(forms, index + 1); });
}

} // namespace

void LogCapture::SetContextSource(std::function<CaptureContext()> source) {
    const std::lock_guard lock(state->mutex);
    state->context = std::move(source);
    // Call this from the main thread: OnLogMessage uses the source only on the thread noted here.
    state->mainThread = std::this_thread::get_id();
}

void LogCapture::CheckRemoteEnable() {
    const std::string address = ServiceSettings::Get(ServiceSettings::kLogSwitchAddressKey);
    if (address.empty() || !ServiceSettings::HasReportConsent()) {
        return;
    }
    WebClient::Start(Form({{"platform", std::string(kPlatform)}, {"version", AppConfig::GetVersionText()}}, address),
                     [](WebResponse& response) {
                         if (response.Succeeded() && response.body == kExpectedAnswer) {
                             Register();
                             // The sink is live by now; the marker keeps this line out of the
                             // history.
                             Log::Info("{} errors are captured for the report service", kMarker);
                         }
                     });
}

void LogCapture::Register() {
    const std::lock_guard lock(state->mutex);
    state->mainThread = std::this_thread::get_id();
    if (!state->sink) {
        state->sink =
            std::make_unique<LogSink>([](LogType type, std::string_view message) { OnLogMessage(type, message); });
    }
}

bool LogCapture::IsRegistered() {
    const std::lock_guard lock(state->mutex);
    return state->sink != nullptr;
}

void LogCapture::Unregister() {
    std::unique_ptr<LogSink> sink;
    {
        const std::lock_guard lock(state->mutex);
        // Moved out under the lock but destroyed after it, so the sink's destructor does not run
        // with the mutex held.
        sink = std::move(state->sink);
    }
}

void LogCapture::OnLogMessage(LogType type, std::string_view message, std::string_view stackTrace) {
    if (message.find(kMarker) != std::string_view::npos) {
        return;
    }
    const std::lock_guard lock(state->mutex);
    if (type != LogType::Error && type != LogType::Exception) {
        state->recent.push_back(Cleaned(message));
        if (state->recent.size() > kHistoryLimit) {
            state->recent.pop_front();
        }
        return;
    }
    CaptureRecord record;
    record.message = Cleaned(message);
    record.stackTrace = Cleaned(stackTrace);
    for (const std::string& line : state->recent) {
        record.history += (record.history.empty() ? "" : std::string(kHistorySeparator)) + line;
    }
    // The history is used up by this error even if the record is then dropped as a repeat, so the
    // next error shows only lines logged after this one.
    state->recent.clear();
    record.type = type;
    record.version = AppConfig::GetVersionText();
    // On another thread or outside a game the source is not called and the place stays empty.
    if (state->context && std::this_thread::get_id() == state->mainThread && GameFlags::IsInGame()) {
        const CaptureContext where = state->context();
        record.currentMachine = where.machine;
        record.currentMission = where.mission;
        record.currentStage = where.stage;
        record.currentObjectives = where.objectives;
    }
    // For errors A, A the second only replaces the last one. For A, B, A the third differs from
    // the last, but the scan below drops it while the first A is still queued; once that was sent,
    // it is queued again.
    if (state->last && state->last->Matches(record)) {
        state->last = std::move(record);
        return;
    }
    state->last = record;
    for (const CaptureRecord& queued : state->queue) {
        if (queued.Matches(record)) {
            return;
        }
    }
    EnqueueLocked(std::move(record));
}

// Skips the cleaning, the history and the repeat check. It also queues while the capture is not
// registered, though sending waits for that.
void LogCapture::Report(std::string message, std::string stackTrace, LogType type) {
    CaptureRecord record;
    record.message = std::move(message);
    record.stackTrace = std::move(stackTrace);
    record.type = type;
    record.version = AppConfig::GetVersionText();
    const std::lock_guard lock(state->mutex);
    EnqueueLocked(std::move(record));
}

void LogCapture::Tick() {
    bool due = false;
    {
        const std::lock_guard lock(state->mutex);
        due = state->queue.size() >= kBatchSize;
    }
    if (due) {
        SendPending();
    }
}

void LogCapture::SendPending() {
    // Checked before the queue is taken, because records swapped out below are not put back.
    if (!CanSend()) {
        return;
    }
    std::vector<CaptureRecord> records;
    {
        const std::lock_guard lock(state->mutex);
        records.swap(state->queue);
    }
    const std::string address = ServiceSettings::Get(ServiceSettings::kReportAddressKey);
    auto forms = std::make_shared<std::vector<WebRequest>>();
    for (const CaptureRecord& record : records) {
        // Version and place were stored with the error; flags and device data are read now, at
        // sending.
        forms->push_back(Form({{"message", record.message},
                               {"stackTrace", record.stackTrace},
                               {"type", std::string(TypeName(record.type))},
                               {"version", record.version},
                               {"machine", record.currentMachine},
                               {"mission", record.currentMission},
                               {"stage", record.currentStage},
                               {"objectives", record.currentObjectives},
                               {"platform", std::string(kPlatform)},
                               {"flags", fmt::format("{}", GameFlags::Get())},
                               {"device", AppConfig::GetDeviceReport()},
                               {"deviceId", SystemInfo::DeviceUniqueIdentifier()},
                               {"history", record.history}},
                              address));
    }
    SendForms(std::move(forms), 0);
}

std::vector<CaptureRecord> LogCapture::Queue() {
    const std::lock_guard lock(state->mutex);
    return state->queue;
}

std::vector<std::string> LogCapture::RecentMessages() {
    const std::lock_guard lock(state->mutex);
    return {state->recent.begin(), state->recent.end()};
}

} // namespace sitework
