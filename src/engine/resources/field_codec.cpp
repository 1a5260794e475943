// How each type of field is read from content, copied and checked.
#include "engine/resources/type_registry.h"
#include "engine_api/math/animation_curve.h"
#include "engine_api/math/bounds.h"
#include "engine_api/math/gradient.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/rect.h"

#include <fmt/format.h>

#include <charconv>

namespace sitework {

// Reads content nodes into engine values, mostly through ReadContent overloads that get their
// parts with node.As and so build larger types from smaller ones. Text that doesn't fit ends in
// node.Fail, which throws with the file and line of the node. Variants take another path: their
// type is looked up in the registry, by the name in the content when read and by typeid when
// copied or checked, and its field table does the rest.
SITEWORK_ENUM_NAMES(WrapMode, Clamp, Loop, PingPong);

namespace {

// True only if the number takes up the whole text, so "12px" fails although from_chars reads 12
// from it. A number too large for the type fails as well.
template <class Number, class... Base>
bool ParseWhole(std::string_view text, Number& value, Base... base) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base...);
    return error == std::errc() && end == text.data() + text.size();
}

template <class Number>
void ReadReal(Number& value, const ContentNode& node) {
    const std::string& text = node.Text();
    // YAML's spelling of infinity is matched by hand. The isfinite test below is needed because
    // from_chars itself accepts "inf" and "nan".
    if (text == ".inf" || text == "-.inf") {
        value = std::numeric_limits<Number>::infinity() * (text.front() == '-' ? -1 : 1);
    } else if (!ParseWhole(text, value) || !std::isfinite(value)) {
        node.Fail(fmt::format("'{}' is not a number", text));
    }
}

template <std::size_t N>
std::array<float, N> ReadFloats(const ContentNode& node) {
    // A single number fills all the parts: 2 read as a Vector3 gives {2, 2, 2}.
    if (!node.IsScalar()) {
        return node.As<std::array<float, N>>();
    }
    std::array<float, N> values;
    values.fill(node.As<float>());
    return values;
}

/// Keys as [time, value] are joined by straight lines or smoothly; with four numbers they bring their own tangents.
AnimationCurve ReadCurveKeys(const ContentNode& list, bool smooth) {
    const auto items = list.Items();
    std::vector<Keyframe> keys;
    for (const ContentNode& item : items) {
        // An item with neither two nor four numbers is held to two, and so fails here before
        // anything is indexed.
        const auto numbers = detail::ReadItems(item, item.Items().size() == 4 ? 4 : 2);
        Keyframe key{numbers[0].As<float>(), numbers[1].As<float>()};
        // Equal times are refused too, which keeps the slopes below from dividing by zero.
        if (!keys.empty() && key.time <= keys.back().time) {
            item.Fail("the times of a curve must rise");
        }
        if (numbers.size() == 4) {
            key.inTangent = numbers[2].As<float>();
            key.outTangent = numbers[3].As<float>();
        } else if (!keys.empty()) {
            // The slope of the straight line from the key before: [0, 1] followed by [2, 5] gives
            // (5 - 1) / (2 - 0) = 2.
            key.inTangent = key.outTangent = (key.value - keys.back().value) / (key.time - keys.back().time);
        }
        // The new key is not yet in the list, so keys.size() - 1 is the index of the previous
        // item. Its outgoing tangent can be set only now that its successor is known, and is left
        // alone if it brought its own.
        if (!keys.empty() && items[keys.size() - 1].Items().size() == 2) {
            keys.back().outTangent = (key.value - keys.back().value) / (key.time - keys.back().time);
        }
        keys.push_back(key);
    }
    AnimationCurve curve(std::move(keys));
    // Runs once all keys are in the curve, and covers those that brought their own tangents too.
    for (int i = 0; smooth && i < curve.Length(); ++i) {
        curve.SmoothTangents(i, 0);
    }
    return curve;
}

// As typeid sees the object's real class through the reference, the type found is the derived one.
// A missing entry is a mistake in the program and not in the content, hence no ContentError.
const ContentType<ContentVariant>& TypeOf(const ContentVariant& value) {
    const auto* type = engine::VariantTypes().Find(typeid(value));
    if (!type) {
        throw std::logic_error(engine::ReadableName(typeid(value)) + " lacks its SITEWORK_CONTENT_VARIANT");
    }
    return *type;
}

} // namespace

void ReadContent(bool& value, const ContentNode& node) {
    if (node.Text() != "true" && node.Text() != "false") {
        node.Fail(fmt::format("'{}' is neither true nor false", node.Text()));
    }
    value = node.Text() == "true";
}

void ReadContent(float& value, const ContentNode& node) {
    ReadReal(value, node);
}

void ReadContent(double& value, const ContentNode& node) {
    ReadReal(value, node);
}

void ReadContent(std::string& value, const ContentNode& node) {
    value = node.Text();
}

void ReadContent(Vector2& value, const ContentNode& node) {
    const auto [x, y] = ReadFloats<2>(node);
    value = {x, y};
}

void ReadContent(Vector3& value, const ContentNode& node) {
    const auto [x, y, z] = ReadFloats<3>(node);
    value = {x, y, z};
}

void ReadContent(Vector4& value, const ContentNode& node) {
    const auto [x, y, z, w] = ReadFloats<4>(node);
    value = {x, y, z, w};
}

// Takes exactly three Euler angles; unlike for the vectors, a single number is not spread over
// them.
void ReadContent(Quaternion& value, const ContentNode& node) {
    const auto [x, y, z] = node.As<std::array<float, 3>>();
    value = Quaternion::Euler(x, y, z);
}

// Text goes to the Color32 overload, which sends lists back here. Each handles the form that the
// other passes on, so the two must not both hand over the same form.
void ReadContent(Color& value, const ContentNode& node) {
    if (!node.IsList()) {
        value = node.As<Color32>().ToColor();
    } else if (const auto items = node.Items(); items.size() == 2) {
        // The first item may be a colour in any form, with the second as its alpha, as in
        // ["#FF0000", 0.5].
        value = items[0].As<Color>().WithAlpha(items[1].As<float>());
    } else {
        detail::ReadItems(node, items.size() == 4 ? 4 : 3);
        value = {items[0].As<float>(), items[1].As<float>(), items[2].As<float>(),
                 items.size() == 4 ? items[3].As<float>() : 1};
    }
}

void ReadContent(Color32& value, const ContentNode& node) {
    if (node.IsList()) {
        value = node.As<Color>();
        return;
    }
    // Six digits get an opaque alpha: "#F5B800" becomes "#F5B800FF", which splits into 245, 184, 0
    // and 255. Without quotes the # starts a YAML comment and the text arrives empty, so it fails
    // below.
    const std::string digits = node.Text().size() == 7 ? node.Text() + "FF" : node.Text();
    std::uint32_t rgba = 0;
    if (digits.size() != 9 || digits.front() != '#' || !ParseWhole(std::string_view(digits).substr(1), rgba, 16)) {
        node.Fail(fmt::format("'{}' is not a colour such as \"#F5B800\" (which needs its quotes)", node.Text()));
    }
    const auto byte = [rgba](int shift) { return static_cast<std::uint8_t>(rgba >> shift); };
    value = {byte(24), byte(16), byte(8), byte(0)};
}

void ReadContent(Rect& value, const ContentNode& node) {
    const auto [x, y, width, height] = node.As<std::array<float, 4>>();
    value = {x, y, width, height};
}

// One number serves all sides, and two stand for horizontal and vertical: [10, 4] gives left and
// right 10, top and bottom 4.
void ReadContent(RectOffset& value, const ContentNode& node) {
    if (node.IsScalar()) {
        const int all = node.As<int>();
        value = {all, all, all, all};
    } else if (node.Items().size() == 2) {
        const auto [horizontal, vertical] = node.As<std::array<int, 2>>();
        value = {horizontal, horizontal, vertical, vertical};
    } else {
        const auto [left, right, top, bottom] = node.As<std::array<int, 4>>();
        value = {left, right, top, bottom};
    }
}

void ReadContent(Bounds& value, const ContentNode& node) {
    node.ExpectKeys({"center", "size"});
    // What the content leaves out falls back to what the value already holds, so both parts are
    // read before it is overwritten.
    value = Bounds(node.Get("center", value.center), node.Get("size", value.Size()));
}

void ReadContent(AnimationCurve& value, const ContentNode& node) {
    // A bare list gives straight lines between its keys. An empty node comes this way too and
    // gives a curve without keys.
    if (!node.IsMap()) {
        value = ReadCurveKeys(node, false);
        return;
    }
    node.ExpectKeys({"keys", "smooth", "wrap"});
    value = ReadCurveKeys(node["keys"], node.Get("smooth", false));
    value.preWrapMode = value.postWrapMode = node.Get("wrap", WrapMode::Clamp);
}

void ReadContent(Gradient& value, const ContentNode& node) {
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    const auto add = [&](float time, Color color) {
        colors.push_back({color, time});
        alphas.push_back({color.a, time});
    };
    // Only a list that starts with a list is read as [time, colour] pairs. Others, such as [1, 0,
    // 0], are one colour for the whole gradient.
    if (node.IsList() && !node.Items().empty() && node.Items().front().IsList()) {
        for (const ContentNode& item : node.Items()) {
            const auto pair = detail::ReadItems(item, 2);
            add(pair[0].As<float>(), pair[1].As<Color>());
        }
    } else {
        add(0, node.As<Color>());
    }
    value.SetKeys(std::move(colors), std::move(alphas));
}

std::int64_t detail::ReadInteger(const ContentNode& node, std::int64_t min, std::int64_t max) {
    const std::string_view text = node.Text();
    std::int64_t value = 0;
    // Hexadecimal needs the 0x in front: "0x1F" gives 31. The prefix is cut off because from_chars
    // doesn't take it.
    if (!(text.starts_with("0x") ? ParseWhole(text.substr(2), value, 16) : ParseWhole(text, value))) {
        node.Fail(fmt::format("'{}' is not a whole number", text));
    }
    // Reading in 64 bits first lets a value too large for a small field be reported with its
    // range.
    if (value < min || value > max) {
        node.Fail(fmt::format("{} is not between {} and {}", value, min, max));
    }
    return value;
}

std::int64_t detail::ReadEnum(const ContentNode& node, const EnumTable& names) {
    std::int64_t value = 0;
    if (node.IsList()) {
        for (const ContentNode& flag : node.Items()) {
            // Flags in a list are joined bit by bit: names worth 1 and 4 give 5, and an empty list
            // gives 0.
            value |= ReadEnum(flag, names);
        }
    } else if (const auto named = names.ValueOf(node.Text())) {
        value = *named;
    } else if (!ParseWhole(node.Text(), value)) {
        std::vector<std::string_view> known(names.Entries().size());
        std::ranges::transform(names.Entries(), known.begin(), &EnumTable::Entry::name);
        node.Fail(fmt::format("unknown {} '{}' (known: {})", names.TypeName(), node.Text(), fmt::join(known, ", ")));
    }
    return value;
}

// Checks the count so that callers can index the result freely. The span points into the node,
// which must outlive it.
std::span<const ContentNode> detail::ReadItems(const ContentNode& node, std::size_t count) {
    if (node.Items().size() != count) {
        node.Fail(fmt::format("a list of {} values is expected here", count));
    }
    return node.Items();
}

std::unique_ptr<ContentVariant> detail::ReadVariant(const ContentNode& node, const ReferenceScope& scope,
                                                    bool (*accepts)(ContentVariant&)) {
    // An empty node means no object, and isn't an error.
    if (node.IsEmpty()) {
        return nullptr;
    }
    const ContentNode& name = node["type"];
    const auto* type = engine::VariantTypes().Find(name.Text());
    std::unique_ptr<ContentVariant> value = type ? type->create() : nullptr;
    // The object must exist before accepts can judge whether its class fits the field.
    if (!value || !accepts(*value)) {
        name.Fail(fmt::format("'{}' is no type that can stand here", name.Text()));
    }
    for (const ContentNode& entry : node.Entries()) {
        // Both come from the same list of children, so comparing addresses skips just the "type"
        // entry.
        if (&entry != &name) {
            // The cast to void* gives the start of the whole object, which may differ from the
            // address of its ContentVariant part. The field table works from that start, here as
            // in the copy and the check below.
            type->fields().ReadEntry(dynamic_cast<void*>(value.get()), entry, scope);
        }
    }
    return value;
}

std::unique_ptr<ContentVariant> detail::CopyVariant(const ContentVariant& from, const CloneMap& map) {
    const auto& type = TypeOf(from);
    std::unique_ptr<ContentVariant> copy = type.create();
    type.fields().Copy(dynamic_cast<void*>(copy.get()), dynamic_cast<const void*>(&from), map);
    return copy;
}

std::string detail::FindUnsetInVariant(const ContentVariant& value) {
    return TypeOf(value).fields().FindUnset(dynamic_cast<const void*>(&value));
}

// An empty name means that nothing is missing.
void detail::CheckRequired(const ContentNode& node, const std::string& unsetField) {
    if (!unsetField.empty()) {
        node.Fail(fmt::format("the required field '{}' is not set", unsetField));
    }
}

} // namespace sitework
