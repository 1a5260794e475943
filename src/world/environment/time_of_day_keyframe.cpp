// The look of the site at one daylight value: sun and sky colours, fog and the sun's direction.
#include "world/environment/time_of_day_keyframe.h"

#include "engine_api/math/mathf.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

// Lists the keyframe's fields by name for the field table and mixes two keyframes into a third.
// Both methods go through the same fields one by one, so a new field has to be added to each. One
// left out of Blend would keep its default value in the mixed result, whatever the two keyframes
// hold. Neither method keeps any state.
void TimeOfDayKeyframe::DescribeFields(FieldTable<TimeOfDayKeyframe>& fields) {
    fields.Add("key", &TimeOfDayKeyframe::key);
    fields.Add("lightColor", &TimeOfDayKeyframe::lightColor);
    fields.Add("ambientColor", &TimeOfDayKeyframe::ambientColor);
    fields.Add("fogColor", &TimeOfDayKeyframe::fogColor);
    fields.Add("lightEuler", &TimeOfDayKeyframe::lightEuler);
    fields.Add("sunEuler", &TimeOfDayKeyframe::sunEuler);
    fields.Add("skyColorA", &TimeOfDayKeyframe::skyColorA);
    fields.Add("skyColorB", &TimeOfDayKeyframe::skyColorB);
    fields.Add("skyColorC", &TimeOfDayKeyframe::skyColorC);
    fields.Add("skyFloatA", &TimeOfDayKeyframe::skyFloatA);
    fields.Add("skyFloatB", &TimeOfDayKeyframe::skyFloatB);
    fields.Add("horizonColorA", &TimeOfDayKeyframe::horizonColorA);
    fields.Add("horizonColorB", &TimeOfDayKeyframe::horizonColorB);
    fields.Add("fogDensityOffset", &TimeOfDayKeyframe::fogDensityOffset);
    fields.Add("fogDistance", &TimeOfDayKeyframe::fogDistance);
}

// The result starts from the defaults and has each field overwritten. The key is mixed too: keys
// 0.2 and 0.6 at `t` 0.25 give 0.3.
TimeOfDayKeyframe TimeOfDayKeyframe::Blend(const TimeOfDayKeyframe& a, const TimeOfDayKeyframe& b, float t) {
    const auto color = [t](const Color& p, const Color& q) { return Color::Lerp(p, q, t); };
    // Each angle is mixed as a plain number, without taking the shorter way round: 350 to 10
    // degrees passes through 180 at the halfway point, not 0.
    const auto angles = [t](const Vector3& p, const Vector3& q) {
        return Vector3{Mathf::Lerp(p.x, q.x, t), Mathf::Lerp(p.y, q.y, t), Mathf::Lerp(p.z, q.z, t)};
    };
    TimeOfDayKeyframe out;
    out.key = Mathf::Lerp(a.key, b.key, t);
    out.lightColor = color(a.lightColor, b.lightColor);
    out.ambientColor = color(a.ambientColor, b.ambientColor);
    out.fogColor = color(a.fogColor, b.fogColor);
    out.lightEuler = angles(a.lightEuler, b.lightEuler);
    out.sunEuler = angles(a.sunEuler, b.sunEuler);
    out.skyColorA = color(a.skyColorA, b.skyColorA);
    out.skyColorB = color(a.skyColorB, b.skyColorB);
    out.skyColorC = color(a.skyColorC, b.skyColorC);
    out.skyFloatA = Mathf::Lerp(a.skyFloatA, b.skyFloatA, t);
    out.skyFloatB = Mathf::Lerp(a.skyFloatB, b.skyFloatB, t);
    out.horizonColorA = color(a.horizonColorA, b.horizonColorA);
    out.horizonColorB = color(a.horizonColorB, b.horizonColorB);
    out.fogDensityOffset = Mathf::Lerp(a.fogDensityOffset, b.fogDensityOffset, t);
    out.fogDistance = Mathf::Lerp(a.fogDistance, b.fogDistance, t);
    return out;
}

} // namespace sitework
