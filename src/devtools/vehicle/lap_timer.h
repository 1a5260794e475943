/// A lap timer for a course cut into sectors: trigger volumes at the sector starts report to it, and it keeps the
/// sector times of the running lap, the last and the best lap, drawn as a small table at the top right. A lap counts
/// only when every sector was passed in order and it lasted longer than the least lap time. Times are of the physics
/// clock; the running lap on screen is of the frame's.
#pragma once

#include "engine_api/gui/gui.h"
#include "engine_api/objects/behaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace sitework {

class LapTimer final : public Behaviour {
public:
    static constexpr std::string_view kInvalidText = "Invalid";
    static constexpr std::string_view kNoTime = "-";

    int sectorCount = 3;
    /// Seconds; a lap no longer is not counted.
    float minLapTime = 30.0f;
    GuiStylePtr sectorStyle;
    GuiStylePtr lapStyle;

    static void DescribeFields(FieldTable<LapTimer>& fields);

    /// The car reached the start of a sector; 0 is the start and finish line.
    void OnSector(int index);
    void InvalidateLap() { invalid = true; }

    static std::string FormatLapTime(float seconds);
    /// Empty for no time; above 90 s as a lap time.
    static std::string FormatSectorTime(float seconds);

    int GetCurrentSector() const { return currentSector; }
    bool IsInvalid() const { return invalid; }
    float GetLastLapTime() const { return lastLapTime; }
    float GetBestLapTime() const { return bestLapTime; }
    const std::vector<float>& GetLapTimes() const { return lapTimes; }
    const std::vector<float>& GetSectorTimes() const { return sectorTimes; }
    /// The table's lines, as drawn.
    std::vector<std::string> BuildLines() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ClearSectors();
    void CountLap(float lap);
    void Draw() const;

    int currentSector = 0;
    float lapStartTime = 0.0f;
    float sectorStartTime = 0.0f;
    bool invalid = false;
    std::vector<float> lapTimes;
    float lastLapTime = 0.0f;
    float bestLapTime = 0.0f;
    std::vector<float> sectorTimes;
    std::unique_ptr<GuiLayer> layer;
};

} // namespace sitework
