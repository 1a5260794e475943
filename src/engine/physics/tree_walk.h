/// The walk of a bounds tree of the broad phase that both its own pair search and the world's ray and sweep tests make.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <vector>

namespace sitework::engine {

/// Visits every leaf of `tree` that `meets` lets through, with every inner node above it, in the order of the broad
/// phase's own stacked walk: depth first, a node's second child with all below it before its first. A node is asked
/// before it is stacked, where that walk stacks both children of every node it meets and asks as it takes them off.
/// `stack` is the walk's own, kept by the caller so that a walk allocates nothing.
template <typename Meets, typename Visit>
void WalkTreeLeaves(const btDbvt& tree, std::vector<const btDbvtNode*>& stack, Meets&& meets, Visit&& visit) {
    if (!tree.m_root || !meets(tree.m_root)) {
        return;
    }
    stack.clear();
    stack.push_back(tree.m_root);
    while (!stack.empty()) {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        if (node->isinternal()) {
            for (const btDbvtNode* child : node->childs) {
                if (meets(child)) {
                    stack.push_back(child);
                }
            }
        } else {
            visit(*node);
        }
    }
}

} // namespace sitework::engine
