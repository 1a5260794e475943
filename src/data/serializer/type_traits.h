/// The kinds of type that the binary serializer and the settings file tell apart.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace sitework {

class BinaryReader;
class BinaryWriter;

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
concept OwningPointer = std::same_as<T, std::unique_ptr<typename T::element_type>> ||
                        std::same_as<T, std::shared_ptr<typename T::element_type>>;

} // namespace sitework
