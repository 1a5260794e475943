/// The saved state of a part with an integer setting, such as a two-position hinge, and its pose against the
/// machine's body. Saves of format 1.8 and older hold the setting alone.
#pragma once

#include "machines/parts/body_pose_state.h"

#include <cstdint>
#include <string_view>

namespace sitework {

struct IndexedPartPoseState final : BodyPoseState {
    /// Enters the save file; never changes.
    static constexpr std::string_view kClassName = "IndexedPartPoseState";

    std::int32_t setting = 0;

    std::string_view ClassName() const override { return kClassName; }
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
