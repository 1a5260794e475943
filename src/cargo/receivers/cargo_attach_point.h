/// A machine part that carries exactly one cargo piece at a fixed pose, as forks carry a pallet: its trigger offers
/// free pieces within reach, and the attach action (the HUD's attach button or the space bar) takes the offered
/// piece, lets the attached one go, or hands it to the receiver it is over. While a piece is attached the player
/// cannot leave the machine.
#pragma once

#include "cargo/receivers/i_cargo_receiver.h"
#include "machines/core/i_leave_check_part.h"
#include "machines/core/machine_component.h"

#include <cstdint>

namespace sitework {

class CargoComponent;
class GameObject;

class CargoAttachPoint final : public MachineComponent, public ICargoReceiver, public ILeaveCheckPart {
public:
    /// The HUD action of an attach point: its button shows the attach icon.
    static constexpr std::int32_t kAttachHudAction = 0x20000;
    /// The cargo kinds it takes.
    static constexpr std::int32_t kAcceptedKinds = 15;
    /// Metres below the point within which a piece handed over must find support.
    static constexpr float kSupportDistance = 0.6f;

    /// Its collider is switched off as a piece is let go, so that the piece drops clear of it.
    Ref<GameObject> releaseCollider;

    static void DescribeFields(FieldTable<CargoAttachPoint>& fields);

    void OnInitialize() override;
    void OnMachineUpdate() override;
    void OnMachineStateChanged(int oldState, int newState) override;
    /// A machine that goes sets its load down where it is.
    void OnMachineDestroyed() override;
    void WriteSaveState() override;
    void ReadSaveState() override;

    Ref<CargoComponent> GetAttachedLoad() const { return slot; }
    void SetAttachedLoad(Ref<CargoComponent> piece) { slot = std::move(piece); }
    Ref<CargoComponent> GetCandidate() const { return candidate; }
    bool IsAttached() const { return attached; }

    /// Offers a free piece; false when one is attached, another is offered, or the piece is offered elsewhere.
    bool SetCandidate(CargoComponent& piece);
    /// Withdraws the offer of that piece; false when it is not the one offered.
    bool ClearCandidate(CargoComponent& piece);
    /// The attach action: take, let go or hand over.
    void ToggleAttach();
    void Attach(CargoComponent& piece);
    void Release(CargoComponent& piece);
    /// Lets the attached piece go without the checks.
    void ForceRelease();
    void RemovePiece(CargoComponent& piece);
    void TransferPiece(CargoComponent& piece, ICargoReceiver& target);
    void UpdateAttachButton();
    void UpdatePreview();

    // ICargoReceiver.
    std::vector<Ref<CargoComponent>> GetPieces() const override { return {slot}; }
    std::int32_t GetAcceptedKinds() const override { return kAcceptedKinds; }
    std::int32_t GetHudAction() const override { return kAttachHudAction; }
    void Place(CargoComponent& piece) override { Attach(piece); }
    bool CanRelease(CargoComponent& piece) override;
    void Remove(CargoComponent& piece) override { RemovePiece(piece); }
    void Transfer(CargoComponent& piece, ICargoReceiver& target) override { TransferPiece(piece, target); }
    void ReleasePiece(CargoComponent& piece) override { Release(piece); }
    bool CanAccept(CargoComponent& piece) override;
    bool CanTransfer(CargoComponent& piece, ICargoReceiver& target) override;

    // ILeaveCheckPart: an attached piece keeps the player in.
    bool AllowsLeave() override { return !attached; }
    bool AllowsEnter() override { return true; }
    std::string GetBlockText() override;

private:
    void ShowButton(bool visible);

    Ref<CargoComponent> slot;
    Ref<CargoComponent> candidate;
    bool attached = false;
    bool forceRelease = false;
};

} // namespace sitework
