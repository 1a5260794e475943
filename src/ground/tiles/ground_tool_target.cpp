// Where the ground-working tools are asked to work: the outline of a mission's filling area and the ground type it
// wants, while a filling objective runs.
#include "ground/tiles/ground_tool_target.h"

#include "engine_api/system/engine_static.h"

namespace sitework {

namespace {
struct TargetState {
    std::vector<Vector3> outline;
    std::uint8_t groundType = 0;
};
EngineStatic<TargetState> target;
} // namespace

void GroundToolTarget::SetOutline(std::vector<Vector3> points) {
    target->outline = std::move(points);
}

void GroundToolTarget::SetGroundType(std::uint8_t groundType) {
    target->groundType = groundType;
}

std::span<const Vector3> GroundToolTarget::GetOutline() {
    return target->outline;
}

std::uint8_t GroundToolTarget::GetGroundType() {
    return target->groundType;
}

} // namespace sitework
