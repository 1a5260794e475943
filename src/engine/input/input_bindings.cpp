// The named axes and buttons, as content/input/bindings.input.yaml defines them.
#include "engine/input/input_bindings.h"

#include "engine_api/resources/asset_loader.h"

namespace sitework::engine {

// Turns a bindings document into a list of axes, one per entry and in the document's order, and
// finds them again by name. The registration below ties Read to `.input.yaml` content, and Read
// fills absent settings from the defaults. InputSystem walks the list by index beside its own
// states, so the order must hold after loading.
SITEWORK_ENUM_NAMES(PadAxis, LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger);

namespace {

// Accepts a single key name or a list of them; an absent node gives no keys. The dereference after
// the check relies on Fail not returning.
std::vector<KeyCode> ReadKeys(const ContentNode* node) {
    std::vector<KeyCode> keys;
    if (!node) {
        return keys;
    }
    const auto add = [&](const ContentNode& item) {
        const std::optional<KeyCode> key = KeyCodeFromName(item.Text());
        if (!key) {
            item.Fail(fmt::format("there is no key \"{}\"", item.Text()));
        }
        keys.push_back(*key);
    };
    if (node->IsScalar()) {
        add(*node);
    } else {
        for (const ContentNode& item : node->Items()) {
            add(item);
        }
    }
    return keys;
}

} // namespace

std::shared_ptr<Asset> InputBindings::Read(const ContentNode& document) {
    auto bindings = std::make_shared<InputBindings>();
    for (const ContentNode& entry : document.Entries()) {
        // A new setting needs its name here as well as a read below.
        entry.ExpectKeys({"positive", "negative", "pad", "invertPad", "sensitivity", "gravity", "deadZone", "snap"});
        AxisBinding& axis = bindings->axes.emplace_back();
        axis.name = entry.Key();
        axis.positive = ReadKeys(entry.Find("positive"));
        axis.negative = ReadKeys(entry.Find("negative"));
        if (const ContentNode* pad = entry.Find("pad")) {
            axis.pad = pad->As<PadAxis>();
        }
        axis.invertPad = entry.Get("invertPad", false);
        axis.sensitivity = entry.Get("sensitivity", AxisBinding::kDefaultSensitivity);
        axis.gravity = entry.Get("gravity", AxisBinding::kDefaultGravity);
        axis.deadZone = entry.Get("deadZone", AxisBinding::kDefaultDeadZone);
        axis.snap = entry.Get("snap", true);
    }
    return bindings;
}
SITEWORK_REGISTER(AssetLoader::ForYaml<InputBindings>(".input.yaml", &InputBindings::Read));

// The first of several equal names wins. The pointer goes into the vector, so it lasts only until
// axes is changed.
const AxisBinding* InputBindings::Find(std::string_view name) const {
    for (const AxisBinding& axis : axes) {
        if (axis.name == name) {
            return &axis;
        }
    }
    return nullptr;
}

} // namespace sitework::engine
