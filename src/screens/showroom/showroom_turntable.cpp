// The round plate of the showroom's stage that the machine stands on: it turns slowly all the while the stage is shown,
// on the real clock, since the game is paused behind the showroom.
#include "screens/showroom/showroom_turntable.h"

#include "engine_api/math/vector3.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"

namespace sitework {

void ShowroomTurntable::DescribeFields(FieldTable<ShowroomTurntable>& fields) {
    fields.Add("degreesPerSecond", &ShowroomTurntable::degreesPerSecond);
}
SITEWORK_COMPONENT(ShowroomTurntable);

void ShowroomTurntable::Update() {
    GetTransform().Rotate(Vector3(0, degreesPerSecond * Time::UnscaledDeltaTime(), 0));
}

} // namespace sitework
