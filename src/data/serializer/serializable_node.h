/// The base of trees that write themselves depth first.
#pragma once

#include "data/serializer/binary_writer.h"

#include <memory>
#include <vector>

namespace sitework {

/// `A` and `B` are two values of the tree's own choosing that every operation is handed.
template <class A, class B>
class SerializableNode {
public:
    virtual ~SerializableNode() = default;

    virtual void Apply(A a, B b) = 0;

    /// The node's own data, the number of its children, then each child's tree.
    void WriteTree(BinaryWriter& writer, A a, B b) const {
        WriteOwnData(writer, a, b);
        writer.WriteLength(children.size());
        for (const auto& child : children) {
            child->WriteTree(writer, a, b);
        }
    }

    std::vector<std::unique_ptr<SerializableNode>> children;

protected:
    virtual void WriteOwnData(BinaryWriter& writer, A a, B b) const = 0;
};

} // namespace sitework
