/// What a run measured, written as JSON for a machine to compare: its frames, errors, times and final state.
#pragma once

#include "app/play_watch.h"
#include "engine_api/system/log.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sitework::app {

/// Counts the errors and caught exceptions of the log from the moment it is made.
class RunReport {
public:
    /// The memory held is noted once a minute of frames at the fixed rate, to show whether a long run keeps growing.
    static constexpr int kFramesPerMemorySample = 30 * 60;

    RunReport();

    /// `processorSeconds` is the main thread's, without the time that it spent drawing.
    void AddFrame(double processorSeconds, int drawCalls);
    void SetStateHash(std::uint64_t hash) { stateHash = hash; }
    void SetPlayWaits(std::vector<PlayWatch::Wait> waits) { playWaits = std::move(waits); }
    /// From a look at the whole state: keeps the most numbers that were ever found infinite or not a number.
    void NoteNonFinite(int values) { mostNonFinite = std::max(mostNonFinite, values); }

    int Frames() const { return static_cast<int>(frameMilliseconds.size()); }
    int Errors() const { return errors; }

    std::string ToJson() const;
    /// Throws when it cannot be written.
    void Write(const std::filesystem::path& file) const;

private:
    double Percentile(double share) const;

    std::vector<double> frameMilliseconds;
    int mostDrawCalls = 0;
    int mostNonFinite = 0;
    std::vector<double> residentMegabytes; // one each kFramesPerMemorySample frames
    std::vector<PlayWatch::Wait> playWaits;
    std::uint64_t stateHash = 0;
    std::atomic<int> errors = 0;
    LogSink sink;
};

} // namespace sitework::app
