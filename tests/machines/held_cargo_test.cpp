/*
 * Runs a crane truck and a forklift in one world and checks who owns a piece of cargo as it is
 * offered, attached, released, stored, scrapped, saved and restored. The shared fixture spawns
 * both machines, makes pieces through the cargo manager and moves the player between machines,
 * while the tests compare three views of the same piece: the holder's, the manager's entry and the
 * scene object. The HUD flags serve as a fourth witness for what the player is shown. Save tests
 * write a part's record, remove the machine and its cargo, spawn a new machine and read the record
 * into the matching part.
 */
#include "cargo/hook/crane_hook.h"
#include "cargo/manager/cargo_manager.h"
#include "cargo/piece/cargo_component.h"
#include "cargo/piece/cargo_instance.h"
#include "cargo/receivers/cargo_attach_point.h"
#include "cargo/receivers/cargo_holder.h"
#include "cargo/receivers/cargo_slot_rack.h"
#include "data/config/game_flags.h"
#include "data/datafile/data_file_section.h"
#include "data/save/save_section_writers.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "machines/content_machine_fixture.h"
#include "machines/core/machine.h"
#include "machines/save/game_state_record_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sitework::test {
namespace {

/// The crane truck (its hook and its bed) and the forklift (its forks) of the game's content side by side on flat
/// ground, the crane in the player's hands, with the game's cargo types.
class HeldCargoTest : public ContentMachineTest {
public:
    // Selects which part takes the rack. HeldRack, PartHolding and HeldBy branch on it, and it is
    // also the parameter of the save test, so a new value needs a branch in each of them and a
    // name in HolderName.
    enum class Holder { Bed, Hook, Forks };

protected:
    HeldCargoTest() {
        // The crane is made current before it is asked to work, and two frames pass before a test
        // body starts. The check is EXPECT because googletest's fatal ASSERT macros return from
        // the function, which a constructor does not allow.
        crane = &SpawnOnGround("Crane", kCrane, 400);
        forklift = &SpawnMachine(std::string(kForklift));
        fleet->current = crane;
        EXPECT_TRUE(crane->SetState(Machine::kWorking));
        RunFrames(2);
    }

    // The part is looked up on the machine passed in at each call, so the same helper serves a
    // machine spawned later in place of a removed one.
    CraneHook& Hook(Machine& machine) { return PartOf<CraneHook>(machine, kBlock); }
    CargoHolder& Bed(Machine& machine) { return *machine.GetComponentInChildren<CargoHolder>(); }
    CargoAttachPoint& Forks(Machine& machine) { return PartOf<CargoAttachPoint>(machine, kForks); }

    /// A new piece with its object: near the machine in the player's hands the manager makes it at once.
    CargoComponent& Piece(std::string_view name, const Vector3& at) {
        // Creation yields only an id, so the entry is looked up by it. If the entry has no object
        // yet, one is spawned here, which gives callers a component wherever the piece was put.
        const std::string id = cargo->CreateInstance(std::string(name), {}, {}, {}, at, Quaternion::Identity(), 0);
        CargoInstance& piece = *cargo->FindPiece(id);
        return piece.IsLive() ? *piece.component : *cargo->SpawnObject(piece, true);
    }

    /// The player goes from one machine to the other, as the fleet switches them; once the other is in hand, the
    /// HUD lays out its controls anew, which takes off what its parts showed while it came into use.
    void SwitchTo(Machine& machine) {
        fleet->current->Deactivate();
        fleet->current = machine;
        machine.Activate();
        // Clearing comes after Activate and before the frames, so a flag that is true when this
        // returns was set during those two frames, not left from the previous machine or from the
        // activation itself.
        hud->attachShown = hud->attachHolding = hud->turnShown = false;
        RunFrames(2);
    }

    /// The rack of the content, with a drum in each of its two slots, held by the holder.
    CargoComponent& HeldRack(Holder holder) {
        CargoComponent* rack = nullptr;
        if (holder == Holder::Bed) {
            // The bed makes the rack itself from the definition, so no separate piece is created.
            // Taking the front of its list finds the rack because the bed starts out empty.
            EXPECT_TRUE(Bed(*crane).AddCargo(*cargo->FindDefinition("CargoRack")));
            rack = Bed(*crane).GetLoadedPieces().front().Get();
        } else {
            // Half a unit above the hook, or right at the forks, so that the rack starts beside
            // the part that is to take it.
            const Vector3 at = holder == Holder::Hook ? Hook(*crane).GetTransform().Position() + Vector3(0, 0.5f, 0)
                                                      : Forks(*forklift).GetTransform().Position();
            rack = &Piece("CargoRack", at);
        }
        for (int i = 0; i < 2; ++i) {
            // The drums start at (20, 0, 20) and (22, 0, 20), apart from each other, and go into
            // the rack by a direct Place. CanAccept is asked before each one, so the second call
            // also shows that one drum does not fill the rack.
            CargoComponent& drum = Piece("OilBarrel", {20.0f + 2.0f * static_cast<float>(i), 0, 20});
            EXPECT_TRUE(rack->GetOwnRack()->CanAccept(drum));
            rack->GetOwnRack()->Place(drum);
        }
        // Toggled once, after loading. The save test expects the restored rack to be active, so
        // this is part of the state that has to survive.
        rack->GetOwnRack()->ToggleActive();
        if (holder == Holder::Hook) {
            EXPECT_TRUE(Hook(*crane).SetCandidate(*rack));
            Hook(*crane).Place(*rack);
        } else if (holder == Holder::Forks) {
            // The forks are used with the forklift in hand, so after HeldRack(Holder::Forks) the
            // forklift stays the current machine, whereas the other two holders leave the crane
            // current.
            SwitchTo(*forklift);
            // The forks' reach may have offered it already.
            if (Forks(*forklift).GetCandidate() != Ref<CargoComponent>(*rack)) {
                EXPECT_TRUE(Forks(*forklift).SetCandidate(*rack));
            }
            Forks(*forklift).Attach(*rack);
        }
        // Either sign of being held is enough: the check fails only for a rack that is free and
        // also not loaded.
        EXPECT_FALSE(rack->IsFree() && !rack->IsLoaded()) << "the holder took the rack";
        return *rack;
    }

    // Returns the common base type, so the save test can write and read the state of any of the
    // three holders with the same code. Forks is handled after the switch so that every path
    // returns.
    MachineComponent& PartHolding(Machine& machine, Holder holder) {
        switch (holder) {
        case Holder::Bed: return Bed(machine);
        case Holder::Hook: return Hook(machine);
        case Holder::Forks: break;
        }
        return Forks(machine);
    }

    Ref<CargoComponent> HeldBy(Machine& machine, Holder holder) {
        switch (holder) {
        case Holder::Bed:
            // Taking the front needs a non-empty list, so an empty bed gives a null reference,
            // which the caller's assertion can then report. Only the first piece on the bed is
            // reported.
            return Bed(machine).GetLoadedPieces().empty() ? nullptr : Bed(machine).GetLoadedPieces().front();
        case Holder::Hook: return Hook(machine).GetAttachedLoad();
        case Holder::Forks: break;
        }
        return Forks(machine).GetAttachedLoad();
    }

    static constexpr std::string_view kCrane = "machines/crane_truck";
    // A whole spawn text, passed to SpawnMachine as it is. kCrane is just a prefab path, so it has
    // to be put into such a text before SpawnMachine can use it.
    static constexpr std::string_view kForklift = "name: Forklift\nprefab: machines/forklift\nposition: [14, 0, 0]\n";
    // Paths of child objects from the machine down to the part. They have to match the prefab's
    // hierarchy for the part to be found.
    static constexpr std::string_view kBlock = "Body/Crane/Boom/Jib/Rope Top/Hook Block";
    static constexpr std::string_view kForks = "Body/Mast/Inner Mast/Carriage/Forks";

    Machine* crane = nullptr;
    Machine* forklift = nullptr;
};

TEST_F(HeldCargoTest, AnotherMachineInThePlayersHandsLeavesTheHooksLoadAloneAndMayTakeWhatTheHookWasOffered) {
    CraneHook& hook = Hook(*crane);
    CargoComponent& pallet = Piece("BrickPallet", hook.GetTransform().Position() + Vector3(0, 0.5f, 0));
    // The hook's reach may already have offered the pallet; only if it has not is the offer made
    // by hand. The same pattern guards the other offers, since whether a frame has run in between
    // differs from place to place.
    ASSERT_TRUE(hook.GetCandidate() == Ref<CargoComponent>(pallet) || hook.SetCandidate(pallet));
    PressAction();
    ASSERT_TRUE(hook.HasLoad());
    Axis("Extend", 1, 1);

    // In the forklift the action key is the forks', and the player far off does not take the load off its rope.
    SwitchTo(*forklift);
    PressAction();
    EXPECT_TRUE(hook.HasLoad());
    EXPECT_TRUE(hook.IsRopeVisible());
    GameFlags::SetInGame(true);
    // The reference is put 1000 units away and the supervision is run by hand. A held piece has to
    // keep both its object and its joint to the hook at that distance. The reference and the
    // in-game flag are put back before play goes on.
    cargo->referenceTransform = GameObject::Create("Far").GetTransform();
    cargo->referenceTransform->SetPosition({1000, 0, 0});
    cargo->SupervisePieces();
    ASSERT_TRUE(cargo->FindPiece(pallet.GetId())->IsLive());
    EXPECT_TRUE(hook.GetJoint());
    cargo->referenceTransform = nullptr;
    GameFlags::SetInGame(false);

    // Back in the crane, the hook still has it and lets it down.
    SwitchTo(*crane);
    EXPECT_TRUE(hud->attachShown);
    Axis("Extend", -1, 2);
    RunSeconds(1);
    // The same key that attached the load releases it, here after the hook has been let down and
    // given a second to settle.
    PressAction();
    EXPECT_FALSE(hook.HasLoad());
    EXPECT_TRUE(pallet.IsFree());

    // A piece the hook was only offered is the hook's no longer once the player leaves the crane: the forks
    // may take it, and the hook does not snatch it from them when the player comes back.
    ASSERT_TRUE(hook.GetCandidate() == Ref<CargoComponent>(pallet) || hook.SetCandidate(pallet));
    SwitchTo(*forklift);
    // Both ends of the offer must be gone: the piece no longer names a receiver, and it is no
    // longer marked as targeted.
    EXPECT_FALSE(pallet.receiverCandidate);
    EXPECT_FALSE(pallet.IsTargeted());
    CargoAttachPoint& forks = Forks(*forklift);
    ASSERT_TRUE(forks.SetCandidate(pallet));
    forks.Attach(pallet);
    ASSERT_TRUE(forks.IsAttached());
    SwitchTo(*crane);
    // The press happens in the crane while the forks hold the pallet, so a stale offer on the hook
    // would show up here as a load taken from the forks.
    PressAction();
    EXPECT_FALSE(hook.HasLoad());
    EXPECT_EQ(forks.GetAttachedLoad(), Ref<CargoComponent>(pallet));

    // The same the other way round: set down, offered to the forks, then the player takes the crane.
    SwitchTo(*forklift);
    // The forks are attached at this point, so the toggle lets the pallet down.
    forks.ToggleAttach();
    ASSERT_FALSE(forks.IsAttached());
    ASSERT_TRUE(forks.GetCandidate() == Ref<CargoComponent>(pallet) || forks.SetCandidate(pallet));
    SwitchTo(*crane);
    EXPECT_FALSE(forks.GetCandidate());
    EXPECT_TRUE(hook.SetCandidate(pallet));
    // One pallet went from hook to ground to forks and back, and the manager still has exactly one
    // entry for it.
    EXPECT_EQ(cargo->PieceCount(), 1u);
}

TEST_F(HeldCargoTest, BackInTheCraneTheHookOffersWhatItLetGoUnderItAndTheButtonSaysSo) {
    // The boom up and round: a pallet on the ground beside the truck, the hook let down until its reach meets it.
    CraneHook& hook = Hook(*crane);
    Axis("Boom", 1, 2.5);
    Axis("Swing", 1, 4);
    RunSeconds(1);
    // Read after a second of settling, because the pallet is placed straight below this point at
    // ground height.
    const Vector3 under = hook.GetTransform().Position();
    CargoComponent& pallet = Piece("BrickPallet", {under.x, 0, under.z});
    RunSeconds(0.5);
    // Lowers one frame at a time and stops at the first frame with an offer. The limit of 300
    // frames keeps a hook that never meets the pallet from looping forever; the assertion after
    // the loop then fails.
    for (int i = 0; i < 300 && !hook.GetCandidate(); ++i) {
        mapper.SetVirtualAxis("Extend", -1);
        RunFrames(1);
    }
    mapper.SetVirtualAxis("Extend", 0);
    ASSERT_EQ(hook.GetCandidate(), Ref<CargoComponent>(pallet));
    PressAction();
    ASSERT_TRUE(hook.HasLoad());
    RunSeconds(0.5);
    PressAction();
    ASSERT_FALSE(hook.HasLoad());
    RunSeconds(0.5);
    // The pallet still lies below the hook, yet it is not offered. With no offer left here, the
    // one found after the trip to the forklift and back must have been made anew.
    EXPECT_FALSE(hook.GetCandidate()) << "the offer ends with the letting go";
    EXPECT_FALSE(hud->attachShown);

    SwitchTo(*forklift);
    SwitchTo(*crane);
    EXPECT_EQ(hook.GetCandidate(), Ref<CargoComponent>(pallet)) << "it lies within the hook's reach";
    EXPECT_TRUE(pallet.IsTargeted());
    EXPECT_TRUE(hud->attachShown);
    // Shown but not holding means the button offers to attach. After the press the same button has
    // to say that a load is held.
    EXPECT_FALSE(hud->attachHolding);
    PressAction();
    EXPECT_TRUE(hook.HasLoad());
    EXPECT_TRUE(hud->attachHolding);
}

TEST_F(HeldCargoTest, ARackTakenOffTheHookIntoTheStoreOrForScrapLetsItsLoadDown) {
    // Both passes run in the same world, so the end of the loop body has to undo what the pass
    // left behind.
    for (const bool store : {true, false}) {
        SCOPED_TRACE(store ? "stored" : "scrapped");
        CargoComponent& rack = HeldRack(Holder::Hook);
        // A copy of the list, taken while the rack exists, since the rack is gone by the time the
        // drums are checked.
        const std::vector<Ref<CargoComponent>> drums = rack.GetOwnRack()->GetPieces();
        Axis("Extend", 1, 0.5);
        if (store) {
            rack.StoreAction();
        } else {
            rack.DestroyAction();
        }
        RunFrames(2);
        EXPECT_FALSE(Hook(*crane).HasLoad());
        EXPECT_EQ(cargo->CountCargo("CargoRack", false), store ? 1 : 0) << "the rack is in the store or gone";
        // Three pieces existed, the rack and two drums; without the rack two are left. The object
        // count that follows must agree, or an entry and its object have come apart.
        EXPECT_EQ(cargo->PieceCount(), 2u) << "the drums stay, and only they";
        EXPECT_EQ(FindObjectsOfType<CargoComponent>().size(), 2u);
        for (const Ref<CargoComponent>& drum : drums) {
            ASSERT_TRUE(drum);
            const Ref<CargoInstance> instance = cargo->FindPiece(drum->GetId());
            ASSERT_TRUE(instance && instance->IsLive());
            EXPECT_TRUE(instance->IsLoose());
            EXPECT_TRUE(drum->IsFree());
            EXPECT_FALSE(drum->receiver);
            EXPECT_EQ(drum->GetPhysicsState(), CargoComponent::PhysicsState::Dynamic);
            // A drum still parented to the rack would share the fate of the rack's object, so it
            // has to be back under the manager's root.
            EXPECT_EQ(drum->GetTransform().Parent(), Ref<Transform>(cargo->GetCargoRoot()));
        }
        for (const Ref<CargoComponent>& drum : drums) {
            cargo->DestroyPiece(drum->GetId());
        }
        if (store) {
            // The first pass leaves one rack in the store. It is sold so that the second pass,
            // which expects a count of 0 after scrapping, does not find 1.
            cargo->Trade().SellFromStore("CargoRack", 1);
        }
        Axis("Extend", -1, 0.5);
    }
}

TEST_F(HeldCargoTest, MachinesSentAwayLetDownWhatTheyHoldWhereItIs) {
    CraneHook& hook = Hook(*crane);
    CargoHolder& bed = Bed(*crane);
    ASSERT_TRUE(bed.AddCargo(*cargo->FindDefinition("BrickPallet")));
    bed.ToggleActive();
    CargoComponent& hooked = Piece("SackPallet", hook.GetTransform().Position() + Vector3(0, 0.5f, 0));
    ASSERT_TRUE(hook.GetCandidate() == Ref<CargoComponent>(hooked) || hook.SetCandidate(hooked));
    PressAction();
    ASSERT_TRUE(hook.HasLoad());
    SwitchTo(*forklift);
    CargoAttachPoint& forks = Forks(*forklift);
    CargoComponent& forked = Piece("OilBarrel", forks.GetTransform().Position());
    ASSERT_TRUE(forks.GetCandidate() == Ref<CargoComponent>(forked) || forks.SetCandidate(forked));
    forks.Attach(forked);
    ASSERT_TRUE(forks.IsAttached());
    // The order gives the index in the failure messages its meaning: 0 is the bed's piece, 1 the
    // hook's, 2 the forks'. Positions are noted now, before the machines go.
    std::vector<Ref<CargoComponent>> held = {bed.GetLoadedPieces().front(), hooked, forked};
    std::vector<Vector3> where;
    for (const Ref<CargoComponent>& piece : held) {
        where.push_back(piece->GetTransform().Position());
    }

    crane->Despawn();
    forklift->Despawn();
    RunFrames(2);
    EXPECT_EQ(cargo->PieceCount(), 3u);
    EXPECT_EQ(FindObjectsOfType<CargoComponent>().size(), 3u) << "a piece went with its machine and left its entry";
    for (std::size_t i = 0; i < held.size(); ++i) {
        // The reference tests false if the object was destroyed along with its machine, so this
        // comes before anything is read through it.
        ASSERT_TRUE(held[i]) << i;
        const Ref<CargoInstance> instance = cargo->FindPiece(held[i]->GetId());
        ASSERT_TRUE(instance && instance->IsLive()) << i;
        EXPECT_TRUE(instance->IsLoose()) << i;
        EXPECT_TRUE(held[i]->IsFree()) << i;
        EXPECT_EQ(held[i]->GetPhysicsState(), CargoComponent::PhysicsState::Dynamic) << i;
        EXPECT_EQ(held[i]->GetTransform().Parent(), Ref<Transform>(cargo->GetCargoRoot())) << i;
        // The pieces are dynamic again and two frames have passed, so they may have moved a
        // little; half a unit allows for that but not for a jump to another place.
        EXPECT_LT(Vector3::Distance(held[i]->GetTransform().Position(), where[i]), 0.5f) << i;
    }
    EXPECT_EQ(cargo->BuildSaveList().size(), 3u) << "each saved once, as a free piece";
}

TEST_F(HeldCargoTest, ALoadRestoredOnAMachineNotInThePlayersHandsShowsNoControlsOfIt) {
    CraneHook& hook = Hook(*crane);
    CargoComponent& pallet = Piece("BrickPallet", hook.GetTransform().Position() + Vector3(0, 0.5f, 0));
    ASSERT_TRUE(hook.GetCandidate() == Ref<CargoComponent>(pallet) || hook.SetCandidate(pallet));
    PressAction();
    ASSERT_TRUE(hook.HasLoad());
    SwitchTo(*forklift);
    hook.WriteSaveState();
    // The shared pointer keeps the record alive after the crane and its hook are destroyed.
    const std::shared_ptr<GameStateRecord> saved = hook.saveState;
    crane->Despawn();
    Destroy(crane->GetGameObject());
    // Clears the pallet too, so a load found on the new crane's hook can only have come from the
    // record.
    cargo->ClearAll();
    RunFrames(2);

    // The game loads with the forklift in the player's hands: the crane comes back idle, its load on the hook.
    Machine& again = SpawnMachine("name: Crane Again\nprefab: machines/crane_truck\n");
    CraneHook& restored = Hook(again);
    // The record is handed over first, because ReadSaveState takes no argument and works from the
    // part's own saveState.
    restored.saveState = saved;
    restored.ReadSaveState();
    ASSERT_TRUE(restored.HasLoad());
    EXPECT_FALSE(hud->attachShown) << "the forklift's player sees the hook's button";
    EXPECT_FALSE(hud->turnShown);
    // SwitchTo clears the HUD flags, so the controls expected below must have been shown since the
    // player took over this crane.
    SwitchTo(again);
    EXPECT_TRUE(again.SetState(Machine::kWorking));
    RunFrames(2);
    EXPECT_TRUE(hud->attachShown);
    EXPECT_TRUE(hud->turnShown);

    // The same for the forks, restored with their load while the player is in the crane.
    SwitchTo(*forklift);
    CargoAttachPoint& forks = Forks(*forklift);
    CargoComponent& barrel = Piece("OilBarrel", forks.GetTransform().Position());
    ASSERT_TRUE(forks.GetCandidate() == Ref<CargoComponent>(barrel) || forks.SetCandidate(barrel));
    forks.Attach(barrel);
    forks.WriteSaveState();
    const std::shared_ptr<GameStateRecord> forksSaved = forks.saveState;
    SwitchTo(again);
    again.SetState(Machine::kWorking); // as it was left
    // The hook is emptied so that its own load does not keep the attach button shown. The flag
    // must be false before the forks are restored, or the check after it would prove nothing about
    // them.
    restored.DropAll();
    RunFrames(2);
    forklift->Despawn();
    Destroy(forklift->GetGameObject());
    // Removes just the barrel the old forklift held, by its id, so that the restored forks have to
    // bring it back themselves.
    cargo->DestroyPiece(barrel.GetId());
    RunFrames(2);
    Machine& forkliftAgain = SpawnMachine(kForklift);
    CargoAttachPoint& restoredForks = Forks(forkliftAgain);
    restoredForks.saveState = forksSaved;
    ASSERT_FALSE(hud->attachShown);
    restoredForks.ReadSaveState();
    ASSERT_TRUE(restoredForks.IsAttached());
    EXPECT_FALSE(hud->attachShown) << "the crane's player sees the forks' button";
    SwitchTo(forkliftAgain);
    EXPECT_TRUE(hud->attachShown);
}

// Runs the save test once for each Holder value on top of the same two machines.
class HeldRackSaveTest : public HeldCargoTest, public testing::WithParamInterface<HeldCargoTest::Holder> {};

TEST_P(HeldRackSaveTest, ARackWithItsLoadComesBackOnceFromTheSave) {
    const Holder holder = GetParam();
    Machine& machine = holder == Holder::Forks ? *forklift : *crane;
    CargoComponent& rack = HeldRack(holder);
    // Ids are copied as strings because the pieces themselves are cleared before the comparison.
    const std::string rackId = rack.GetId();
    std::vector<std::string> drumIds;
    for (const Ref<CargoComponent>& drum : rack.GetOwnRack()->GetPieces()) {
        drumIds.push_back(drum->GetId());
    }
    ASSERT_EQ(drumIds.size(), 2u);

    // Saved as the game saves: the holder's part record, and the section of the free pieces.
    MachineComponent& part = PartHolding(machine, holder);
    part.WriteSaveState();
    // Through the bytes of the save file.
    BinaryWriter writer;
    part.saveState->Write(writer);
    const Bytes bytes = writer.TakeBytes();
    // The record is created by its class name and then filled from the bytes, so the restored
    // state owes nothing to the record still in memory.
    const std::shared_ptr<GameStateRecord> saved = GameStateRecordRegistry::Create(part.saveState->ClassName());
    ASSERT_TRUE(saved);
    BinaryReader reader(bytes);
    saved->Read(reader);
    // Reading must use up exactly what writing produced. A field written but not read would leave
    // the position short of the end.
    EXPECT_EQ(reader.Position(), bytes.size());
    DataFileSection piecesSection;
    SaveSectionWriters::Write(SaveSection::CargoPieces, piecesSection);
    // If the rack or a drum were also listed here, loading would bring it in twice, once with the
    // holder and once as a free piece.
    EXPECT_TRUE(piecesSection.Values<CargoRecord>().empty()) << "the holder saves the rack and its load";

    // Loaded as the game loads: a new world, the machine's parts first, then the free pieces.
    const std::string name = machine.GetGameObject().Name();
    const std::string prefab = holder == Holder::Forks ? "machines/forklift" : std::string(kCrane);
    const Vector3 at = machine.GetTransform().Position();
    const Quaternion heading = machine.GetTransform().Rotation();
    machine.Despawn();
    Destroy(machine.GetGameObject());
    cargo->ClearAll();
    RunFrames(2);
    Machine& again = SpawnMachine(fmt::format("name: {}\nprefab: {}\n", name, prefab));
    // The machine is put where it stood before its part is read, so the load is restored onto a
    // machine already in place.
    again.GetTransform().SetPositionAndRotation(at, heading);
    MachineComponent& restored = PartHolding(again, holder);
    restored.saveState = saved;
    restored.ReadSaveState();
    cargo->LoadRecords(piecesSection.Values<CargoRecord>(), {}, false);
    RunFrames(2);

    const Ref<CargoComponent> back = HeldBy(again, holder);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetId(), rackId);
    const Ref<CargoSlotRack> backRack = back->GetOwnRack();
    ASSERT_TRUE(backRack);
    EXPECT_TRUE(backRack->IsActive());
    ASSERT_EQ(backRack->GetPieces().size(), 2u) << "the rack's load is lost";
    for (std::size_t i = 0; i < drumIds.size(); ++i) {
        const Ref<CargoComponent> drum = backRack->GetPieces()[i];
        // Compared index by index, so the drums have to return in the same order, not merely both
        // be there.
        EXPECT_EQ(drum->GetId(), drumIds[i]);
        // The receiver is held as the interface, so the rack is cast to that same type before the
        // two pointers are compared.
        EXPECT_EQ(drum->receiver.Get(), static_cast<ICargoReceiver*>(backRack.Get()));
        EXPECT_EQ(drum->GetTransform().Parent(), Ref<Transform>(backRack->GetTransform()));
        EXPECT_TRUE(drum->IsSecured());
    }
    // One rack and two drums make three. More would mean a piece was loaded twice, fewer that one
    // was lost. The save list is empty because all three are still held.
    EXPECT_EQ(cargo->PieceCount(), 3u);
    EXPECT_EQ(FindObjectsOfType<CargoComponent>().size(), 3u) << "one object for each piece";
    EXPECT_TRUE(cargo->BuildSaveList().empty());
}

// Gives googletest the suffix of each test's name, for example OnTheHook in place of an index. The
// names must be unique within the suite and contain no spaces.
std::string HolderName(const testing::TestParamInfo<HeldCargoTest::Holder>& info) {
    switch (info.param) {
    case HeldCargoTest::Holder::Bed: return "OnTheBed";
    case HeldCargoTest::Holder::Hook: return "OnTheHook";
    case HeldCargoTest::Holder::Forks: break;
    }
    return "OnTheForks";
}

INSTANTIATE_TEST_SUITE_P(Holders, HeldRackSaveTest,
                         testing::Values(HeldCargoTest::Holder::Bed, HeldCargoTest::Holder::Hook,
                                         HeldCargoTest::Holder::Forks),
                         HolderName);

} // namespace
} // namespace sitework::test
