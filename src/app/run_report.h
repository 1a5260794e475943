/// What a run measured, written as JSON for a machine to compare: its frames, errors, times and final state.
#pragma once

#include "app/play_watch.h"
#include "engine_api/system/log.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sitework::app {

/// The company open at the end of a run: its money, its level and experience, and what its running finance period
/// has booked to each category so far.
struct CompanyReport {
    struct Booking {
        std::string category;
        std::int32_t amount = 0;
    };
    std::int32_t money = 0;
    std::int32_t level = 0;
    std::int32_t experience = 0;
    std::uint32_t period = 0;
    std::int32_t income = 0;
    /// Negative or zero.
    std::int32_t expenses = 0;
    /// The categories with something booked, in the ledger's order.
    std::vector<Booking> bookings;
};

/// What the town's traffic found wrong with itself over the run, and the speeds its cameras photographed.
struct TrafficReport {
    /// A machine of the player's photographed too fast, and the limit there, in km/h.
    struct Speeding {
        float kmh = 0;
        float limit = 0;
    };
    std::int32_t throughBuildings = 0;
    std::int32_t throughCars = 0;
    std::int32_t leftStuck = 0;
    float longestStandSeconds = 0;
    /// In the order photographed.
    std::vector<Speeding> speeding;
};

/// How often each value came, at a fixed resolution: the share of a run's frames within a time, kept in as much
/// memory as the values seen are different, however long the run plays.
class ValueTally {
public:
    /// Values are counted to the nearest multiple of `resolution`.
    explicit ValueTally(double resolution) : resolution(resolution) {}

    void Add(double value);
    std::int64_t Count() const { return count; }
    /// The different values kept, each with its count: what the tally holds in memory.
    std::size_t Distinct() const { return counts.size(); }
    /// The nearest rank: the smallest value that this share of the counted values stays within; 0 when none was.
    double Percentile(double share) const;

private:
    double resolution;
    std::map<std::int64_t, std::int64_t> counts; ///< by the value in steps of the resolution
    std::int64_t count = 0;
};

/// Counts the errors and caught exceptions of the log from the moment it is made.
class RunReport {
public:
    /// The memory held is noted once a minute of frames at the fixed rate, to show whether a long run keeps growing.
    static constexpr int kFramesPerMemorySample = 30 * 60;

    RunReport();

    /// `processorSeconds` is the main thread's whole frame; `deviceSeconds` the share of it that went to sending the
    /// frame to the graphics device and presenting it, which `frame_ms` leaves out. `wallSeconds` is the frame's
    /// time on the clock, counted toward the frame rate while `inGame`: what a player at the wheel sees.
    void AddFrame(double processorSeconds, double deviceSeconds, int drawCalls, bool inGame, double wallSeconds);
    /// What the frame just added asked of the graphics device, for the medians of the frames in play.
    void NoteDeviceWork(int drawCalls, int stateChanges, int uploads);
    /// Whether the graphics device was in use by the frame just added: the first frame that used it is reported, as
    /// the moment its driver came into memory.
    void NoteDeviceInUse(bool inUse);
    /// The frame just added had the map up, or opened or closed it.
    void NoteMapFrame();
    void SetStateHash(std::uint64_t hash) { stateHash = hash; }
    /// Processor seconds of the run's physics steps, whole and inside the solver's own step.
    void SetPhysicsSeconds(double step, double solver) {
        physicsSeconds = step;
        solverSeconds = solver;
    }
    void SetPlayWaits(std::vector<PlayWatch::Wait> waits) { playWaits = std::move(waits); }
    /// None when the run ends with no company open.
    void SetCompany(std::optional<CompanyReport> report) { company = std::move(report); }
    void SetTraffic(TrafficReport report) { traffic = std::move(report); }
    /// From a look at the whole state: keeps the most numbers that were ever found infinite or not a number.
    void NoteNonFinite(int values) { mostNonFinite = std::max(mostNonFinite, values); }

    int Frames() const { return static_cast<int>(frameMilliseconds.Count()); }
    int Errors() const { return errors; }

    std::string ToJson() const;
    /// Throws when it cannot be written.
    void Write(const std::filesystem::path& file) const;

private:
    /// Frame times are told to the microsecond; the counts of the device's work are whole.
    static constexpr double kMillisecondResolution = 0.001;

    ValueTally frameMilliseconds{kMillisecondResolution};
    /// The time of the frame added last, as it was measured: the map's longest frame is kept unrounded.
    double lastFrameMilliseconds = 0;
    int mapFrames = 0;
    double longestMapFrame = 0;
    ValueTally mainMilliseconds{kMillisecondResolution};
    ValueTally deviceMilliseconds{kMillisecondResolution};
    double physicsSeconds = 0;
    double solverSeconds = 0;
    int inGameFrames = 0;
    double inGameWallSeconds = 0;
    int mostDrawCalls = 0;
    // Per frame in play: draw calls, state changes and uploads.
    ValueTally inGameDrawCalls{1};
    ValueTally inGameStateChanges{1};
    ValueTally inGameUploads{1};
    bool lastInGame = false;
    int mostNonFinite = 0;
    std::vector<double> residentMegabytes; // one each kFramesPerMemorySample frames
    std::optional<int> deviceFirstFrame;
    std::vector<PlayWatch::Wait> playWaits;
    std::optional<CompanyReport> company;
    TrafficReport traffic;
    std::uint64_t stateHash = 0;
    std::atomic<int> errors = 0;
    LogSink sink;
};

} // namespace sitework::app
