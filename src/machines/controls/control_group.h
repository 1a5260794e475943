/// The on-screen controls of one machine state: the control-kind bits in use and, for the three sticks and the two
/// work buttons, what the machine's parts put on them (the icon set of each stick axis and whether it is reversed).
/// A part names its control by its input axis; the axis decides which stick or button it lands on.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace sitework {

/// The pictures that an on-screen stick shows at the ends of the axis that a part moves on: the pair numbers of the
/// stick's icon table, each after what the part does (0 shows none).
enum class ControlIcons : std::int32_t {
    None = 0,
    /// A boom or a loader's arms: up on the positive side, down on the negative.
    Boom = 1,
    /// A digger's stick: drawn in on the positive side, reached out on the negative.
    Stick = 2,
    /// A bucket: curled on the negative side, dumped on the positive.
    Bucket = 3,
    /// A slewing house or column: to the left on the negative side, to the right on the positive.
    Swing = 4,
    /// A forklift's forks: up on the positive side, down on the negative.
    Forks = 5,
    /// A forklift's mast: tilted back on the negative side, forward on the positive.
    Tilt = 6,
    /// A crane's jib, telescopic sections or trolley: out on the positive side, in on the negative.
    Jib = 7,
};

class ControlGroup {
public:
    /// Control-kind bits of the sticks and the work buttons.
    enum Category : std::int32_t {
        kNoCategory = 0,
        kButtonG = 128,
        kLeftStick = 256,
        kRightStick = 512,
        kThirdStick = 1024,
        kButtonH = 2048,
        /// The blade lever: a part that moves on the blade's axis (the dozer's, the grader's), which no stick carries.
        kBladeLever = 4096,
    };
    /// The eight slots, each the value of the part whose control name lands there.
    enum Slot : std::size_t { kSlotA, kSlotB, kSlotC, kSlotD, kSlotE, kSlotF, kSlotG, kSlotH, kSlotCount };

    /// The control names, in slot order: the left stick's x and y, the right stick's x and y, the third stick's x
    /// and y, then the two buttons.
    static constexpr std::array<std::string_view, kSlotCount> kControlNames{"Swing",  "Stick",  "Bucket", "Boom",
                                                                            "Rotate", "Extend", "Toggle", "Action"};

    /// The category of a control name: one of the eight, or the blade's axis, which has a lever and no slot; 0 for
    /// any other name.
    static std::int32_t CategoryOf(std::string_view name);
    /// Stores the value in the slot of the name; any other name is ignored.
    void SetSlot(std::string_view name, std::int32_t value);

    void AddBits(std::int32_t bits) { mask |= bits; }

    std::int32_t GetMask() const { return mask; }
    std::int32_t GetSlot(Slot slot) const { return slots[slot]; }

    std::int32_t mask = 0;
    /// The right stick's y is reversed (with control layout 1).
    bool invertC = false;
    /// The left stick's y is reversed (with control layout 2).
    bool invertA = false;

private:
    std::array<std::int32_t, kSlotCount> slots{};
};

SITEWORK_ENUM_NAMES(ControlIcons, None, Boom, Stick, Bucket, Swing, Forks, Tilt, Jib);

} // namespace sitework
