/// The object of the main scene that outlasts every scene change and makes sure that time runs.
#pragma once

#include "foundation/core/managed_behaviour.h"

namespace sitework {

class PersistentHost : public ManagedBehaviour {
public:
    static void DescribeFields(FieldTable<PersistentHost>& fields);

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace sitework
