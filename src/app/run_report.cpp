// What a run measured, written as JSON for a machine to compare: its frames, errors, times and final state.
#include "app/run_report.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace sitework::app {

namespace {

/// The most memory that the process has held at once.
double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // Linux counts it in kilobytes
}

/// The memory that the process holds now, or 0 where the system does not say.
double ResidentMegabytes() {
    // The second field of `statm` is the resident set, counted in pages, so the first is read only
    // to get past it. With pages of 4096 bytes, 25600 resident pages come out as 100 MB.
    std::ifstream statm("/proc/self/statm");
    long totalPages = 0;
    long residentPages = 0;
    if (!(statm >> totalPages >> residentPages)) {
        return 0;
    }
    return static_cast<double>(residentPages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Gives a whole JSON value either way, `null` or an object, so `ToJson` can put it straight after
// the key. With nothing booked, the join is empty and `entries` becomes `{}`.
std::string CompanyJson(const std::optional<CompanyReport>& company) {
    if (!company) {
        return "null";
    }
    std::vector<std::string> bookings;
    for (const CompanyReport::Booking& booking : company->bookings) {
        bookings.push_back(fmt::format(R"("{}": {})", booking.category, booking.amount));
    }
    return fmt::format(R"({{"money": {}, "level": {}, "experience": {}, "ledger": {{"period": {}, "income": {}, )"
                       R"("expenses": {}, "entries": {{{}}}}}}})",
                       company->money, company->level, company->experience, company->period, company->income,
                       company->expenses, fmt::join(bookings, ", "));
}

} // namespace

// The sink's callback holds `this` and counts into `errors`. `sink` is declared last in the class,
// so it is made after the counter and destroyed before it.
RunReport::RunReport()
    : sink([this](LogType type, std::string_view) {
          if (type == LogType::Error || type == LogType::Assert || type == LogType::Exception) {
              ++errors;
          }
      }) {}

void RunReport::AddFrame(double processorSeconds, double deviceSeconds, int drawCalls, bool inGame,
                         double wallSeconds) {
    // Kept for `NoteMapFrame`, which is told of the map only after the frame is added. A frame of
    // 0.020 s with 0.005 s on the device gives 15 ms; a device share larger than the whole gives
    // 0, not a negative time.
    lastFrameMilliseconds = std::max(processorSeconds - deviceSeconds, 0.0) * 1000.0;
    frameMilliseconds.Add(lastFrameMilliseconds);
    mainMilliseconds.Add(std::max(processorSeconds, 0.0) * 1000.0);
    deviceMilliseconds.Add(std::max(deviceSeconds, 0.0) * 1000.0);
    lastInGame = inGame;
    if (inGame) {
        ++inGameFrames;
        inGameWallSeconds += wallSeconds;
    }
    mostDrawCalls = std::max(mostDrawCalls, drawCalls);
    // `Frames()` already includes this frame, so the first sample falls on frame 1800 and a
    // shorter run reports an empty `rss_mb`.
    if (Frames() % kFramesPerMemorySample == 0) {
        residentMegabytes.push_back(ResidentMegabytes());
    }
}

void RunReport::NoteDeviceInUse(bool inUse) {
    // Only the first use is kept. The number counts from 1, as the frame just added is already in
    // `Frames()`.
    if (inUse && !deviceFirstFrame) {
        deviceFirstFrame = Frames();
    }
}

void RunReport::NoteMapFrame() {
    // Before the first `AddFrame` there is no frame time to charge to the map, so such a call
    // counts nothing.
    if (Frames() > 0) {
        ++mapFrames;
        longestMapFrame = std::max(longestMapFrame, lastFrameMilliseconds);
    }
}

void RunReport::NoteDeviceWork(int drawCalls, int stateChanges, int uploads) {
    // `lastInGame` comes from the latest `AddFrame`, so this must be called after it; called
    // before, the work would be judged by the previous frame.
    if (lastInGame) {
        inGameDrawCalls.Add(drawCalls);
        inGameStateChanges.Add(stateChanges);
        inGameUploads.Add(uploads);
    }
}

void ValueTally::Add(double value) {
    // The key is a whole number of steps: at a resolution of 0.001, 16.6667 is counted under 16667
    // and read back as 16.667.
    ++counts[std::llround(value / resolution)];
    ++count;
}

double ValueTally::Percentile(double share) const {
    if (count == 0) {
        return 0;
    }
    // Of 5 values, a share of 0.5 gives ceil(2.5) = 3, the third smallest. The clamp makes a share
    // of 0 mean the smallest value and keeps the rank within the count.
    const auto rank =
        std::clamp<std::int64_t>(static_cast<std::int64_t>(std::ceil(share * static_cast<double>(count))), 1, count);
    std::int64_t below = 0;
    // The map runs in ascending order of value, so the running sum reaches the rank at the value
    // sought.
    for (const auto& [steps, times] : counts) {
        below += times;
        if (below >= rank) {
            return static_cast<double>(steps) * resolution;
        }
    }
    // The counts add up to `count` and the rank is no larger, so the loop has returned by now;
    // this gives the largest value and completes the function.
    return static_cast<double>(counts.rbegin()->first) * resolution;
}

std::string RunReport::ToJson() const {
    std::vector<std::string> speeding;
    for (const TrafficReport::Speeding& photo : traffic.speeding) {
        speeding.push_back(fmt::format(R"({{"kmh": {:.6f}, "limit": {:.6f}}})", photo.kmh, photo.limit));
    }
    std::vector<std::string> waits;
    for (const PlayWatch::Wait& wait : playWaits) {
        waits.push_back(fmt::format(R"({{"frames": {}, "game_s": {:.3f}, "processor_s": {:.3f}}})", wait.frames,
                                    wait.gameSeconds, wait.processorSeconds));
    }
    // The placeholders are filled by position, so a new field needs its argument at the same place
    // in the list below; literal braces are doubled. The hash is written as a string of 16 hex
    // digits, since many JSON readers would round a 64-bit number.
    return fmt::format(
        R"({{
  "frames": {},
  "errors": {},
  "frame_ms": {{"p50": {:.3f}, "p99": {:.3f}, "max": {:.3f}}},
  "main_ms": {{"p50": {:.3f}, "p99": {:.3f}}},
  "device_ms": {{"p50": {:.3f}, "p99": {:.3f}}},
  "in_game": {{"frames": {}, "wall_s": {:.3f}}},
  "physics": {{"step_s": {:.3f}, "solver_s": {:.3f}}},
  "draw_calls": {},
  "device_work": {{"draw_calls_p50": {:.0f}, "state_changes_p50": {:.0f}, "uploads_p50": {:.0f}}},
  "peak_rss_mb": {:.1f},
  "state_hash": "{:016x}",
  "non_finite": {},
  "rss_mb": [{:.1f}],
  "device_first_frame": {},
  "play_to_playable": [{}],
  "map": {{"frames": {}, "max_ms": {:.3f}}},
  "company": {},
  "traffic": {{"through_buildings": {}, "through_cars": {}, "left_stuck": {}, "longest_stand_s": {:.1f},
              "speeding": [{}]}}
}}
)",
        Frames(), Errors(), frameMilliseconds.Percentile(0.5), frameMilliseconds.Percentile(0.99),
        frameMilliseconds.Percentile(1.0), mainMilliseconds.Percentile(0.5), mainMilliseconds.Percentile(0.99),
        deviceMilliseconds.Percentile(0.5), deviceMilliseconds.Percentile(0.99), inGameFrames, inGameWallSeconds,
        physicsSeconds, solverSeconds, mostDrawCalls, inGameDrawCalls.Percentile(0.5),
        inGameStateChanges.Percentile(0.5), inGameUploads.Percentile(0.5), PeakResidentMegabytes(), stateHash,
        mostNonFinite, fmt::join(residentMegabytes, ", "),
        deviceFirstFrame ? std::to_string(*deviceFirstFrame) : std::string("null"), fmt::join(waits, ", "), mapFrames,
        longestMapFrame, CompanyJson(company), traffic.throughBuildings, traffic.throughCars, traffic.leftStuck,
        traffic.longestStandSeconds, fmt::join(speeding, ", "));
}

void RunReport::Write(const std::filesystem::path& file) const {
    // A bare file name has an empty parent path, and there is no directory to create for it.
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path());
    }
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << ToJson();
    // Closing flushes what is still buffered, so a failure such as a full disk may show only here;
    // the check has to come after it.
    stream.close();
    if (!stream) {
        throw std::runtime_error(fmt::format("cannot write the report {}", file.string()));
    }
}

} // namespace sitework::app
