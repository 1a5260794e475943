/// The owner of a trigger relay that wants a collider's entry and exit only: it holds the relay it is given, and the
/// part that derives from it names its event source and handles the two messages.
#pragma once

#include "foundation/physics/kind_handler.h"

namespace sitework {

class EnterExitTriggerOwner : public ITriggerKindOwner {
public:
    int GetKind() const override { return kPhysicsEnter | kPhysicsExit; }
    Ref<TriggerKindHandler> GetKindHandler() const override { return kindHandler; }
    void SetKindHandler(Ref<TriggerKindHandler> handler) override { kindHandler = handler; }
    void HandleStay(Collider& /*other*/) override {}

protected:
    ~EnterExitTriggerOwner() = default;

private:
    Ref<TriggerKindHandler> kindHandler;
};

} // namespace sitework
