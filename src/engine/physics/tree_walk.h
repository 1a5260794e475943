/// The walk of a bounds tree of the broad phase that both its own pair search and the world's ray and sweep tests make.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstddef>
#include <vector>

namespace sitework::engine {

/// Whether `node`'s box meets the box from `low` to `high`, as the broad phase's own test of two boxes. All six sides
/// are asked at once, with one branch on the answer: in a walk of a deep tree the answers of the single sides come
/// in no order that the processor could guess, where the whole answer is mostly no.
inline bool NodeMeetsBox(const btDbvtNode& node, const btVector3& low, const btVector3& high) {
    const btVector3& mins = node.volume.Mins();
    const btVector3& maxs = node.volume.Maxs();
#if defined(__SSE2__)
    // x and y in one pair, z beside a zero that meets itself.
    const __m128d near = _mm_and_pd(_mm_cmple_pd(_mm_loadu_pd(&mins.x()), _mm_loadu_pd(&high.x())),
                                    _mm_cmpge_pd(_mm_loadu_pd(&maxs.x()), _mm_loadu_pd(&low.x())));
    const __m128d far = _mm_and_pd(_mm_cmple_pd(_mm_load_sd(&mins.z()), _mm_load_sd(&high.z())),
                                   _mm_cmpge_pd(_mm_load_sd(&maxs.z()), _mm_load_sd(&low.z())));
    return _mm_movemask_pd(_mm_and_pd(near, far)) == 3;
#else
    return static_cast<bool>(static_cast<int>(mins.x() <= high.x()) & static_cast<int>(maxs.x() >= low.x()) &
                             static_cast<int>(mins.z() <= high.z()) & static_cast<int>(maxs.z() >= low.z()) &
                             static_cast<int>(mins.y() <= high.y()) & static_cast<int>(maxs.y() >= low.y()));
#endif
}

/// Visits every leaf below `root` that `meets` lets through, with every inner node above it, as `WalkTreeLeaves` does
/// below a tree's root; with `Mirrored`, in the reverse order, a node's first child with all below it before its
/// second.
template <bool Mirrored = false, typename Meets, typename Visit>
void WalkSubtreeLeaves(const btDbvtNode* root, std::vector<const btDbvtNode*>& stack, Meets&& meets, Visit&& visit) {
    if (!root || !meets(root)) {
        return;
    }
    // Used as an array: a node taken off leaves room for its two children, so the size is looked at once a node.
    constexpr std::size_t kFirstSize = 64;
    if (stack.size() < kFirstSize) {
        stack.resize(kFirstSize);
    }
    std::size_t top = 0;
    stack[top++] = root;
    while (top > 0) {
        const btDbvtNode* node = stack[--top];
        if (!node->isinternal()) {
            visit(*node);
            continue;
        }
        if (top + 2 > stack.size()) {
            stack.resize(stack.size() * 2);
        }
        // The child stacked last is taken off first.
        const btDbvtNode* const under = node->childs[Mirrored ? 1 : 0];
        const btDbvtNode* const over = node->childs[Mirrored ? 0 : 1];
        if (meets(under)) {
            stack[top++] = under;
        }
        if (meets(over)) {
            stack[top++] = over;
        }
    }
}

/// Gathers into `met`, in the order in which `WalkTreeLeaves` meets them from the root, the leaves of the tree that
/// holds `leaf` that `meets` lets through, `leaf` itself among them where `withLeaf`, found from the leaf up: `meets`
/// must let through `leaf` and every node above it, as a test of bounds does that lets `leaf` through, since each of
/// those holds the leaf's bounds. The walk from the root would pass each of them on its way down to the leaf; only the
/// other side of each needs a look. `stack` and `side` are the walk's own, kept by the caller, which may find the room
/// of `side` and `met` swapped.
template <typename Meets>
void GatherFromLeaf(const btDbvtNode& leaf, bool withLeaf, std::vector<const btDbvtNode*>& stack,
                    std::vector<const btDbvtNode*>& side, std::vector<const btDbvtNode*>& met, Meets&& meets) {
    // The walk from the root takes a node's second child, with all below it, before its first: the leaves on the
    // other side come after those on the leaf's own when the leaf lies below the second child, else before them, and
    // those found higher up come farther out. So the leaves that come after go to the end of `met` as they are found,
    // and those that come before to `side`, each side's walked in the reverse order: `side` reversed at the end is
    // every one of them in order, the highest side's first.
    met.clear();
    if (withLeaf) {
        met.push_back(&leaf);
    }
    bool anyBefore = false;
    for (const btDbvtNode *child = &leaf, *parent = leaf.parent; parent; child = parent, parent = parent->parent) {
        const bool belowSecond = parent->childs[1] == child;
        const btDbvtNode* other = parent->childs[belowSecond ? 0 : 1];
        if (!meets(other)) {
            continue; // mostly: a small box meets few others
        }
        if (belowSecond) {
            if (other->isleaf()) {
                met.push_back(other);
            } else {
                WalkSubtreeLeaves(other, stack, meets, [&met](const btDbvtNode& node) { met.push_back(&node); });
            }
            continue;
        }
        if (!anyBefore) {
            side.clear();
            anyBefore = true;
        }
        if (other->isleaf()) {
            side.push_back(other);
        } else {
            WalkSubtreeLeaves<true>(other, stack, meets, [&side](const btDbvtNode& node) { side.push_back(&node); });
        }
    }
    if (anyBefore) {
        std::reverse(side.begin(), side.end());
        side.insert(side.end(), met.begin(), met.end());
        met.swap(side);
    }
}

/// Visits every leaf of `tree` that `meets` lets through, with every inner node above it, in the order of the broad
/// phase's own stacked walk: depth first, a node's second child with all below it before its first. A node is asked
/// before it is stacked, where that walk stacks both children of every node it meets and asks as it takes them off.
/// `stack` is the walk's own, kept by the caller so that a walk allocates nothing.
template <typename Meets, typename Visit>
void WalkTreeLeaves(const btDbvt& tree, std::vector<const btDbvtNode*>& stack, Meets&& meets, Visit&& visit) {
    WalkSubtreeLeaves(tree.m_root, stack, meets, visit);
}

} // namespace sitework::engine
