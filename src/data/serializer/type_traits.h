/// The kinds of type that the binary serializer and the settings file tell apart.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace sitework {

class BinaryReader;
class BinaryWriter;
struct Bounds;
struct Color;
struct Color32;
struct Matrix4x4;
struct Plane;
struct Quaternion;
struct Rect;
struct Resolution;
struct Vector2;
struct Vector3;
struct Vector4;

template <class T>
concept EngineValueType =
    std::same_as<T, Vector2> || std::same_as<T, Vector3> || std::same_as<T, Vector4> || std::same_as<T, Quaternion> ||
    std::same_as<T, Color> || std::same_as<T, Color32> || std::same_as<T, Bounds> || std::same_as<T, Plane> ||
    std::same_as<T, Rect> || std::same_as<T, Matrix4x4> || std::same_as<T, Resolution>;

/// A 96-bit decimal number as its four stored words: low, middle, high, and sign with scale.
struct Decimal {
    std::array<std::int32_t, 4> words{};

    bool operator==(const Decimal&) const = default;
};

template <class T>
concept WritableRecord = requires(const T& record, BinaryWriter& writer) { record.Write(writer); };

/// Read into a default-constructed object.
template <class T>
concept ReadableRecord = requires(T& record, BinaryReader& reader) { record.Read(reader); };

template <class T>
concept EnumerableType = requires(const T& values) {
    values.begin();
    values.end();
    values.size();
};

template <class T>
concept DictionaryType = EnumerableType<T> && requires {
    typename T::key_type;
    typename T::mapped_type;
};

template <class T>
concept ListType = EnumerableType<T> && !requires { typename T::traits_type; } &&
                   requires(T& list, typename T::value_type value) { list.push_back(std::move(value)); };

template <class T>
concept NullableType = requires { typename T::value_type; } && std::same_as<T, std::optional<typename T::value_type>>;

/// The answers that the serializer and the settings file ask of a type, worked out by the compiler.
template <class T>
struct TypeTraits {
    static constexpr bool isList = ListType<T>;
    static constexpr bool isEnumerableOfT = EnumerableType<T>;
    static constexpr bool isDictionary = DictionaryType<T>;
    static constexpr bool isNullable = NullableType<T>;
    /// Numbers, flags, characters, enumerations, text, optional values and decimals.
    static constexpr bool isSimple = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::same_as<T, std::string> ||
                                     isNullable || std::same_as<T, Decimal>;
    /// The eleven value types of the engine that the serializer writes as one value.
    static constexpr bool isEngineValue = EngineValueType<T>;
};

template <class T>
concept OwningPointer = std::same_as<T, std::unique_ptr<typename T::element_type>> ||
                        std::same_as<T, std::shared_ptr<typename T::element_type>>;

} // namespace sitework
