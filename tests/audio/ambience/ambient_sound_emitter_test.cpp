/*
 * Drives pooled ambient emitters by hand, and through the manager's loading and unloading of
 * cells. A settings record goes in, an emitter comes out of the pool, and its clip arrives some
 * frames later. UpdateRange tells the emitter where the listener is, and Step then advances its
 * countdown for the current day phase and starts or stops the sound, so a range change is checked
 * after the Step that follows it. The emitter borrows its audio source separately, which is why
 * tests keep hold of the source to see what becomes of it. The last test covers the record's bytes
 * and its comparison.
 */
#include "audio/ambience/ambient_sound_emitter.h"
#include "audio/audio_manager_fixture.h"
#include "audio/core/audio_manager.h"
#include "data/config/game_flags.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "data/world/ambient_emitter_settings.h"
#include "engine_api/audio/audio_clip.h"
#include "engine_api/resources/resources.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

class AmbientSoundEmitterTest : public test::AudioManagerFixture {
protected:
    void TearDown() override { GameFlags::Set(0); }

    /// A record that plays at once when the camera is near.
    static AmbientEmitterSettings Record(std::int32_t mode, std::int32_t dayPhases = 3) {
        AmbientEmitterSettings settings;
        settings.clipPath = mode == AmbientEmitterSettings::kLoop ? "audio/ambience/crickets" : "audio/ambience/birds";
        settings.position = {10, 0, 0};
        settings.emitterMode = mode;
        settings.dayPhaseMask = dayPhases;
        settings.minInterval = 0;
        settings.maxInterval = 5;
        settings.maxDistance = 200;
        return settings;
    }

    // Without the wait, the emitter is returned while its clip is still loading, which the tests
    // of late clips need.
    Ref<AmbientSoundEmitter> Take(const AmbientEmitterSettings& settings, bool waitForClip = true) {
        const Ref<AmbientSoundEmitter> emitter = manager->GetPooledEmitter(settings);
        if (waitForClip) {
            RunFrames(3);
        }
        return emitter;
    }
};

TEST_F(AmbientSoundEmitterTest, ALoopIsHeardALittleInsideItsDistanceFadesInAndIsCutWhenTheCameraLeaves) {
    const Ref<AmbientSoundEmitter> emitter = Take(Record(AmbientEmitterSettings::kLoop));
    ASSERT_TRUE(emitter->GetClip());
    // The squared range is 0.8 times the squared distance: 0.8 * 200 * 200 = 32000, or about 178.9
    // metres. Hence 179.5 is outside below, and 178 is inside.
    EXPECT_FLOAT_EQ(emitter->GetRangeSquared(), 32000);
    emitter->UpdateRange({10 + 179.5f, 0, 0});
    EXPECT_FALSE(emitter->IsInRange());
    emitter->Step(0.1f, 1);
    EXPECT_FALSE(emitter->IsPlaying());
    EXPECT_GE(emitter->GetCountdown(), 0) << "out of range a loop draws its delay again";

    emitter->UpdateRange({10 + 178, 0, 0});
    ASSERT_TRUE(emitter->IsInRange());
    // The delay is drawn at random, so the step is made just longer than whatever was drawn.
    const float delay = emitter->GetCountdown() + 0.01f;
    emitter->Step(delay, 1);
    ASSERT_TRUE(emitter->IsPlaying()) << "in range it starts once its delay has run";
    const Ref<AudioSource> source = emitter->GetSource();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(source->settings.loop);
    const float target = manager->emitterVolume;
    // The volume closes a fifth of the remaining gap per second. A first step of 2 seconds would
    // reach 0.4 of the target, and one of 5 seconds or more the whole of it.
    EXPECT_NEAR(source->settings.volume, std::min(delay * 0.2f, 1.0f) * target, 1e-5f) << "it rises from silence";
    const float before = source->settings.volume;
    emitter->Step(0.5f, 1);
    // Half a second closes a tenth of what is left, measured from the present volume and not from
    // zero, so the rise slows as it nears the target.
    EXPECT_NEAR(source->settings.volume, before + (target - before) * 0.1f, 1e-5f);

    emitter->UpdateRange({500, 0, 0});
    emitter->Step(0.1f, 1);
    EXPECT_FALSE(emitter->IsPlaying());
    EXPECT_FALSE(source->IsPlaying()) << "back in the pool, no fade";
    // A new delay between the record's 0 and 5 seconds is drawn for the next time the camera comes
    // near.
    EXPECT_GE(emitter->GetCountdown(), 0);
    EXPECT_LE(emitter->GetCountdown(), 5);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(AmbientSoundEmitterTest, ANightSoundWaitsThroughTheDayAndPlaysWhenNightFalls) {
    const Ref<AmbientSoundEmitter> emitter = Take(Record(AmbientEmitterSettings::kOneShots, 2));
    emitter->UpdateRange({0, 0, 0});
    // Ten seconds is twice the longest interval, so only the phase mask can be holding the sound
    // back.
    for (int i = 0; i < 10; ++i) {
        emitter->Step(1, 1);
    }
    EXPECT_FALSE(emitter->IsPlaying());
    // The waiting time has long run out, so a short step is enough once the phase matches.
    emitter->Step(0.1f, 2);
    EXPECT_TRUE(emitter->IsPlaying());
    EXPECT_FALSE(emitter->GetSource()->settings.loop);
}

TEST_F(AmbientSoundEmitterTest, StopBetweenAndDuringOneShotsReturnsItAndTheOldShotNeverReachesItsNextUse) {
    const Ref<AmbientSoundEmitter> emitter = Take(Record(AmbientEmitterSettings::kOneShots));
    emitter->UpdateRange({0, 0, 0});
    emitter->Step(0.01f, 1);
    ASSERT_TRUE(emitter->IsPlaying());
    // Kept to follow the source after the emitter has let go of it.
    const Ref<AudioSource> shot = emitter->GetSource();
    emitter->Stop();
    EXPECT_FALSE(emitter->GetGameObject().IsActiveSelf()) << "back in the pool at once";

    // The pool hands the same emitter to a loop; the shot that was sounding ends meanwhile.
    const Ref<AmbientSoundEmitter> reused = Take(Record(AmbientEmitterSettings::kLoop));
    // The rest of the test means something only if this is the same emitter, since a leftover
    // callback of the shot would then reach the loop.
    ASSERT_EQ(reused, emitter);
    reused->UpdateRange({0, 0, 0});
    reused->Step(reused->GetCountdown() + 0.01f, 1);
    ASSERT_TRUE(reused->IsPlaying());
    const Ref<AudioSource> loop = reused->GetSource();
    // The shot still occupies its own source, so the loop has to be given another.
    ASSERT_NE(loop, shot);
    // Long enough for the shot to end while the loop is playing.
    RunSeconds(4);
    EXPECT_FALSE(shot->IsPlaying());
    EXPECT_TRUE(reused->IsPlaying()) << "the old shot's end left the loop alone";
    EXPECT_EQ(reused->GetSource(), loop);

    // A playing loop fades out and its object goes; it does not come back to the pool.
    reused->Stop();
    RunSeconds(6);
    // The reference turns empty once the object is destroyed, which happens after the fade has had
    // time to finish.
    EXPECT_FALSE(reused);
    EXPECT_FALSE(loop->IsPlaying());
}

TEST_F(AmbientSoundEmitterTest, ALoopThatBeganBeforeItsClipStartsWhenTheClipArrives) {
    const Ref<AmbientSoundEmitter> emitter = Take(Record(AmbientEmitterSettings::kLoop), false);
    ASSERT_FALSE(emitter->GetClip());
    emitter->UpdateRange({0, 0, 0});
    emitter->Step(0.01f, 1);
    // The emitter counts as playing from its own start, whether or not its source has anything to
    // sound yet.
    ASSERT_TRUE(emitter->IsPlaying());
    EXPECT_FALSE(emitter->GetSource()->IsPlaying()) << "a source without a clip";
    RunFrames(3);
    ASSERT_TRUE(emitter->GetClip());
    // The arriving clip has to be handed to the source already held and started there, as no
    // further Step is made.
    EXPECT_EQ(emitter->GetSource()->Clip(), emitter->GetClip());
    EXPECT_TRUE(emitter->GetSource()->IsPlaying());
}

TEST_F(AmbientSoundEmitterTest, AClipThatArrivesAfterTheStopLandsNowhere) {
    AmbientEmitterSettings settings = Record(AmbientEmitterSettings::kOneShots);
    settings.clipPath = "audio/ambience/compressor";
    const Ref<AmbientSoundEmitter> emitter = Take(settings, false);
    // Stopped while the load is under way. The load still finishes, but its result must not be put
    // on an emitter that may by then serve another record.
    emitter->Stop();
    RunFrames(3);
    EXPECT_FALSE(emitter->GetClip());
}

TEST_F(AmbientSoundEmitterTest, ACellsEmittersStartWithItsContentAndStopWhenItLeavesOrArriveTooLate) {
    // One record of each mode, so the cell should get two emitters.
    const std::vector<AmbientEmitterSettings> records{Record(AmbientEmitterSettings::kLoop),
                                                      Record(AmbientEmitterSettings::kOneShots)};
    manager->OnCellLoaded({1, 2}, {AsyncOperation(), [records] { return records; }});
    // The same cell is announced again before the first call's content has been handled, so the
    // repeat must be caught while the cell is still pending.
    manager->OnCellLoaded({1, 2}, {AsyncOperation(), [records] { return records; }});
    manager->OnCellLoaded({3, 3}, {AsyncOperation(), [] { return std::vector<AmbientEmitterSettings>{}; }});
    RunFrames(2);
    ASSERT_NE(manager->GetCellEmitters({1, 2}), nullptr);
    EXPECT_EQ(manager->GetCellEmitters({1, 2})->size(), 2u) << "a second call for the cell adds nothing";
    EXPECT_EQ(manager->GetCellEmitters({3, 3}), nullptr) << "a cell without records has no entry";
    EXPECT_EQ(manager->GetActiveEmitterCount(), 2u);

    manager->OnCellUnloaded({1, 2});
    EXPECT_EQ(manager->GetCellEmitters({1, 2}), nullptr);
    // Unloading takes effect within the call; no frame is run before the count is checked.
    EXPECT_EQ(manager->GetActiveEmitterCount(), 0u);

    // A cell that leaves before its content arrives gets no sounds.
    const AssetRequest<AudioClip> slow = Resources::LoadAsync<AudioClip>("audio/ambience/conveyor");
    // The cell waits on a real load here, which leaves time for it to go away first.
    manager->OnCellLoaded({4, 4}, {slow, [records] { return records; }});
    manager->OnCellUnloaded({4, 4});
    // Enough frames for the load to complete, so that a forgotten pending cell would show up as
    // emitters.
    RunFrames(4);
    EXPECT_EQ(manager->GetCellEmitters({4, 4}), nullptr);
    EXPECT_EQ(manager->GetActiveEmitterCount(), 0u);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST(AmbientEmitterSettingsTest, SurvivesItsBytesAndComparesByPlaceAndValue) {
    AmbientEmitterSettings settings;
    settings.clipPath = "audio/ambience/birds";
    settings.position = {1, 2, 3};
    settings.emitterMode = AmbientEmitterSettings::kLoop;
    settings.dayPhaseMask = 2;
    settings.minInterval = 3;
    settings.maxInterval = 7;
    settings.maxDistance = 55;
    settings.volume = 0.6f;
    BinaryWriter writer;
    settings.Write(writer);
    const Bytes bytes = writer.TakeBytes();
    BinaryReader reader(bytes);
    const AmbientEmitterSettings read = AmbientEmitterSettings::Read(reader);
    EXPECT_TRUE(read.Equals(settings));
    // Checked on its own, so the round trip covers this field whether or not Equals looks at it.
    EXPECT_EQ(read.spare, settings.spare);

    AmbientEmitterSettings near = settings;
    near.position.x += 0.01f;
    EXPECT_TRUE(near.Equals(settings)) << "within a millimetre squared";
    // The shifts add up to 0.11, a squared distance of 0.0121 against 0.0001 before, which is too
    // far to count as the same place.
    near.position.x += 0.1f;
    EXPECT_FALSE(near.Equals(settings));
    AmbientEmitterSettings louder = settings;
    louder.volume = 0.7f;
    EXPECT_FALSE(louder.Equals(settings));
}

} // namespace
} // namespace sitework
