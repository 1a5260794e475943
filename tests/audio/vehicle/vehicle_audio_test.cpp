/*
 * Runs a vehicle's audio against a data bus held in a map, and checks the reverse beeper, the
 * downhill brake loop, the engine's rpm and the start sequence. A test writes bus values, calls
 * OnMachineUpdate once and then looks at the sound handles or the engine sound. A handle holds an
 * audio source only while its sound is wanted, so IsHeld tells whether it is on. The fixture does
 * the whole set-up by hand, in the order that the tests rely on.
 */
#include "audio/audio_manager_fixture.h"
#include "audio/core/audio_manager.h"
#include "audio/core/audio_source_handle.h"
#include "audio/machine/engine_sound.h"
#include "audio/vehicle/vehicle_audio.h"
#include "engine_api/audio/audio_source.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/resources.h"
#include "machines/core/i_vehicle_sound_source.h"
#include "machines/core/inertia_tuned_machine.h"

#include <array>
#include <map>

namespace sitework {
namespace {

/// A vehicle standing still on a data bus that the test writes.
class TestSoundSource final : public Behaviour, public IVehicleSoundSource {
public:
    // No wheels, no speed and no impacts: what the tests hear comes from the bus and the forward
    // direction alone.
    int GetWheelCount() const override { return 0; }
    WheelSoundState GetWheelSoundState(int) const override { return {}; }
    std::int32_t GetBusValue(int channel, int slot) const override {
        // A slot never written reads as 0, and find keeps the read from adding an entry to the
        // map.
        const auto found = bus.find({channel, slot});
        return found == bus.end() ? 0 : found->second;
    }
    void SetBusValue(int channel, int slot, std::int32_t value) override { bus[{channel, slot}] = value; }
    Vector3 GetBodyPosition() const override { return {}; }
    Vector3 GetForward() const override { return forward; }
    float GetBodySpeed() const override { return 0; }
    bool IsPaused() const override { return false; }
    Vector3 GetImpactVelocity() const override { return {}; }
    Vector3 GetImpactPosition() const override { return {}; }
    Vector3 GetScrapeVelocity() const override { return {}; }
    Vector3 GetScrapePosition() const override { return {}; }
    bool IsScrapeOnHardSurface() const override { return true; }
    void SetImpactListener(std::function<void()>) override {}

    std::map<std::pair<int, int>, std::int32_t> bus;
    Vector3 forward{0, 0, 1};
};

class VehicleAudioTest : public test::AudioManagerFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(AudioManagerFixture::SetUp());
        GameObject& truck = GameObject::Create("Truck");
        machine = &truck.AddComponent<InertiaTunedMachine>();
        vehicle = &truck.AddComponent<TestSoundSource>();
        audio = &truck.AddComponent<VehicleAudio>();
        audio->stateMask = 2;
        audio->engine.reverseBeeper = MakeHandle("reverse_beeper");
        audio->brakes.downhillLoop = MakeHandle("air_brake");
        audio->brakes.downhillVolumeScale = 1;
        audio->brakes.downhillPitchMin = 0.9f;
        audio->brakes.downhillPitchMax = 1.1f;
        audio->engine.engineSound = &truck.AddComponent<EngineSound>();
        // Set before Init, and Init before the vehicle audio is initialized with this engine
        // sound.
        audio->engine.engineSound->pairs = {{900, Clip("engine_900_low"), Clip("engine_900_high"), 0.3}};
        audio->engine.engineSound->Init();
        audio->Initialize(*machine);
        audio->OnInitialize();
        machine->OnStartSequenceDone();
    }

    static std::shared_ptr<AudioClip> Clip(const char* name) {
        return Resources::Load<AudioClip>(std::string("audio/machines/") + name);
    }
    // Gives each sound an object and handle of its own, with its clip but no looping or volume;
    // the beeper's loop and its volume of 0.2 come from the vehicle audio.
    Ref<AudioSourceHandle> MakeHandle(const char* clip) {
        const Ref<AudioSourceHandle> handle = &GameObject::Create(clip).AddComponent<AudioSourceHandle>();
        handle->Init();
        handle->SetClip(Clip(clip));
        return handle;
    }
    // Writes to channel 1 of the bus. Values on channel 0, such as the brake, are written to the
    // map directly.
    void SetState(int slot, std::int32_t value) { vehicle->bus[{1, slot}] = value; }

    Ref<InertiaTunedMachine> machine;
    Ref<TestSoundSource> vehicle;
    Ref<VehicleAudio> audio;
};

TEST_F(VehicleAudioTest, TheBeeperSoundsInReverseAndStopsOnLeavingIt) {
    const Ref<AudioSourceHandle> beeper = audio->engine.reverseBeeper;
    EXPECT_EQ(beeper->GetVolume(), 0.2f);
    // A negative value in slot 11 means reverse; the update after it turns positive gives the
    // source back.
    SetState(11, -1);
    audio->OnMachineUpdate();
    ASSERT_TRUE(beeper->IsHeld());
    EXPECT_TRUE(beeper->Source()->IsPlaying());
    EXPECT_TRUE(beeper->GetLoop());

    SetState(11, 1);
    audio->OnMachineUpdate();
    EXPECT_FALSE(beeper->IsHeld());
}

TEST_F(VehicleAudioTest, TheDownhillLoopLastsOnlyWhileBrakingDownhill) {
    const Ref<AudioSourceHandle> loop = audio->brakes.downhillLoop;
    // The nose points about 6 degrees down, since the slope is 0.1 over 1.
    vehicle->forward = Vector3{0, -0.1f, 1}.Normalized();
    SetState(0, 4000);            // 4 m/s
    vehicle->bus[{0, 2}] = 10000; // full brake
    audio->OnMachineUpdate();
    ASSERT_TRUE(loop->IsHeld());
    EXPECT_NEAR(loop->GetVolume(), 0.5f, 1e-6); // the brake's share of the effort at full speed weight
    // The working parts' extra load is cleared after each update.
    EXPECT_EQ(vehicle->GetBusValue(1, 19), 0);

    // The truck still rolls downhill at 4 m/s, so releasing the brake alone must end the loop.
    vehicle->bus[{0, 2}] = 0;
    audio->OnMachineUpdate();
    EXPECT_FALSE(loop->IsHeld());
}

TEST_F(VehicleAudioTest, TheEngineHearsTheBusAndTheExtraRpmOfWorkingParts) {
    SetState(1, 700000); // 700 rpm
    // Working parts add their rpm here in thousandths, like the engine's own: 700 + 100 = 800. The
    // update sets the slot back to 0, so a part has to write it again for the next update to count
    // it.
    SetState(18, 100000);
    audio->OnMachineUpdate();
    EXPECT_FLOAT_EQ(audio->CurrentRpm(), 800);
    EXPECT_FLOAT_EQ(audio->engine.engineSound->SmoothedRpm(), 800);
    EXPECT_EQ(vehicle->GetBusValue(1, 18), 0);
}

TEST_F(VehicleAudioTest, WithoutAStartClipTheStartSequenceEndsAtOnceAtIdle) {
    // Takes the engine away from idle first, so that the 600 below can only come from the start
    // sequence.
    audio->engine.engineSound->UpdateSound(2000, 0, 0);
    Routine sequence = audio->PlayStartSequence();
    audio->StartCoroutine(std::move(sequence));
    // With no clip to wait for, the sequence is through within this one run of frames.
    RunFrames();
    EXPECT_EQ(audio->engine.engineSound->SmoothedRpm(), 600);
}

} // namespace
} // namespace sitework
