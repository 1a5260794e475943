// A timed weather event: four curves over its progress from 0 to 1 give the wind, fog, clouds and rain of the event,
// and an envelope lets it come in and go out over the first and last tenth of its course.
#include "world/weather/weather_preset.h"

#include "engine_api/math/mathf.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

void WeatherPreset::DescribeFields(FieldTable<WeatherPreset>& fields) {
    fields.Add("presetName", &WeatherPreset::presetName);
    fields.Add("duration", &WeatherPreset::duration);
    fields.Add("curve1", &WeatherPreset::curve1);
    fields.Add("curve2", &WeatherPreset::curve2);
    fields.Add("curve3", &WeatherPreset::curve3);
    fields.Add("curve4", &WeatherPreset::curve4);
}

void WeatherPreset::Start(float startProgress) {
    rate = 1 / duration;
    progress = startProgress;
}

void WeatherPreset::Advance(float delta) {
    progress += rate * delta;
    value1 = curve1.Evaluate(progress);
    value2 = curve2.Evaluate(progress);
    value3 = curve3.Evaluate(progress);
    value4 = curve4.Evaluate(progress);
}

float WeatherPreset::GetEnvelope() const {
    return Mathf::InverseLerp(0, 0.1f, progress) + Mathf::InverseLerp(1, 0.9f, progress) - 1;
}

} // namespace sitework
