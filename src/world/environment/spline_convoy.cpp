#include "world/environment/spline_convoy.h"

#include "data/config/game_flags.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "foundation/splines/spline_path.h"

#include <cmath>

namespace sitework {

void SplineConvoy::DescribeFields(FieldTable<SplineConvoy>& fields) {
    fields.Require("path", &SplineConvoy::path);
    fields.Add("members", &SplineConvoy::members);
    fields.Add("spacing", &SplineConvoy::spacing);
    fields.Add("speed", &SplineConvoy::speed);
    fields.Add("phase", &SplineConvoy::phase);
}

void SplineConvoy::Start() {
    pathLength = path->BuildDistanceTable(kPathSamples);
    PlaceMembers();
}

void SplineConvoy::Update() {
    if (!hidden) {
        Step();
    }
}

void SplineConvoy::SetPhase(float value) {
    phase = value - std::floor(value);
}

void SplineConvoy::Step() {
    if (!GameFlags::IsPaused()) {
        SetPhase(phase + speed * Time::DeltaTime());
    }
    PlaceMembers();
}

void SplineConvoy::PlaceMembers() {
    if (pathLength <= 0) {
        return;
    }
    const Transform& frame = path->GetTransform();
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (!members[i]) {
            continue;
        }
        float share = phase - spacing * static_cast<float>(i);
        share -= std::floor(share);
        const SplineSample sample = path->GetPointAndTangentAtDistance(share * pathLength);
        Transform& member = *members[i];
        member.SetPosition(frame.TransformPoint(sample.position));
        const Vector3 heading = frame.TransformDirection(sample.tangent);
        if (heading.SqrMagnitude() > 1e-6f) {
            member.SetRotation(Quaternion::LookRotation(heading));
        }
    }
}

SITEWORK_COMPONENT(SplineConvoy);

} // namespace sitework
