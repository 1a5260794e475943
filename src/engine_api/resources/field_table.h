/// Where a class lists its content fields, once, for loading, copying and checking. For source files only.
///
///     void Lamp::DescribeFields(FieldTable<Lamp>& fields) {
///         fields.Inherit<ManagedBehaviour>();
///         fields.Add("range", &Lamp::range);
///         fields.Require("halo", &Lamp::halo);
///     }
///     SITEWORK_COMPONENT(Lamp);
#pragma once

#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_codec.h"

#include <algorithm>
#include <bit>

namespace sitework {

namespace detail {
template <class Value>
inline constexpr FieldOperations kOperations = {
    [](void* value, const ContentNode& node, const ReferenceScope& scope) {
        FieldCodec<Value>::Read(*static_cast<Value*>(value), node, scope);
    },
    [](void* to, const void* from, const CloneMap& map) {
        FieldCodec<Value>::Copy(*static_cast<Value*>(to), *static_cast<const Value*>(from), map);
    },
    [](const void* value) { return FieldCodec<Value>::FindUnset(*static_cast<const Value*>(value)); },
};

/// An integer field that content writes as one name of `Flags` or a list of them; a number still reads.
template <class Value, class Flags>
inline constexpr FieldOperations kFlagOperations = {
    [](void* value, const ContentNode& node, const ReferenceScope&) {
        *static_cast<Value*>(value) = static_cast<Value>(ReadEnum(node, EnumTableOf(Flags{})));
    },
    kOperations<Value>.copy,
    kOperations<Value>.findUnset,
};

template <class Value>
bool IsSet(const Value& value) {
    if constexpr (std::is_constructible_v<bool, const Value&>) {
        return static_cast<bool>(value);
    } else if constexpr (requires { value.empty(); }) {
        return !value.empty() &&
               std::all_of(value.begin(), value.end(), [](const auto& item) { return detail::IsSet(item); });
    } else {
        return true;
    }
}

/// The class whose `DescribeFields` a class has: itself, or the nearest base that declares one.
template <class Owner>
Owner* DescribedClass(void (*)(FieldTable<Owner>&));
} // namespace detail

template <class T>
class FieldTable {
public:
    FieldTable(FieldList& list, std::ptrdiff_t offset) : list(list), offset(offset) {}

    template <class Value, class Owner>
    void Add(std::string_view name, Value Owner::* member) {
        list.Add({name, OffsetOf(member), &detail::kOperations<Value>});
    }

    /// An integer of bits that content names by the values of `Flags`: `stateMask: [Driving, Working]`.
    template <NamedEnum Flags, class Value, class Owner>
        requires std::is_integral_v<Value>
    void AddFlags(std::string_view name, Value Owner::* member) {
        list.Add({name, OffsetOf(member), &detail::kFlagOperations<Value, Flags>});
    }

    /// A reference, asset, text or list that content must set.
    template <class Value, class Owner>
    void Require(std::string_view name, Value Owner::* member) {
        list.Add({name, OffsetOf(member), &detail::kOperations<Value>,
                  [](const void* value) { return detail::IsSet(*static_cast<const Value*>(value)); }});
    }

    /// The fields of a base class.
    template <class Base>
    void Inherit() {
        using Described = std::remove_pointer_t<decltype(detail::DescribedClass(&Base::DescribeFields))>;
        FieldTable<Described> table(list, OffsetOf(std::bit_cast<char Described::*>(std::ptrdiff_t{0})));
        Described::DescribeFields(table);
    }

    /// The fields of a member record, as if they were this class's own.
    template <class Record, class Owner>
    void Flatten(Record Owner::* member) {
        FieldTable<Record>(list, OffsetOf(member)).template Inherit<Record>();
    }

    /// A key that sets other fields, as "anchor: TopLeft" does.
    void Shorthand(std::string_view name, void (*apply)(T& owner, const ContentNode& node)) {
        list.Add({name, offset, nullptr, nullptr,
                  [apply](void* owner, const ContentNode& node) { apply(*static_cast<T*>(owner), node); }});
    }

private:
    /// In the ABI of both our compilers a pointer to a data member is that member's offset.
    template <class Value, class Owner>
    std::ptrdiff_t OffsetOf(Value Owner::* member) const {
        return offset + std::bit_cast<std::ptrdiff_t>(static_cast<Value T::*>(member));
    }

    FieldList& list;
    std::ptrdiff_t offset;
};

template <class T>
const FieldList& FieldsOf() {
    static const FieldList list = [] {
        FieldList fields;
        if constexpr (detail::HasFields<T>) {
            FieldTable<T>(fields, 0).template Inherit<T>();
        }
        return fields;
    }();
    return list;
}

/// A class that content can name, within the family of `Base`.
template <class Base>
struct ContentType {
    std::string_view name;
    const std::type_info& type;
    std::unique_ptr<Base> (*create)();
    const FieldList& (*fields)();

    template <class T>
    static ContentType Of(std::string_view name) {
        return {name, typeid(T), []() -> std::unique_ptr<Base> { return std::make_unique<T>(); }, &FieldsOf<T>};
    }
};

class ICollisionListener;
class ITriggerListener;

namespace detail {
/// The class that declares the member function that `Member` points at; none that it can tell when it is another kind.
template <class Member>
struct DeclaringClass {
    using type = void;
};
template <class Class, class Result, class... Arguments>
struct DeclaringClass<Result (Class::*)(Arguments...)> {
    using type = Class;
};
} // namespace detail

struct ComponentType : ContentType<Component> {
    bool isTransform;
    /// Whether a trigger's or a collision's stay does anything to the class: a class of its own overrides the
    /// listener's call, which does nothing as the listener has it. The contacts tell of a stay only where one does.
    bool hearsTriggerStays = true;
    bool hearsCollisionStays = true;

    template <class T>
    static ComponentType Of(std::string_view name) {
        return {ContentType::Of<T>(name), std::is_base_of_v<Transform, T>, HearsStays<T, ITriggerListener>(),
                HearsStays<T, ICollisionListener>()};
    }

private:
    template <class T, class Listener>
    static constexpr bool HearsStays() {
        if constexpr (std::is_same_v<Listener, ITriggerListener> && requires { &T::OnTriggerStay; }) {
            return !std::is_same_v<typename detail::DeclaringClass<decltype(&T::OnTriggerStay)>::type, Listener>;
        } else if constexpr (std::is_same_v<Listener, ICollisionListener> && requires { &T::OnCollisionStay; }) {
            return !std::is_same_v<typename detail::DeclaringClass<decltype(&T::OnCollisionStay)>::type, Listener>;
        } else {
            return true; // no listener, or none whose call it can name
        }
    }
};

namespace detail {
bool RegisterComponent(const ComponentType& type);
bool RegisterVariant(ContentType<ContentVariant> type);
void CheckRequired(const ContentNode& node, const std::string& unsetField);
} // namespace detail

#define SITEWORK_JOIN_INNER(a, b) a##b
#define SITEWORK_JOIN(a, b) SITEWORK_JOIN_INNER(a, b)
/// Evaluates a registration once, as the program starts.
#define SITEWORK_REGISTER(...) [[maybe_unused]] static const bool SITEWORK_JOIN(kRegistered, __LINE__) = __VA_ARGS__

/// Lets content name a component class and lets `Instantiate` copy it.
#define SITEWORK_COMPONENT(Class)                                                                                      \
    SITEWORK_REGISTER(::sitework::detail::RegisterComponent(::sitework::ComponentType::Of<Class>(#Class)))

/// Lets content choose a `ContentVariant` by `type: Class`.
#define SITEWORK_CONTENT_VARIANT(Class)                                                                                \
    SITEWORK_REGISTER(                                                                                                 \
        ::sitework::detail::RegisterVariant(::sitework::ContentType<::sitework::ContentVariant>::Of<Class>(#Class)))

/// Reads `node` over `value` and checks its required fields.
template <class T>
void ReadInto(T& value, const ContentNode& node) {
    FieldCodec<T>::Read(value, node, ReferenceScope());
    detail::CheckRequired(node, FieldCodec<T>::FindUnset(value));
}

template <class T>
T ContentNode::As() const {
    T value{};
    ReadInto(value, *this);
    return value;
}

template <class T>
T ContentNode::Get(std::string_view name, T fallback) const {
    if (const ContentNode* entry = Find(name)) {
        ReadInto(fallback, *entry);
    }
    return fallback;
}

} // namespace sitework
