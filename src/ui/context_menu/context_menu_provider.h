/// What a thing in the world offers to the context menu: machines, cargo pieces, locations and site-stage objects
/// implement it and register their colliders while they are usable.
#pragma once

#include "engine_api/objects/ref.h"
#include "ui/context_menu/context_menu_entry.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sitework {

class Collider;

/// Kind bits of the providers; a guided menu applies to the kinds in its mask.
enum ContextKind : std::int32_t {
    kContextMachine = 256,
    kContextLocation = 512,
    kContextCargo = 1024,
    kContextSiteLocation = 2048,
    kContextStageObject = 8192,
};

class IContextMenuProvider {
public:
    /// Among several providers under the finger the highest wins.
    virtual std::int32_t GetPickPriority() const = 0;
    virtual bool IsContextMenuAvailable() const = 0;
    virtual std::span<const Ref<Collider>> GetContextColliders() const = 0;
    /// One kind bit.
    virtual std::int32_t GetContextKind() const = 0;
    virtual std::string GetContextCaption() const = 0;
    /// Refreshed on every call: the entries' enabled flags and the list itself.
    virtual const std::vector<ContextMenuEntry>& GetContextEntries() = 0;
    /// The guided entry was used; providers raise the gameplay-action channel with the mask and who they are.
    virtual void OnContextActionUsed(std::int32_t mask) = 0;

protected:
    ~IContextMenuProvider() = default;
};

} // namespace sitework
