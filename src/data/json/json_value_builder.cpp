// Stands in for a member that a JSON tree lacks.
#include "data/json/json_value_builder.h"

#include "data/json/json_array.h"
#include "data/json/json_object.h"
#include "data/json/json_value.h"

#include <stdexcept>

namespace sitework {

namespace {

// Turns a write to an absent place in a JSON tree into an Add on the node above it. At only chains
// a further builder that holds this one as its parent, so the tree stays unchanged until a value
// is set, or read as a number, flag, array or object. Those calls all end in Attach; when the
// parent is itself a builder, its own Add wraps the node and attaches it one level higher, until a
// real node takes it.
JsonNodePtr ArrayOf(JsonNodePtr node) {
    auto array = std::make_shared<JsonArray>();
    array->Add(std::move(node));
    return array;
}

JsonNodePtr ObjectOf(const std::string& key, JsonNodePtr node) {
    auto object = std::make_shared<JsonObject>();
    object->Add(key, std::move(node));
    return object;
}

} // namespace

// With builders for "a" and then "b" below a real object, SetInt(5) on the inner one adds 5 as "b"
// to the outer one, which wraps it as an object {b: 5} and adds that to the real object as "a".
void JsonValueBuilder::Attach(JsonNodePtr node) {
    if (!parent) {
        throw std::logic_error("A missing JSON member was written through twice");
    }
    if (key) {
        parent->Add(*key, std::move(node));
    } else {
        parent->Add(std::move(node));
    }
    parent.reset();
}

JsonNodePtr JsonValueBuilder::At(int) {
    // The index is not kept: At(0) and At(7) both give a builder without a key.
    return std::make_shared<JsonValueBuilder>(shared_from_this(), std::nullopt);
}

void JsonValueBuilder::SetAt(int, JsonNodePtr node) {
    Attach(ArrayOf(std::move(node)));
}

JsonNodePtr JsonValueBuilder::At(const std::string& name) {
    return std::make_shared<JsonValueBuilder>(shared_from_this(), name);
}

void JsonValueBuilder::SetAt(const std::string& name, JsonNodePtr node) {
    Attach(ObjectOf(name, std::move(node)));
}

void JsonValueBuilder::Add(const std::string& name, JsonNodePtr node) {
    // Adding without a key makes an array, with one an object.
    Attach(name.empty() ? ArrayOf(std::move(node)) : ObjectOf(name, std::move(node)));
}

int JsonValueBuilder::AsInt() {
    // Reading uses up the builder as a write does, so a second read through it throws.
    SetInt(0);
    return 0;
}

void JsonValueBuilder::SetInt(int value) {
    Attach(std::make_shared<JsonValue>(value));
}

float JsonValueBuilder::AsFloat() {
    SetFloat(0.0f);
    return 0.0f;
}

void JsonValueBuilder::SetFloat(float value) {
    Attach(std::make_shared<JsonValue>(value));
}

double JsonValueBuilder::AsDouble() {
    SetDouble(0.0);
    return 0.0;
}

void JsonValueBuilder::SetDouble(double value) {
    Attach(std::make_shared<JsonValue>(value));
}

bool JsonValueBuilder::AsBool() {
    SetBool(false);
    return false;
}

void JsonValueBuilder::SetBool(bool value) {
    Attach(std::make_shared<JsonValue>(value));
}

std::shared_ptr<JsonArray> JsonValueBuilder::AsArray() {
    auto array = std::make_shared<JsonArray>();
    // Attach gets a copy of the pointer, so the caller fills the same array that was handed to the
    // parent.
    Attach(array);
    return array;
}

std::shared_ptr<JsonObject> JsonValueBuilder::AsObject() {
    auto object = std::make_shared<JsonObject>();
    Attach(object);
    return object;
}

} // namespace sitework
