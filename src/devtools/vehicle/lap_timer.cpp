// The lap timer: sector starts reported by their triggers, the lap counted when every sector passed in order, and
// the small table of sector and lap times drawn at the top right. The number keys 0 to 2, held, stand in for the
// triggers.

#include "devtools/vehicle/lap_timer.h"

#include "data/config/game_flags.h"
#include "engine_api/input/input.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/screen.h"
#include "engine_api/time/time.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {

constexpr float kLongSector = 90.0f;
constexpr float kTableWidth = 180.0f;
constexpr float kTableMargin = 20.0f;
/// The table stands below the HUD's top-right corner, where the minimap and the leave button are: a share of the
/// screen's height down.
constexpr float kTableTopShare = 0.47f;
constexpr float kLineHeight = 18.0f;
/// Held, the top-row keys 0, 1 and 2 reach those sectors, for trying a course without driving it.
constexpr std::array<KeyCode, 3> kSectorKeys = {KeyCode::Alpha0, KeyCode::Alpha1, KeyCode::Alpha2};

} // namespace

void LapTimer::DescribeFields(FieldTable<LapTimer>& fields) {
    fields.Add("sectorCount", &LapTimer::sectorCount);
    fields.Add("minLapTime", &LapTimer::minLapTime);
}

void LapTimer::Awake() {
    sectorCount = std::max(sectorCount, 1);
    sectorTimes.assign(static_cast<std::size_t>(sectorCount), 0.0f);
    if (!sectorStyle) {
        sectorStyle = std::make_shared<GuiStyle>();
    }
    if (!lapStyle) {
        lapStyle = std::make_shared<GuiStyle>();
        lapStyle->bold = true;
    }
    layer = std::make_unique<GuiLayer>(0, [this] { Draw(); });
}

void LapTimer::OnDestroy() {
    layer.reset();
}

void LapTimer::ClearSectors() {
    std::fill(sectorTimes.begin(), sectorTimes.end(), 0.0f);
}

void LapTimer::CountLap(float lap) {
    lapTimes.push_back(lap);
    lastLapTime = lap;
    bestLapTime = *std::min_element(lapTimes.begin(), lapTimes.end());
}

void LapTimer::OnSector(int index) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    const float now = Time::FixedTime();
    if (index == 0) {
        if (currentSector == sectorCount - 1) {
            const float lap = now - lapStartTime;
            if (!invalid && lap > minLapTime) {
                CountLap(lap);
                sectorTimes.back() = now - sectorStartTime;
            } else {
                ClearSectors();
            }
        } else if (currentSector != 0) {
            ClearSectors();
        }
        currentSector = 0;
        lapStartTime = sectorStartTime = now;
        invalid = false;
    } else if (index == currentSector + 1) {
        currentSector = index;
        if (index == 1) {
            ClearSectors();
        }
        sectorTimes[static_cast<std::size_t>(index - 1)] = now - sectorStartTime;
        sectorStartTime = now;
    } else if (index != currentSector) {
        invalid = true;
        ClearSectors();
    }
}

std::string LapTimer::FormatLapTime(float seconds) {
    const long whole = static_cast<long>(std::floor(seconds));
    const long millis = static_cast<long>(std::floor(seconds * 1000.0f));
    return fmt::format("{}:{:02}.{:03}", whole / 60, whole % 60, millis % 1000);
}

std::string LapTimer::FormatSectorTime(float seconds) {
    if (seconds <= 0.0f) {
        return {};
    }
    if (seconds > kLongSector) {
        return FormatLapTime(seconds);
    }
    return fmt::format("{}.{:03}", static_cast<long>(std::floor(seconds)),
                       static_cast<long>(std::floor(seconds * 1000.0f)) % 1000);
}

std::vector<std::string> LapTimer::BuildLines() const {
    std::vector<std::string> lines;
    if (lapStartTime > 0.0f) {
        const std::string prefix = invalid ? std::string(kInvalidText) : fmt::format("Sector {}", currentSector + 1);
        lines.push_back(prefix + "  " + FormatLapTime(Time::Now() - lapStartTime));
    } else {
        lines.emplace_back();
    }
    if (sectorCount > 1) {
        for (const float time : sectorTimes) {
            lines.push_back(FormatSectorTime(time));
        }
    }
    lines.push_back("Best  " + (bestLapTime > 0.0f ? FormatLapTime(bestLapTime) : std::string(kNoTime)));
    lines.push_back("Last  " + (lastLapTime > 0.0f ? FormatLapTime(lastLapTime) : std::string(kNoTime)));
    return lines;
}

void LapTimer::Update() {
    for (std::size_t i = 0; i < kSectorKeys.size(); ++i) {
        if (Input::GetKey(kSectorKeys[i])) {
            OnSector(static_cast<int>(i));
        }
    }
}

void LapTimer::Draw() const {
    // The table belongs with the HUD: a window, a list or the developer's forms over the play hide it with the HUD,
    // where the immediate-mode layers would draw it over them.
    if (!IsActiveAndEnabled() || GameFlags::IsPlayCovered()) {
        return;
    }
    const float left = static_cast<float>(Screen::Width()) / Gui::PixelsPerPoint() - kTableWidth - kTableMargin;
    const float top = static_cast<float>(Screen::Height()) / Gui::PixelsPerPoint() * kTableTopShare;
    const std::vector<std::string> lines = BuildLines();
    // As tall as its lines, so that it stays clear of the pedals below it.
    const float height = static_cast<float>(lines.size()) * kLineHeight + 20.0f;
    Gui::Box({left, top, kTableWidth, height}, GuiContent());
    float y = top + 8.0f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool lapLine = i == 0 || i + 1 == lines.size();
        Gui::Label({left + (lapLine ? 8.0f : 16.0f), y, kTableWidth - 24.0f, kLineHeight}, GuiContent(lines[i]),
                   lapLine ? lapStyle : sectorStyle);
        y += kLineHeight + (i == 0 ? 4.0f : 0.0f);
    }
}

SITEWORK_COMPONENT(LapTimer);

} // namespace sitework
