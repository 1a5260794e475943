// The trucks build on one base prefab and lay their own parts over it; each must make what its whole file made before
// the base came, which stands in tests/content/fixtures/trucks. A change to a truck goes into its fixture with it.
#include "engine/resources/resource_store.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/content_node.h"
#include "engine_api/resources/field_table.h"
#include "support/engine_test.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace sitework::test {
namespace {

/// One line for each object, depth first: its path, layer, activity and pose, then its components in order.
void DescribeTree(const Transform& transform, const std::string& path, std::vector<std::string>& lines) {
    const GameObject& object = transform.GetGameObject();
    const Vector3 position = transform.LocalPosition();
    const Quaternion rotation = transform.LocalRotation();
    const Vector3 scale = transform.LocalScale();
    lines.push_back(fmt::format("{} layer {} active {} at ({} {} {}) turned ({} {} {} {}) scaled ({} {} {})", path,
                                object.Layer(), object.IsActiveSelf(), position.x, position.y, position.z, rotation.x,
                                rotation.y, rotation.z, rotation.w, scale.x, scale.y, scale.z));
    for (const auto& component : object.Components()) {
        lines.push_back(fmt::format("{}  {} enabled {}", path, component->Type()->name, component->IsEnabled()));
    }
    for (const Transform* child : transform.Children()) {
        DescribeTree(*child, path + "/" + child->GetGameObject().Name(), lines);
    }
}

std::vector<std::string> TreeOf(const std::string& prefab) {
    std::vector<std::string> lines;
    const Ref<GameObject> root = engine::ResourceStore::Get().Prefab(prefab);
    if (root) {
        DescribeTree(root->GetTransform(), root->Name(), lines);
    }
    return lines;
}

/// The value as one line of text, with the nesting of its lists and maps.
std::string Canonical(const ContentNode& node) {
    if (node.IsScalar()) {
        return node.Text();
    }
    std::vector<std::string> parts;
    if (node.IsList()) {
        for (const ContentNode& item : node.Items()) {
            parts.push_back(Canonical(item));
        }
        return fmt::format("[{}]", fmt::join(parts, ", "));
    }
    for (const ContentNode& entry : node.Entries()) {
        parts.push_back(entry.Key() + ": " + Canonical(entry));
    }
    return fmt::format("{{{}}}", fmt::join(parts, ", "));
}

/// Every value that the file sets, by the object's path and the component's and field's name, with what it builds on
/// laid under it as the loader lays it: the prefab first, then the file's own entries, `overrides` by path. A record
/// value counts whole, where the loader would join a base's record and the file's: the trucks give none in both
/// places, and one given so would be reported here, not passed over.
void CollectFields(const ContentNode& node, const std::string& path, std::map<std::string, std::string>& fields) {
    if (const ContentNode* base = node.Find("prefab")) {
        const ContentNode* document = engine::ResourceStore::Get().FindDocument(base->Text() + engine::kPrefabSuffix);
        ASSERT_NE(document, nullptr) << base->Text();
        CollectFields(*document, path, fields);
    }
    for (const ContentNode& entry : node.Entries()) {
        const std::string& key = entry.Key();
        if (key == "prefab" || key == "partial") {
            continue;
        }
        if (key == "children") {
            for (const ContentNode& child : entry.Items()) {
                CollectFields(child, path + "/" + child.Get<std::string>("name", ""), fields);
            }
        } else if (key == "overrides") {
            for (const ContentNode& change : entry.Entries()) {
                CollectFields(change, path + "/" + change.Key(), fields);
            }
        } else if (std::isupper(static_cast<unsigned char>(key.front()))) {
            const std::string prefix = path + " " + key + ".";
            if (entry.IsScalar() && entry.Text() == "remove") {
                std::erase_if(fields, [&](const auto& field) { return field.first.starts_with(prefix); });
            }
            for (const ContentNode& field : entry.IsMap() ? entry.Entries() : std::span<const ContentNode>()) {
                fields[prefix + field.Key()] = Canonical(field);
            }
        } else if (key != "name" || !path.empty()) {
            fields[path + " " + key] = Canonical(entry);
        }
    }
}

std::map<std::string, std::string> FieldsOf(const std::string& prefab) {
    std::map<std::string, std::string> fields;
    const ContentNode* document = engine::ResourceStore::Get().FindDocument(prefab + engine::kPrefabSuffix);
    if (document) {
        CollectFields(*document, "", fields);
    }
    return fields;
}

class TruckBaseTest : public EngineTest, public testing::WithParamInterface<const char*> {};

TEST_P(TruckBaseTest, TheTruckOnItsBaseIsTheWholeFileItWas) {
    const std::string truck = GetParam();
    const std::string built = "machines/" + truck;
    const std::string whole = "fixtures/trucks/" + truck;
    ASSERT_NE(engine::ResourceStore::Get().FindDocument(built + engine::kPrefabSuffix)->Find("prefab"), nullptr)
        << "the truck builds on the base";

    // The same objects, in the same order, with the same components in the same order and the same poses.
    const std::vector<std::string> tree = TreeOf(built);
    const std::vector<std::string> wholeTree = TreeOf(whole);
    ASSERT_FALSE(tree.empty());
    const auto [differs, was] = std::ranges::mismatch(tree, wholeTree);
    EXPECT_TRUE(differs == tree.end() && was == wholeTree.end())
        << "the first line that differs: " << (differs != tree.end() ? *differs : "none") << " against "
        << (was != wholeTree.end() ? *was : "none");

    // And every field that the whole file set, set to the same value and no other.
    const std::map<std::string, std::string> fields = FieldsOf(built);
    const std::map<std::string, std::string> before = FieldsOf(whole);
    for (const auto& [name, value] : before) {
        const auto found = fields.find(name);
        EXPECT_TRUE(found != fields.end() && found->second == value)
            << name << " was " << value << ", is " << (found != fields.end() ? found->second : "not set");
    }
    for (const auto& [name, value] : fields) {
        EXPECT_TRUE(before.contains(name)) << name << " is set to " << value << " only on the base";
    }
    EXPECT_TRUE(TakeErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(Trucks, TruckBaseTest,
                         testing::Values("flatbed_truck", "tipper_truck", "crane_truck", "concrete_mixer"));

} // namespace
} // namespace sitework::test
