#include "engine_api/math/quaternion.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace sitework {
namespace {

std::array<std::uint32_t, 4> BitsOf(const Quaternion& q) {
    return std::bit_cast<std::array<std::uint32_t, 4>>(q);
}

/// The turn about a unit axis worked out in full, with the sine and cosine of every angle, zeros too.
Quaternion FullTurn(float degrees, Vector3 axis) {
    const double half = degrees * (std::numbers::pi / 180.0) * 0.5;
    const Vector3 v = axis * static_cast<float>(std::sin(half));
    return {v.x, v.y, v.z, static_cast<float>(std::cos(half))};
}

TEST(QuaternionTest, TurnsByNoAngleGiveTheFullProductsToTheBit) {
    // Zeros of either sign, turns whose parts come out as zeros of either sign (a negative pitch leaves -0 across its
    // axis), a half turn whose w is a rounding's worth off zero, angles too small to show, and angles that are no
    // number, whose turns are none either.
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const float angles[] = {0.0f,   -0.0f,  360.0f,  1e-30f,    -1e-30f,    271.5f,
                            -30.0f, 180.0f, -180.0f, kInfinity, -kInfinity, std::numeric_limits<float>::quiet_NaN()};
    for (const float x : angles) {
        for (const float y : angles) {
            for (const float z : angles) {
                SCOPED_TRACE(testing::Message() << "Euler " << x << " " << y << " " << z);
                const Quaternion full =
                    FullTurn(y, Vector3::Up()) * FullTurn(x, Vector3::Right()) * FullTurn(z, Vector3::Forward());
                EXPECT_EQ(BitsOf(Quaternion::Euler(x, y, z)), BitsOf(full));
            }
        }
        const Vector3 axis = Vector3(0.3f, -0.9f, 0.2f).Normalized();
        EXPECT_EQ(BitsOf(Quaternion::AngleAxis(x, axis)), BitsOf(FullTurn(x, axis / axis.Magnitude())))
            << "about an axis by " << x;
    }
}

} // namespace
} // namespace sitework
