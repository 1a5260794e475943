// Keeps its object between two points at the share of a jointed part's travel: a ram's rod that slides with the arm, a
// marker along a telescopic section.
#include "machines/parts/position_follower.h"

#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "machines/joints/jointed_machine_part.h"

namespace sitework {

void PositionFollower::Follow() {
    if (startPoint && endPoint && driver) {
        GetTransform().SetPosition(Vector3::Lerp(startPoint->Position(), endPoint->Position(), driver->GetPosition()));
    }
}

void PositionFollower::Snap() {
    if (startPoint) {
        GetTransform().SetPosition(startPoint->Position());
    }
}

void PositionFollower::DescribeFields(FieldTable<PositionFollower>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("startPoint", &PositionFollower::startPoint);
    fields.Add("endPoint", &PositionFollower::endPoint);
    fields.Add("driver", &PositionFollower::driver);
}

SITEWORK_MACHINE_PART(PositionFollower);

} // namespace sitework
