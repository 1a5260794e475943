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
