#include "audio/audio_manager_fixture.h"
#include "audio/core/audio_manager.h"
#include "audio/core/music_player.h"
#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "engine_api/audio/audio_source.h"

namespace sitework {
namespace {

/// The manager as the slot screen has it: set up with the main scene, before any game has started.
class MusicBeforeTheGameTest : public test::AudioManagerFixture {
protected:
    void TearDown() override {
        GameFlags::Set(0);
        MusicPlayer::SetStageSource({});
        MusicPlayer::SetMissionSource({});
    }

    MusicPlayer& Music() { return manager->musicPlayer; }
    /// In the game with the first pause nearly over, so that a track starts within a frame or two.
    void EnterGame() {
        GameFlags::SetInGame(true);
        Music().nextTrackCountdown = 0.01f;
        RunFrames(3);
    }
    /// What leaving for the slot screen does: the game runs no more, then the managers let go of it.
    void LeaveGame() {
        GameFlags::SetInGame(false);
        manager->StartCoroutine(manager->DeactivateAll());
        RunFrames(1);
    }
    void ExpectTheTitle() {
        const Ref<AudioSource> menu = Music().menuSource;
        ASSERT_TRUE(menu->Clip());
        EXPECT_EQ(menu->Clip()->File().stem(), "title");
        EXPECT_TRUE(menu->IsPlaying());
        EXPECT_TRUE(menu->settings.loop);
        EXPECT_GT(menu->settings.volume, 0.5f);
    }
};

class MusicPlayerTest : public MusicBeforeTheGameTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MusicBeforeTheGameTest::SetUp());
        PrepareForPlay();
    }
};

TEST_F(MusicBeforeTheGameTest, TheTitlePlaysOnTheSlotScreenAndGivesWayToADayTrack) {
    const Ref<AudioSource> menu = Music().menuSource;
    ASSERT_TRUE(menu);
    ASSERT_TRUE(Music().IsIntroPlaying());
    EXPECT_EQ(menu->Clip()->File().stem(), "intro");
    RunSeconds(menu->Clip()->Length() + 0.5);
    EXPECT_EQ(menu->Clip()->File().stem(), "title");
    EXPECT_TRUE(menu->settings.loop);
    EXPECT_GT(menu->settings.volume, 0.5f);

    // The game's start keeps the title going until the game runs.
    PrepareForPlay();
    EXPECT_EQ(menu->Clip()->File().stem(), "title");
    EXPECT_TRUE(menu->IsPlaying());
    MusicPlayer::SetStageSource([] { return 1; });
    EnterGame();
    EXPECT_FALSE(Music().IsIntroPlaying());
    ASSERT_TRUE(Music().HasGameTrack());
    const std::string first = Music().gameSource->Clip()->File().stem().string();
    EXPECT_TRUE(first == "day_yard" || first == "day_works") << first;
    EXPECT_FALSE(Music().IsLayered());
    // The title fades out; once silent it stops.
    RunSeconds(14);
    EXPECT_FALSE(menu->IsPlaying());
    EXPECT_TRUE(TakeErrors().empty());
}

/// A game entered while the intro still plays: the intro ends by itself as it fades, and the player's music level
/// takes over from the menu's all the same, for the game's tracks to come.
TEST_F(MusicBeforeTheGameTest, AGameEnteredDuringTheIntroPlaysItsTracksAtThePlayersMusicLevel) {
    GameOptions::SetAudioLevelB(3);
    ASSERT_NEAR(manager->GetMixerValue(MixerParameter::Music), -5.12, 0.01) << "the menu's level out of the game";
    ASSERT_EQ(Music().menuSource->Clip()->File().stem(), "intro");
    PrepareForPlay();
    GameFlags::SetInGame(true);
    RunSeconds(Music().introClip->Length());
    ASSERT_FALSE(Music().menuSource->IsPlaying()) << "the intro has ended by itself";
    RunSeconds(14);
    EXPECT_NEAR(manager->GetMixerValue(MixerParameter::Music), -27.44, 0.01);
    GameOptions::SetAudioLevelB(5);
}

/// The options applied again while the game's music fades out after leaving, as reading a save does, leave it at the
/// player's level: a player who has the music off hears nothing of the track; the title brings the menu's level.
TEST_F(MusicPlayerTest, TheTrackFadingOutAfterLeavingStaysAtThePlayersLevel) {
    MusicPlayer::SetStageSource([] { return 1; });
    EnterGame();
    GameOptions::SetAudioLevelB(0);
    ASSERT_TRUE(Music().HasGameTrack());
    // The game stops running, and the options are applied again before the managers let go of it, and after.
    GameFlags::SetInGame(false);
    GameOptions::SetAudioLevelB(0);
    EXPECT_NEAR(manager->GetMixerValue(MixerParameter::Music), -80, 0.01);
    LeaveGame();
    GameOptions::SetAudioLevelB(0);
    EXPECT_NEAR(manager->GetMixerValue(MixerParameter::Music), -80, 0.01);
    RunSeconds(8);
    ExpectTheTitle();
    EXPECT_NEAR(manager->GetMixerValue(MixerParameter::Music), -5.12, 0.01);
    GameOptions::SetAudioLevelB(5);
}

/// The game is being left from the frame in which it stops until the title plays again, whether the managers let go
/// of it in that frame or after the loading overlay's fade, and whether a track still fades out or none plays.
TEST_F(MusicPlayerTest, TheGameIsBeingLeftFromItsStopUntilTheTitleIsBack) {
    struct Case {
        std::int32_t stage;
        int framesBeforeTheManagersLetGo;
    };
    for (const Case& c : {Case{1, 0}, Case{1, 20}, Case{9, 0}, Case{9, 20}}) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << ", " << c.framesBeforeTheManagersLetGo << " frames");
        PrepareForPlay();
        MusicPlayer::SetStageSource([stage = c.stage] { return stage; });
        EnterGame();
        RunSeconds(14);
        ASSERT_EQ(Music().HasGameTrack(), c.stage == 1);
        ASSERT_FALSE(Music().IsLeavingTheGame());

        GameFlags::SetInGame(false);
        EXPECT_TRUE(Music().IsLeavingTheGame()) << "before the frame has seen it";
        for (int frame = 0; frame < c.framesBeforeTheManagersLetGo; ++frame) {
            RunFrames(1);
            ASSERT_TRUE(Music().IsLeavingTheGame()) << "frame " << frame;
        }
        manager->StartCoroutine(manager->DeactivateAll());
        RunFrames(1);
        if (c.stage == 1) {
            EXPECT_TRUE(Music().IsLeavingTheGame()) << "the track fades out";
        }
        RunSeconds(8);
        ExpectTheTitle();
        EXPECT_FALSE(Music().IsLeavingTheGame());
    }
}

// The question whether to leave pauses the game; its answer gives the pause back as the game is left.
TEST_F(MusicPlayerTest, LeavingFromThePauseFadesTheTrackAndTheWorldAndTheTitleComesBack) {
    MusicPlayer::SetStageSource([] { return 1; });
    EnterGame();
    GameOptions::SetAudioLevelB(9);
    ASSERT_TRUE(Music().HasGameTrack());
    const Ref<AudioSource> track = Music().gameSource;
    GameFlags::SetPaused(true);
    RunSeconds(3);
    ASSERT_LT(manager->GetMixerValue(MixerParameter::Machines), -40);
    GameFlags::SetPaused(false);
    LeaveGame();

    RunSeconds(1);
    EXPECT_TRUE(track->IsPlaying()) << "the track fades out rather than stopping short";
    RunSeconds(5);
    EXPECT_FALSE(track->IsPlaying());
    EXPECT_FALSE(Music().HasGameTrack());
    ExpectTheTitle();
    // The menu's level of music, and none of the world that the slot screen hides.
    EXPECT_NEAR(manager->GetMixerValue(MixerParameter::Music), -5.12, 0.01);
    EXPECT_LT(manager->GetMixerValue(MixerParameter::Machines), -80);
    RunSeconds(Music().titleClip->Length() + 1);
    ExpectTheTitle();
    EXPECT_TRUE(TakeErrors().empty());
}

// The career menu's Leave: its music plays over the game, and the menu closes as the game is left.
TEST_F(MusicPlayerTest, LeavingFromTheMenuFadesItsMusicForTheTitleWhichGivesWayToTheNextGame) {
    MusicPlayer::SetStageSource([] { return 9; });
    EnterGame();
    GameFlags::SetWindowSlotAOpen(true);
    GameFlags::SetPaused(true);
    RunSeconds(4);
    ASSERT_EQ(Music().menuSource->Clip()->File().stem(), "menu");
    GameFlags::SetPaused(false);
    GameFlags::SetWindowSlotAOpen(false);
    LeaveGame();
    RunSeconds(6);
    ExpectTheTitle();

    // Played again, the game starts as the first did: the title runs on until the game does, then fades out.
    PrepareForPlay();
    ExpectTheTitle();
    MusicPlayer::SetStageSource([] { return 1; });
    EnterGame();
    ASSERT_TRUE(Music().HasGameTrack());
    RunSeconds(14);
    EXPECT_FALSE(Music().menuSource->IsPlaying());
    EXPECT_TRUE(Music().gameSource->IsPlaying());
    EXPECT_TRUE(TakeErrors().empty());
}

// Left while a jingle waits for the track to fade, and played again at once.
TEST_F(MusicPlayerTest, AGameEnteredAgainAtOnceKeepsNothingOfTheLastOnesMusic) {
    MusicPlayer::SetStageSource([] { return 1; });
    EnterGame();
    manager->PlayJingle(Music().jingleClipA);
    RunFrames(2);
    LeaveGame();
    PrepareForPlay();
    GameFlags::SetInGame(true);
    RunFrames(2);
    EXPECT_FALSE(Music().HasGameTrack());
    EXPECT_GE(Music().nextTrackCountdown, 29.0f);
    EXPECT_LE(Music().nextTrackCountdown, 60.0f);
    RunSeconds(Music().nextTrackCountdown + 0.2f);
    ASSERT_TRUE(Music().HasGameTrack());
    EXPECT_NE(Music().gameSource->Clip()->File().stem(), "title");
    EXPECT_FALSE(Music().menuSource->IsPlaying());
}

TEST_F(MusicPlayerTest, AfterATrackComesAPauseOfThirtyToSixtySecondsThenTheOtherTrack) {
    MusicPlayer::SetStageSource([] { return 1; });
    EnterGame();
    ASSERT_TRUE(Music().HasGameTrack());
    const std::string first = Music().gameSource->Clip()->File().stem().string();
    RunSeconds(Music().gameSource->Clip()->Length() + 0.2);
    EXPECT_FALSE(Music().HasGameTrack());
    EXPECT_GE(Music().nextTrackCountdown, 29.0f);
    EXPECT_LE(Music().nextTrackCountdown, 60.0f);
    RunSeconds(Music().nextTrackCountdown + 0.2f);
    ASSERT_TRUE(Music().HasGameTrack());
    EXPECT_NE(Music().gameSource->Clip()->File().stem().string(), first);
}

TEST_F(MusicPlayerTest, AStageWithoutTracksPlaysNothingAndAWindowBringsTheMenuMusic) {
    MusicPlayer::SetStageSource([] { return 9; });
    EnterGame();
    EXPECT_FALSE(Music().HasGameTrack());
    EXPECT_LT(Music().nextTrackCountdown, 0.0f);

    GameFlags::SetWindowSlotAOpen(true);
    RunSeconds(4);
    ASSERT_TRUE(Music().menuSource->Clip());
    EXPECT_EQ(Music().menuSource->Clip()->File().stem(), "menu");
    EXPECT_TRUE(Music().menuSource->IsPlaying());
    EXPECT_GT(Music().menuSource->settings.volume, 0.5f);

    // Closing the window hands back to the game music; the menu music fades out and stops.
    GameFlags::SetWindowSlotAOpen(false);
    RunSeconds(15);
    EXPECT_FALSE(Music().menuSource->IsPlaying());
}

TEST_F(MusicPlayerTest, DuckingKeepsTheLaterEndAndTheLevelComesBack) {
    MusicPlayer::SetStageSource([] { return 1; });
    EnterGame();
    Music().DuckFor(2);
    Music().DuckFor(0.5f);
    RunSeconds(1.5);
    EXPECT_LT(Music().GetDuckLevel(), 0.6f);
    RunSeconds(5);
    EXPECT_GT(Music().GetDuckLevel(), 0.9f);
    EXPECT_NEAR(Music().gameSource->settings.volume, Music().GetDuckLevel() * Music().GetGameVolume(), 1e-4f);
}

TEST_F(MusicPlayerTest, AJingleFadesTheTrackOutPlaysAndLeavesAPause) {
    MusicPlayer::SetStageSource([] { return 1; });
    EnterGame();
    ASSERT_TRUE(Music().HasGameTrack());
    manager->PlayJingle(Music().jingleClipA);
    RunSeconds(6);
    ASSERT_TRUE(Music().gameSource->Clip());
    EXPECT_EQ(Music().gameSource->Clip()->File().stem(), "jingle_done");
    RunSeconds(Music().gameSource->Clip()->Length() + 0.2);
    EXPECT_FALSE(Music().HasGameTrack());
    EXPECT_GE(Music().nextTrackCountdown, 25.0f);
}

TEST_F(MusicPlayerTest, FadingOutTheGameMusicReallyLowersItAndEndsTheTrack) {
    MusicPlayer::SetStageSource([] { return 1; });
    EnterGame();
    RunSeconds(8);
    ASSERT_GT(Music().gameSource->settings.volume, 0.5f);
    manager->StartCoroutine(Music().FadeOutGameMusic());
    RunSeconds(0.25);
    EXPECT_LT(Music().gameSource->settings.volume, 0.7f) << "the frame's update does not lift it back";
    RunSeconds(1);
    EXPECT_FALSE(Music().HasGameTrack());
}

TEST_F(MusicPlayerTest, StoppingTheGameMusicClearsTheTrackAndStartsAPause) {
    MusicPlayer::SetStageSource([] { return 1; });
    EnterGame();
    Music().StopGameMusic();
    EXPECT_FALSE(Music().HasGameTrack());
    EXPECT_FALSE(Music().gameSource->IsPlaying());
    EXPECT_GE(Music().nextTrackCountdown, 30.0f);
    RunFrames(2);
    EXPECT_FALSE(Music().HasGameTrack());
}

} // namespace
} // namespace sitework
