#include "career/profile/profile_events.h"

#include "engine_api/system/engine_static.h"

namespace sitework {

namespace {
EngineStatic<ProfileEvents> events;
} // namespace

ProfileEvents& ProfileEvents::Get() {
    return *events;
}

} // namespace sitework
