/// A detachable tool lying in the world (a bucket, forks, a breaker): the place where a quick coupler finds it. For
/// each attach point name that it knows it holds a record of how it sits on that coupler; it also lists the machine
/// parts that it hands to the machine that picks it up, and shows a marker while it lies free.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "foundation/core/managed_behaviour.h"

#include <string>
#include <vector>

namespace sitework {

class MachineComponent;

/// How a tool sits on the coupler of one attach point name.
struct AttachPointRecord {
    /// Not read by the coupler; kept for the tool's own use.
    float value = 0;
    /// The rest pose that the tool's parts take once attached, against the mount.
    Vector3 partsPosition;
    Quaternion partsRotation;
    /// The tool's root, against the mount.
    Vector3 toolPosition;
    Quaternion toolRotation;

    static void DescribeFields(FieldTable<AttachPointRecord>& fields);
};

class PartStation final : public ManagedBehaviour {
public:
    /// Shown while the tool lies free; may be missing.
    Ref<GameObject> placeholder;
    /// Attach point names, and beside each its record.
    std::vector<std::string> keys;
    std::vector<AttachPointRecord> entries;
    /// The parts that work as the machine's while the tool is attached.
    std::vector<Ref<MachineComponent>> parts;
    /// What the coupler's linked parts (hoses, cables) are tied to on the tool.
    Ref<GameObject> firstLink;
    Ref<GameObject> secondLink;
    Ref<GameObject> thirdLink;

    bool Contains(std::string_view key) const;
    /// A copy of the record of the key; an empty one for a key it does not know.
    AttachPointRecord GetEntry(std::string_view key) const;
    void HidePlaceholder();
    void ShowPlaceholder();

    static void DescribeFields(FieldTable<PartStation>& fields);
};

} // namespace sitework
