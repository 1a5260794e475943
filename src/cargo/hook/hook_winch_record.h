/// The saved state of a crane's winch: whether its hook carried a load, and the hook block's height under the boom
/// tip, so that a restored load hangs where it hung.
#pragma once

#include "engine_api/math/vector3.h"
#include "machines/save/game_state_record.h"

namespace sitework {

class HookWinchRecord final : public GameStateRecord {
public:
    static constexpr std::string_view kClassName = "HookWinchRecord";

    std::string_view ClassName() const override { return kClassName; }
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;

    bool hadLoad = false;
    /// The hook block's local position under its top anchor.
    Vector3 localPosition;
};

} // namespace sitework
