// Calendar times and their differences, in ticks of 100 ns.
#include "engine_api/system/date_time.h"

#include "engine/system/host.h"

#include <array>
#include <chrono>
#include <ctime>

namespace sitework {

namespace {

using Ticks100ns = std::chrono::duration<std::int64_t, std::ratio<1, TimeSpan::kTicksPerSecond>>;

// Seconds from tick zero to the Unix epoch: added on the way from system time to ticks, and taken
// off again in BrokenDown.
constexpr std::int64_t kUnixEpochSeconds = 62'135'596'800;
// A repeatable run's clock starts at 09:00 on 6 May 2024. Months count from 1 here, and from 0 in
// std::tm.
constexpr CalendarTime kRepeatableStart{.year = 2024, .month = 5, .day = 6, .hour = 9};
constexpr int kTmBaseYear = 1900;

DateTime AsUtc(std::chrono::system_clock::time_point time) {
    // Whatever the system clock has below 100 ns is cut off.
    const auto sinceEpoch = std::chrono::duration_cast<Ticks100ns>(time.time_since_epoch());
    return DateTime(kUnixEpochSeconds * TimeSpan::kTicksPerSecond + sinceEpoch.count());
}

DateTime AsLocal(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff is in seconds east of UTC and includes daylight saving: at UTC+2 it is 7200, which
    // puts the result two hours ahead. Starting from AsUtc keeps the fraction of a second that
    // time_t loses.
    return AsUtc(time) + TimeSpan{local.tm_gmtoff * TimeSpan::kTicksPerSecond};
}

// Moves on only with the host's elapsed time. Now and UtcNow both return it, so the computer's
// time zone plays no part.
DateTime RepeatableNow() {
    return DateTime::FromCalendar(kRepeatableStart) + TimeSpan::FromSeconds(engine::Host::ElapsedSeconds());
}

std::tm BrokenDown(std::int64_t ticks) {
    const std::time_t seconds = ticks / TimeSpan::kTicksPerSecond - kUnixEpochSeconds;
    std::tm fields{};
    // Ticks of a local time already contain the offset, so they are split as UTC; localtime_r
    // would add it twice.
    gmtime_r(&seconds, &fields);
    return fields;
}

} // namespace

DateTime DateTime::FromCalendar(const CalendarTime& time) {
    std::tm fields{.tm_sec = time.second,
                   .tm_min = time.minute,
                   .tm_hour = time.hour,
                   .tm_mday = time.day,
                   .tm_mon = time.month - 1,
                   .tm_year = time.year - kTmBaseYear};
    // timegm reads the fields as UTC and carries those out of range: 31 April becomes 1 May.
    return DateTime((timegm(&fields) + kUnixEpochSeconds) * TimeSpan::kTicksPerSecond +
                    time.millisecond * TimeSpan::kTicksPerMillisecond);
}

DateTime DateTime::Now() {
    return engine::Host::IsRepeatable() ? RepeatableNow() : AsLocal(std::chrono::system_clock::now());
}

DateTime DateTime::UtcNow() {
    return engine::Host::IsRepeatable() ? RepeatableNow() : AsUtc(std::chrono::system_clock::now());
}

DateTime DateTime::FromFileTime(std::filesystem::file_time_type time) {
    return AsLocal(std::chrono::file_clock::to_sys(time));
}

// Undoes FromCalendar down to the millisecond and drops what is finer: 2'345'678 ticks into a
// second give millisecond 234.
CalendarTime DateTime::Calendar() const {
    const std::tm fields = BrokenDown(ticks);
    return {.year = fields.tm_year + kTmBaseYear,
            .month = fields.tm_mon + 1,
            .day = fields.tm_mday,
            .hour = fields.tm_hour,
            .minute = fields.tm_min,
            .second = fields.tm_sec,
            .millisecond = static_cast<int>(ticks % TimeSpan::kTicksPerSecond / TimeSpan::kTicksPerMillisecond)};
}

std::string DateTime::ToString(const char* pattern) const {
    const std::tm fields = BrokenDown(ticks);
    std::array<char, 256> text;
    // strftime returns the length written, or 0 if the text does not fit into the buffer, so a
    // text that is too long comes back empty.
    return {text.data(), std::strftime(text.data(), text.size(), pattern, &fields)};
}

} // namespace sitework
