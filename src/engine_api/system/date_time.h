/// Calendar times and their differences, in ticks of 100 ns. Files store the ticks.
#pragma once

#include <compare>
#include <cstdint>
#include <filesystem>
#include <string>

namespace sitework {

struct TimeSpan {
    static constexpr std::int64_t kTicksPerMillisecond = 10'000;
    static constexpr std::int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

    std::int64_t ticks = 0;

    static constexpr TimeSpan FromSeconds(double seconds) {
        return {static_cast<std::int64_t>(seconds * kTicksPerSecond)};
    }

    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks) / kTicksPerMillisecond; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks) / kTicksPerMinute; }
    constexpr double TotalHours() const { return static_cast<double>(ticks) / kTicksPerHour; }
    constexpr double TotalDays() const { return static_cast<double>(ticks) / kTicksPerDay; }

    auto operator<=>(const TimeSpan&) const = default;
};

/// A time as a calendar and a clock show it.
struct CalendarTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    bool operator==(const CalendarTime&) const = default;
};

/// A time from the year 1 to the year 9999, with no zone of its own.
class DateTime {
public:
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

    /// Midnight at the start of the year 1.
    constexpr DateTime() = default;

    /// Ticks outside the range, as a damaged file may hold them, give the nearest end of it.
    constexpr explicit DateTime(std::int64_t ticks) : ticks(ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks)) {}

    static DateTime FromCalendar(const CalendarTime& time);

    /// The local time. In a repeatable run it starts from a fixed day and follows the frames. Any thread may ask.
    static DateTime Now();
    static DateTime UtcNow();

    /// A file's time stamp as local time.
    static DateTime FromFileTime(std::filesystem::file_time_type time);

    constexpr std::int64_t Ticks() const { return ticks; }
    CalendarTime Calendar() const;

    /// With a `strftime` pattern.
    std::string ToString(const char* pattern = "%Y-%m-%d %H:%M:%S") const;

    auto operator<=>(const DateTime&) const = default;
    constexpr TimeSpan operator-(DateTime earlier) const { return {ticks - earlier.ticks}; }
    constexpr DateTime operator+(TimeSpan span) const { return DateTime(ticks + span.ticks); }
    constexpr DateTime operator-(TimeSpan span) const { return DateTime(ticks - span.ticks); }

private:
    std::int64_t ticks = 0;
};

} // namespace sitework
