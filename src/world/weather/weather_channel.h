/// One value of the weather (wind, fog, clouds or rain), worked out every frame from the running preset and the
/// channel's own state; between events the preset is unset and the channel falls back to its calm value.
#pragma once

namespace sitework {

class WeatherPreset;

class WeatherChannel {
public:
    virtual ~WeatherChannel() = default;

    /// `frameTime` in seconds; `time` is the environment's time in days, which never wraps.
    virtual void Evaluate(float frameTime, float time) = 0;

    void SetPreset(const WeatherPreset* value) { preset = value; }
    const WeatherPreset* GetPreset() const { return preset; }

    float value = 0;

protected:
    WeatherChannel() = default;
    WeatherChannel(const WeatherChannel&) = default;
    WeatherChannel& operator=(const WeatherChannel&) = default;

    /// Owned by the environment's preset list, which outlives the channels' use of it.
    const WeatherPreset* preset = nullptr;
};

} // namespace sitework
