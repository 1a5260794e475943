/// Captures the game's errors for the report service, once a remote switch has turned it on: at the menu start the
/// game posts its platform and version to the switch address, and only an answer of the expected text registers the
/// capture. Nothing happens without the player's consent to send reports (`ServiceSettings`) and a switch address.
/// Each error becomes a record with the last few ordinary log lines before it and where the player was; records go
/// to the report address one form at a time, in batches of five and when the game pauses or quits. The queue is
/// capped: while nothing can be sent, the oldest records go.
#pragma once

#include "engine_api/system/log.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace sitework {

struct CaptureRecord {
    std::string message;
    std::string stackTrace;
    std::string history;
    LogType type = LogType::Error;
    std::string currentMachine;
    std::string currentMission;
    std::string version;
    std::string currentStage;
    std::string currentObjectives;

    bool Matches(const CaptureRecord& other) const {
        return message == other.message && stackTrace == other.stackTrace;
    }
};

/// Where the player is, as the game tells it; empty texts outside a game.
struct CaptureContext {
    std::string machine;
    std::string mission;
    std::string stage;
    std::string objectives;
};

class LogCapture {
public:
    static constexpr std::size_t kHistoryLimit = 5;
    static constexpr std::size_t kBatchSize = 5;
    static constexpr std::size_t kQueueLimit = 50;
    static constexpr std::string_view kHistorySeparator = " | ";
    static constexpr std::string_view kExpectedAnswer = "capture";
    /// A message with this in it is the capture's own and is never captured.
    static constexpr std::string_view kMarker = "[log capture]";

    /// The menu start: asks the switch when the player agreed and a switch address is set.
    static void CheckRemoteEnable();
    /// Receives the log from now on; a second call keeps one subscription.
    static void Register();
    static bool IsRegistered();
    static void Unregister();
    static void OnLogMessage(LogType type, std::string_view message, std::string_view stackTrace = {});
    /// A diagnostic of the game's own, queued as it is.
    static void Report(std::string message, std::string stackTrace, LogType type);
    /// Sends what is queued where it can; otherwise the queue stays.
    static void SendPending();
    /// Sends a full batch; run every frame by the game's controller, since errors may come from any thread.
    static void Tick();
    static std::vector<CaptureRecord> Queue();
    static std::vector<std::string> RecentMessages();

    static void SetContextSource(std::function<CaptureContext()> source);
};

} // namespace sitework
