/// How each type of field is read from content, copied and checked. Included by field_table.h.
#pragma once

#include "engine_api/objects/object.h"
#include "engine_api/resources/asset.h"
#include "engine_api/resources/content_node.h"
#include "engine_api/resources/enum_names.h"
#include "engine_api/resources/field_list.h"

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <typeinfo>

namespace sitework {

class AnimationCurve;
class Gradient;
struct Bounds;
struct Color;
struct Color32;
struct Quaternion;
struct Rect;
struct RectOffset;
struct Vector2;
struct Vector3;
struct Vector4;

// Plain values. To give another plain type its own notation, declare a `ReadContent` beside it.
void ReadContent(bool& value, const ContentNode& node);
void ReadContent(float& value, const ContentNode& node);
void ReadContent(double& value, const ContentNode& node);
void ReadContent(std::string& value, const ContentNode& node);
void ReadContent(Vector2& value, const ContentNode& node);
void ReadContent(Vector3& value, const ContentNode& node);
void ReadContent(Vector4& value, const ContentNode& node);
void ReadContent(Quaternion& value, const ContentNode& node);
void ReadContent(Color& value, const ContentNode& node);
void ReadContent(Color32& value, const ContentNode& node);
void ReadContent(Rect& value, const ContentNode& node);
void ReadContent(RectOffset& value, const ContentNode& node);
void ReadContent(Bounds& value, const ContentNode& node);
void ReadContent(AnimationCurve& value, const ContentNode& node);
void ReadContent(Gradient& value, const ContentNode& node);

/// Base of a class family whose members are chosen in content by `type: Name` and held by `unique_ptr`.
class ContentVariant {
public:
    // Variants are owned and destroyed through this base, so the destructor has to be virtual. It
    // also makes the family polymorphic, which the `dynamic_cast` in `IsA` needs.
    virtual ~ContentVariant() = default;
};

// Defined in field_table.h, so a source file that reads or copies a record through its codec has
// to include that header. The list is built on the first call and shared from then on.
template <class T>
const FieldList& FieldsOf();

namespace detail {
std::int64_t ReadInteger(const ContentNode& node, std::int64_t min, std::int64_t max);
std::int64_t ReadEnum(const ContentNode& node, const EnumTable& names);
std::span<const ContentNode> ReadItems(const ContentNode& node, std::size_t count);
std::shared_ptr<Asset> ReadAsset(const ContentNode& node, const std::type_info& type);
std::unique_ptr<ContentVariant> ReadVariant(const ContentNode& node, const ReferenceScope& scope,
                                            bool (*accepts)(ContentVariant&));
std::unique_ptr<ContentVariant> CopyVariant(const ContentVariant& from, const CloneMap& map);
std::string FindUnsetInVariant(const ContentVariant& value);

// With both types fixed this is a plain function, so its address serves as a
// `ReferenceScope::Filter` or as the `accepts` of `ReadVariant`, and neither has to be a template.
template <class T, class Base>
bool IsA(Base& object) {
    return dynamic_cast<T*>(&object) != nullptr;
}

// The parameter is a non-const reference, so nothing converts on the way: an `int` does not match
// the `float` overload and goes on to the integer branch of `Read`.
template <class T>
concept HasNotation = requires(T& value, const ContentNode& node) { ReadContent(value, node); };

// Also true of a class that only inherits its `DescribeFields`.
template <class T>
concept HasFields = requires { &T::DescribeFields; };
} // namespace detail

/// Plain values, and records that have a `DescribeFields`.
template <class T>
struct FieldCodec {
    // The order of the branches matters. A notation wins over everything else, which also keeps
    // `bool` away from the integers, and an enum with names is tried before one read as a number.
    static void Read(T& value, const ContentNode& node, const ReferenceScope& scope) {
        if constexpr (detail::HasNotation<T>) {
            ReadContent(value, node);
        } else if constexpr (NamedEnum<T>) {
            value = static_cast<T>(detail::ReadEnum(node, EnumTableOf(value)));
        } else if constexpr (std::is_enum_v<T>) {
            value = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(node));
        } else if constexpr (std::is_integral_v<T>) {
            value = ReadInteger<T>(node);
        } else {
            static_assert(detail::HasFields<T>, "a field's type needs a DescribeFields or a ReadContent");
            FieldsOf<T>().Read(&value, node, scope);
        }
    }

    // A record goes field by field so that the references inside it pass through `map`; plain
    // assignment would leave them on the originals. Members that `DescribeFields` does not list
    // keep what `to` had.
    static void Copy(T& to, const T& from, const CloneMap& map) {
        if constexpr (detail::HasFields<T>) {
            FieldsOf<T>().Copy(&to, &from, map);
        } else {
            to = from;
        }
    }

    static std::string FindUnset(const T& value) {
        if constexpr (detail::HasFields<T>) {
            return FieldsOf<T>().FindUnset(&value);
        } else {
            return {};
        }
    }

private:
    template <class Integer>
    static Integer ReadInteger(const ContentNode& node) {
        // `detail::ReadInteger` takes signed 64-bit bounds, so the upper one is capped: `uint8_t`
        // gives 255, while `uint64_t` gives 9223372036854775807 instead of its own maximum.
        constexpr std::uint64_t kMax =
            std::min<std::uint64_t>(std::numeric_limits<Integer>::max(), std::numeric_limits<std::int64_t>::max());
        return static_cast<Integer>(detail::ReadInteger(node, std::numeric_limits<Integer>::min(), kMax));
    }
};

template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(Ref<T>& value, const ContentNode& node, const ReferenceScope& scope) {
        // `T` may be an interface that does not derive from `Object`, hence the dynamic cast. The
        // filter makes the same cast, so an object that passed it does not turn into null here.
        value = node.IsEmpty() ? nullptr : dynamic_cast<T*>(&scope.Resolve(node, &detail::IsA<T, Object>));
    }

    static void Copy(Ref<T>& to, const Ref<T>& from, const CloneMap& map) {
        if constexpr (std::derived_from<T, Object>) {
            to = static_cast<T*>(Remap(map, from.Get()));
        } else {
            // An interface has no static path to `Object`, so the pointer is cast across for the
            // lookup and back again afterwards.
            to = dynamic_cast<T*>(Remap(map, dynamic_cast<Object*>(from.Get())));
        }
    }

    // Says nothing about a null reference: whether one must be set is for the field's `isSet` to
    // tell.
    static std::string FindUnset(const Ref<T>&) { return {}; }
};

/// An asset is given by its path, or written in place.
template <std::derived_from<Asset> T>
struct FieldCodec<std::shared_ptr<T>> {
    static void Read(std::shared_ptr<T>& value, const ContentNode& node, const ReferenceScope&) {
        // This cast checks nothing. It relies on `ReadAsset` to honour the type it is handed.
        value = std::static_pointer_cast<T>(detail::ReadAsset(node, typeid(T)));
    }

    // Original and copy share one asset, so a change made through either shows in both.
    static void Copy(std::shared_ptr<T>& to, const std::shared_ptr<T>& from, const CloneMap&) { to = from; }
    static std::string FindUnset(const std::shared_ptr<T>&) { return {}; }
};

template <std::derived_from<ContentVariant> T>
struct FieldCodec<std::unique_ptr<T>> {
    static void Read(std::unique_ptr<T>& value, const ContentNode& node, const ReferenceScope& scope) {
        // The new variant is complete before it replaces the old one, so nothing of the old one is
        // merged in, and a read that throws leaves it in place.
        value = Downcast(detail::ReadVariant(node, scope, &detail::IsA<T, ContentVariant>));
    }

    static void Copy(std::unique_ptr<T>& to, const std::unique_ptr<T>& from, const CloneMap& map) {
        // Each owner gets a variant of its own, and null stays null.
        to = from ? Downcast(detail::CopyVariant(*from, map)) : nullptr;
    }

    static std::string FindUnset(const std::unique_ptr<T>& value) {
        return value ? detail::FindUnsetInVariant(*value) : std::string();
    }

private:
    static std::unique_ptr<T> Downcast(std::unique_ptr<ContentVariant> value) {
        return std::unique_ptr<T>(static_cast<T*>(value.release()));
    }
};

template <class T>
struct FieldCodec<std::optional<T>> {
    static void Read(std::optional<T>& value, const ContentNode& node, const ReferenceScope& scope) {
        if (node.IsEmpty()) {
            value.reset();
        } else {
            // A value already held is read over, not replaced: if a record holds a = 1 and b = 2
            // and content names only b, a stays 1.
            FieldCodec<T>::Read(value ? *value : value.emplace(), node, scope);
        }
    }

    static void Copy(std::optional<T>& to, const std::optional<T>& from, const CloneMap& map) {
        // Clearing first means the copy starts from a fresh `T`. `to` and `from` must therefore be
        // different objects.
        to.reset();
        if (from) {
            FieldCodec<T>::Copy(to.emplace(), *from, map);
        }
    }

    static std::string FindUnset(const std::optional<T>& value) {
        return value ? FieldCodec<T>::FindUnset(*value) : std::string();
    }
};

namespace detail {
template <class Sequence>
struct SequenceCodec {
    using Item = typename Sequence::value_type;

    static void Read(Sequence& values, const ContentNode& node, const ReferenceScope& scope) {
        Reset(values, node.Items().size());
        // A vector now has the node's own count, but an array keeps its length: for three
        // elements, three are asked for even if the node lists two.
        const auto items = ReadItems(node, values.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Reading into a local lets `std::vector<bool>` work, whose elements cannot bind to
            // `bool&`, and keeps an array's earlier element from showing through.
            Item item{};
            FieldCodec<Item>::Read(item, items[i], scope);
            values[i] = std::move(item);
        }
    }

    static void Copy(Sequence& to, const Sequence& from, const CloneMap& map) {
        // Numbers hold no references to remap, and whole assignment also avoids binding `to[i]` to
        // `bool&` in a `std::vector<bool>`.
        if constexpr (std::is_arithmetic_v<Item>) {
            to = from;
        } else {
            Reset(to, from.size());
            for (std::size_t i = 0; i < from.size(); ++i) {
                FieldCodec<Item>::Copy(to[i], from[i], map);
            }
        }
    }

    static std::string FindUnset(const Sequence& values) {
        for (const Item& item : values) {
            if (std::string unset = FieldCodec<Item>::FindUnset(item); !unset.empty()) {
                // The name comes back as the item gave it, without the item's index.
                return unset;
            }
        }
        return {};
    }

private:
    static void Reset(Sequence& values, std::size_t count) {
        if constexpr (requires { values.resize(count); }) {
            // `resize` alone would keep old items: going from five to three, the first three would
            // survive. An array has no `resize` and is left as it is.
            values.clear();
            values.resize(count);
        }
    }
};
} // namespace detail

// Items go back through `FieldCodec`, so lists nest: a vector of arrays of records works without
// further code.
template <class T>
struct FieldCodec<std::vector<T>> : detail::SequenceCodec<std::vector<T>> {};

template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> : detail::SequenceCodec<std::array<T, N>> {};

} // namespace sitework
