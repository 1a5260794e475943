/// Lets `fmt` print the maths types as "(1, 2, 3)". A format such as `{:.1f}` applies to each number.
#pragma once

#include "engine_api/math/bounds.h"
#include "engine_api/math/color.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/rect.h"
#include "engine_api/math/vector4.h"

#include <fmt/format.h>

#include <array>

namespace sitework::detail {

// Each `PrintedNumbers` overload lays a value out as an array in printing order, and
// `NumbersFormatter` picks the overload by type and writes the elements between brackets. The
// specialisations at the end connect each type to `fmt`, so a new type needs both an overload and
// a specialisation.
constexpr std::array<float, 2> PrintedNumbers(const Vector2& v) {
    return {v.x, v.y};
}
constexpr std::array<float, 3> PrintedNumbers(const Vector3& v) {
    return {v.x, v.y, v.z};
}
constexpr std::array<float, 4> PrintedNumbers(const Vector4& v) {
    return {v.x, v.y, v.z, v.w};
}
constexpr std::array<float, 4> PrintedNumbers(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
constexpr std::array<float, 4> PrintedNumbers(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
constexpr std::array<float, 4> PrintedNumbers(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}
// Prints the centre and then half the size, each as a vector: a box of size 2 about the origin
// gives "((0, 0, 0), (1, 1, 1))".
constexpr std::array<Vector3, 2> PrintedNumbers(const Bounds& b) {
    return {b.center, b.extents};
}

// `parse` is inherited from the element's formatter, which keeps the format it read and applies it
// to each element in turn. `Element` must suit what the array for `T` holds.
template <class T, class Element = float>
struct NumbersFormatter : fmt::formatter<Element> {
    auto format(const T& value, fmt::format_context& context) const {
        const char* separator = "(";
        for (const Element& element : PrintedNumbers(value)) {
            // Every write returns where it ended, and `advance_to` stores that so the next piece
            // continues from there.
            context.advance_to(fmt::format_to(context.out(), "{}", separator));
            context.advance_to(fmt::formatter<Element>::format(element, context));
            separator = ", ";
        }
        return fmt::format_to(context.out(), ")");
    }
};

} // namespace sitework::detail

template <>
struct fmt::formatter<sitework::Vector2> : sitework::detail::NumbersFormatter<sitework::Vector2> {};
template <>
struct fmt::formatter<sitework::Vector3> : sitework::detail::NumbersFormatter<sitework::Vector3> {};
template <>
struct fmt::formatter<sitework::Vector4> : sitework::detail::NumbersFormatter<sitework::Vector4> {};
template <>
struct fmt::formatter<sitework::Quaternion> : sitework::detail::NumbersFormatter<sitework::Quaternion> {};
template <>
struct fmt::formatter<sitework::Color> : sitework::detail::NumbersFormatter<sitework::Color> {};
template <>
struct fmt::formatter<sitework::Rect> : sitework::detail::NumbersFormatter<sitework::Rect> {};
// The elements are vectors, so this derives from the `Vector3` formatter, whose specialisation has
// to stay above this line.
template <>
struct fmt::formatter<sitework::Bounds> : sitework::detail::NumbersFormatter<sitework::Bounds, sitework::Vector3> {};
