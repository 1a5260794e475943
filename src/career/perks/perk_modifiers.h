/// The fifteen game-wide factors and flags that the perks change; the prices, rewards, capacities and menus read them.
#pragma once

namespace sitework {

/// Every factor is 1 and every flag off until a perk changes it. The values are never saved: the perk levels of the
/// profile rebuild them. Main thread only.
class PerkModifiers {
public:
    /// The capacity bonus of the last capacity perk, which a full capacity needs.
    static constexpr float kFullCapacityBonus = 0.2f;

    static PerkModifiers& Get();
    /// Back to the values without perks.
    static void Reset();

    float GetRewardMoneyModifier() const { return rewardMoneyModifier; }
    float GetRewardXpModifier() const { return rewardXpModifier; }
    float GetCargoPriceModifier() const { return cargoPriceModifier; }
    float GetMaterialSaleModifier() const { return materialSaleModifier; }
    float GetLeasingModifier() const { return leasingModifier; }
    float GetMachinePriceModifier() const { return machinePriceModifier; }
    float GetCapacityModifier() const { return capacityModifier; }
    bool GetActionMenuFlag() const { return actionMenuFlag; }
    /// The cargo orders of the career screen may load straight onto the machine in hand.
    bool GetCareerButtonFlagA() const { return careerButtonFlagA; }
    /// The cargo orders may go straight to the running job's site, and the job's window travels there.
    bool GetCareerButtonFlagB() const { return careerButtonFlagB; }
    float GetTransportModifier() const { return transportModifier; }
    float GetRepairCostModifier() const { return repairCostModifier; }
    float GetSiteModifier() const { return siteModifier; }
    float GetRepairRateModifier() const { return repairRateModifier; }
    float GetUpkeepModifier() const { return upkeepModifier; }
    /// 0.8 without the capacity perk, 1 at its last level: scales machine, material and mission amounts.
    float GetCapacityFactor() const { return capacityModifier - kFullCapacityBonus; }

    void SetRewardBonus(float x) { rewardMoneyModifier = rewardXpModifier = 1.0f + x; }
    void SetCapacityBonus(float x) { capacityModifier = 1.0f + x; }
    void AddCargoPriceModifier(float x) { cargoPriceModifier += x; }
    void AddMaterialSaleModifier(float x) { materialSaleModifier += x; }
    void AddLeasingModifier(float x) { leasingModifier += x; }
    void AddMachinePriceModifier(float x) { machinePriceModifier += x; }
    void AddTransportModifier(float x) { transportModifier += x; }
    void AddRepairCostModifier(float x) { repairCostModifier += x; }
    void AddRepairRateModifier(float x) { repairRateModifier += x; }
    void AddSiteModifier(float x) { siteModifier += x; }
    void AddUpkeepModifier(float x) { upkeepModifier += x; }
    void SetActionMenuFlag(bool value) { actionMenuFlag = value; }
    void SetCareerButtonFlagA(bool value) { careerButtonFlagA = value; }
    void SetCareerButtonFlagB(bool value) { careerButtonFlagB = value; }

private:
    float rewardMoneyModifier = 1.0f;
    float rewardXpModifier = 1.0f;
    float cargoPriceModifier = 1.0f;
    float materialSaleModifier = 1.0f;
    float leasingModifier = 1.0f;
    float machinePriceModifier = 1.0f;
    float capacityModifier = 1.0f;
    bool actionMenuFlag = false;
    bool careerButtonFlagA = false;
    bool careerButtonFlagB = false;
    float transportModifier = 1.0f;
    float repairCostModifier = 1.0f;
    float siteModifier = 1.0f;
    float repairRateModifier = 1.0f;
    float upkeepModifier = 1.0f;
};

} // namespace sitework
