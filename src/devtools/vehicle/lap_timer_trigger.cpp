// A sector start of the lap timer: it finds the timer above it and reports when something enters its trigger.

#include "devtools/vehicle/lap_timer_trigger.h"

#include "devtools/vehicle/lap_timer.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"

namespace sitework {

void LapTimerTrigger::DescribeFields(FieldTable<LapTimerTrigger>& fields) {
    fields.Add("sectorIndex", &LapTimerTrigger::sectorIndex);
}

void LapTimerTrigger::Start() {
    timer = GetComponentInParent<LapTimer>();
    if (!timer) {
        Log::Error(*this, "a lap timer's sector start has no lap timer above it");
        SetEnabled(false);
    }
}

void LapTimerTrigger::OnTriggerEnter(Collider& /*other*/) {
    if (timer && IsActiveAndEnabled()) {
        timer->OnSector(sectorIndex);
    }
}

SITEWORK_COMPONENT(LapTimerTrigger);

} // namespace sitework
