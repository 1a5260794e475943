/*
 * Holds the one JointInputSource that every caller of Get reads and changes.
 */
#include "machines/joints/joint_input_source.h"

#include "engine_api/system/engine_static.h"

namespace sitework {

namespace {
EngineStatic<JointInputSource> source;
}

JointInputSource& JointInputSource::Get() {
    return *source;
}

} // namespace sitework
