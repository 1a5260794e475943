/*
 * Checks the bytes of a written node tree and the traits that sort types into kinds. WriteTree
 * takes a node's own data from WriteOwnData, then writes the child count and the children, so an
 * override must not write the count itself.
 */
#include "data/serializer/binary_serializer.h"
#include "data/serializer/serializable_node.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace sitework {

namespace {

struct Marker : SerializableNode<int, int> {
    explicit Marker(std::uint8_t id) : id(id) {}
    void Apply(int a, int b) override { applied = a + b; }
    void WriteOwnData(BinaryWriter& writer, int, int) const override { writer.WriteByte(id); }

    std::uint8_t id;
    int applied = 0;
};

TEST(SerializableNode, WritesItsTreeDepthFirst) {
    Marker root(7);
    root.children.push_back(std::make_unique<Marker>(8));
    root.children.push_back(std::make_unique<Marker>(9));
    BinaryWriter writer;
    root.WriteTree(writer, 0, 0);
    // Five bytes a node, the id and a four-byte count: 7 with two children, then 8 and 9 with
    // none.
    EXPECT_EQ(writer.TakeBytes(), (Bytes{7, 2, 0, 0, 0, 8, 0, 0, 0, 0, 9, 0, 0, 0, 0}));
    root.Apply(2, 3);
    EXPECT_EQ(root.applied, 5);
}

static_assert(TypeTraits<std::vector<int>>::isList && !TypeTraits<std::string>::isList);
// Traits overlap: a map is a dictionary and enumerable as well, so one trait alone does not settle
// the kind.
static_assert(TypeTraits<std::map<int, int>>::isDictionary && TypeTraits<std::map<int, int>>::isEnumerableOfT);
static_assert(TypeTraits<std::optional<int>>::isNullable && TypeTraits<std::optional<int>>::isSimple);
static_assert(TypeTraits<Decimal>::isSimple && TypeTraits<std::string>::isSimple && !TypeTraits<Vector3>::isSimple);
static_assert(TypeTraits<Vector3>::isEngineValue && TypeTraits<Matrix4x4>::isEngineValue &&
              !TypeTraits<IntPoint3>::isEngineValue);

} // namespace

} // namespace sitework
