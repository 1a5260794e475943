/// The scene's table of ground materials: the first record whose physics material matches, else the fallback.
#pragma once

#include "vehicle/core/ground_material.h"
#include "vehicle/core/ground_material_manager_base.h"

#include <vector>

namespace sitework {

class GroundMaterialManager final : public GroundMaterialManagerBase {
public:
    std::vector<GroundMaterial> groundMaterials;
    GroundMaterial fallback;

    const GroundMaterial* GetGroundMaterial(const PhysicMaterial* material, const VehicleController* vehicle) override;

    static void DescribeFields(FieldTable<GroundMaterialManager>& fields);
};

} // namespace sitework
