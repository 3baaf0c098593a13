// The sound table on the real scenes: what starts by itself, the operations by id, the duck, the
// fades and their one-at-a-time guard, and the advert pause.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/GameFixture.h"
#include "game/presentation/AudioManager.h"

using namespace twang;
using game_test::GameTest;

namespace {

// The sound table goes by plain integers, so the enum values are converted once here. The log
// texts below contain them as numbers: 0 for this one and 1 for the second level's music.
constexpr int kMusic = static_cast<int>(EnumAudioId::Level_1_Music);
constexpr int kLevel2 = static_cast<int>(EnumAudioId::Level_2_Music);
constexpr int kCorrect2 = static_cast<int>(EnumAudioId::Correct2);

// Fixture that boots to play with the log captured, because several operations show a refusal only
// as a log line.
class Audio : public GameTest {
protected:
    void SetUp() override {
        // The capture is on and emptied before the start, so lines from an earlier test cannot
        // satisfy a check in this one.
        UseTestLevels();
        eng::log::SetCapture(true);
        eng::log::ClearCaptured();
        Start();
        ReachPlay();
    }
    void TearDown() override { eng::log::SetCapture(false); }
    AudioManager& M() { return *AudioManager::instance; }
    // Dereferences the record at once, so it is only for ids known to have one.
    eng::AudioSource& Src(int id) { return *M().Find(id)->source; }
};

TEST_F(Audio, EveryIdHasARecordAndTheFirstLevelMusicLoopsFromTheStart) {
    ASSERT_NE(AudioManager::instance, nullptr);
    for (int id = 0; id < 14; ++id) {
        AudioFile* f = M().Find(id);
        ASSERT_NE(f, nullptr) << id;
        EXPECT_TRUE(f->audioClip) << id;
        EXPECT_EQ(f->source->volume, f->volume) << id;
        EXPECT_EQ(f->source->loop, f->isLooping) << id;
        // Works in both directions: a sound marked to play on awake must be running, and one that
        // is not marked must be silent.
        EXPECT_EQ(f->source->isPlaying(), f->playOnAwake) << id;
    }
    EXPECT_TRUE(Src(kMusic).isPlaying());
    EXPECT_TRUE(Src(kMusic).loop);
}

TEST_F(Audio, SurvivesReloadsWithoutRestartingTheMusic) {
    AudioManager* first = AudioManager::instance;
    Seconds(1.0);
    Reload();
    EXPECT_EQ(AudioManager::instance, first);
    EXPECT_TRUE(Src(kMusic).isPlaying());
    // The position is past 0.9 s after one second of play and a reload; music started again by the
    // new scene would be close to 0.
    EXPECT_GT(Src(kMusic).time(), 0.9f);
    // A second manager (say a scene that carries one too) removes itself.
    eng::SceneObject* copy = engine->world().Create("AudioManager2");
    copy->AddComponent<AudioManager>();
    // The second manager needs a frame to notice the first and remove its whole object.
    Frames(1);
    EXPECT_EQ(AudioManager::instance, first);
    EXPECT_EQ(engine->world().Find("AudioManager2"), nullptr);
}

TEST_F(Audio, AWonLevelPlaysItsJingleOverTheMusic) {
    EXPECT_FALSE(Src(kCorrect2).isPlaying());
    GameManager::Instance->CURRENTGAMEPLAYSTATE(GameManager::GamePlayState::Game);
    GameManager::Instance->CURRENTGAMEPLAYSTATE(GameManager::GamePlayState::Win);
    EXPECT_TRUE(Src(kCorrect2).isPlaying());
    EXPECT_TRUE(Src(kMusic).isPlaying());
}

TEST_F(Audio, PlayStopPauseAndResumeById) {
    AudioManager::PlayMusic(kMusic);  // already looping: only a warning
    EXPECT_TRUE(eng::log::CapturedContains("Requested Audio File 0 is already Playing"));
    EXPECT_TRUE(Src(kMusic).isPlaying());

    AudioManager::PauseMusic(kMusic);
    EXPECT_TRUE(Src(kMusic).isPaused());
    AudioManager::UnPauseMusic(kMusic);
    EXPECT_TRUE(Src(kMusic).isPlaying());
    AudioManager::StopMusic(kMusic);
    EXPECT_FALSE(Src(kMusic).isPlaying());
    // The warning from the first call is still in the captured log and would make the last check
    // fail, so it is cleared first.
    eng::log::ClearCaptured();
    AudioManager::PlayMusic(kMusic);
    EXPECT_TRUE(Src(kMusic).isPlaying());
    EXPECT_FALSE(eng::log::CapturedContains("already Playing"));
}

TEST_F(Audio, AnIdWithoutARecordOnlyLogs) {
    AudioManager::PlayMusic(99);
    AudioManager::LowerVolume(42, 1);
    EXPECT_TRUE(eng::log::CapturedContains("Sound name99not found!"));
    EXPECT_TRUE(eng::log::CapturedContains("Sound name42not found!"));
    // The flag must stay down for an unknown id, as a raised one would make the next real duck be
    // ignored.
    EXPECT_FALSE(M().isLowered);
    AudioManager::FadeIn(77, 1, 1);
    EXPECT_TRUE(eng::log::CapturedContains("Sound name77not found!"));
    EXPECT_FALSE(M().fadeIn);
}

TEST_F(Audio, ADuckLastsItsTimeThenReturnsToTheConfiguredVolume) {
    AudioManager::PlayMusic(kCorrect2);
    // Set by hand after PlayMusic, so the duck starts from 0.9 and not from the record's volume.
    // It still ends at the record's volume.
    Src(kCorrect2).volume = 0.9f;
    AudioManager::LowerVolume(kCorrect2, 2);
    EXPECT_NEAR(Src(kCorrect2).volume, 0.3f, 1e-5f);
    AudioManager::LowerVolume(kCorrect2, 2);  // a second duck is ignored
    EXPECT_NEAR(Src(kCorrect2).volume, 0.3f, 1e-5f);
    // The two waits bracket the 2 s duck: still lowered at 1.9 s, over at 2.1 s.
    Seconds(1.9);
    EXPECT_TRUE(M().isLowered);
    Seconds(0.2);
    EXPECT_FALSE(M().isLowered);
    EXPECT_FALSE(M().timerIsSet);
    EXPECT_FLOAT_EQ(Src(kCorrect2).volume, M().Find(kCorrect2)->volume);
}

TEST_F(Audio, AFadeInRisesAtItsRateAndHoldsItsFlagAfterwards) {
    AudioManager::StopMusic(kMusic);
    double start = eng::Time::time;
    AudioManager::FadeIn(kLevel2, 0.5f, 2);
    EXPECT_TRUE(M().fadeIn);
    EXPECT_EQ(M().fadeInUsedString, "1");
    EXPECT_TRUE(Src(kLevel2).isPlaying());
    // Half volume is reached after 1 s, and the flag stays up for 2 s more. The waits below look
    // at about 2.9 s and 3.1 s, on either side of its fall.
    ASSERT_TRUE(RunUntil([&] { return Src(kLevel2).volume >= 0.5f; }, 400));
    EXPECT_NEAR(eng::Time::time - start, 1.0, 0.05);
    Seconds(1.9);
    EXPECT_TRUE(M().fadeIn);
    Seconds(0.2);
    EXPECT_FALSE(M().fadeIn);
}

TEST_F(Audio, ASecondFadeOfTheSameDirectionActsAtOnce) {
    AudioManager::FadeIn(kLevel2, 1, 2);
    // The first fade holds the guard, so this sound starts straight away at its own volume. The
    // message gives the refused id first and the running one second.
    AudioManager::FadeIn(kMusic, 1, 2);  // the same frame
    EXPECT_TRUE(eng::log::CapturedContains("Could not handle two fade ins at once: 0 , 1! Played the music 0"));
    EXPECT_TRUE(Src(kMusic).isPlaying());
    EXPECT_FLOAT_EQ(Src(kMusic).volume, M().Find(kMusic)->volume);  // restarted, not faded

    // Accepted although the fade in still holds its flag: each direction has its own guard. The
    // next call is refused because of this one.
    AudioManager::FadeOut(kLevel2, 1);
    AudioManager::FadeOut(kMusic, 1);
    EXPECT_TRUE(eng::log::CapturedContains("Could not handle two fade outs at once : 0 , 1! Stopped the music 0"));
    EXPECT_FALSE(Src(kMusic).isPlaying());
}

TEST_F(Audio, AFadeOutSilencesThenStopsAndASilentSourceStopsAtOnce) {
    double start = eng::Time::time;
    AudioManager::FadeOut(kMusic, 1);
    ASSERT_TRUE(RunUntil([&] { return !Src(kMusic).isPlaying(); }, 400));
    EXPECT_NEAR(eng::Time::time - start, 1.0, 0.05);
    EXPECT_EQ(Src(kMusic).volume, 0.0f);
    // The flag outlives the sound. Without this wait the second fade out below would run into the
    // guard and never reach the silent-source case.
    ASSERT_TRUE(RunUntil([&] { return !M().fadeOut; }, 400));

    AudioManager::PlayMusic(kLevel2);
    Src(kLevel2).volume = 0;
    start = eng::Time::time;
    // With nothing to fade the source stops within the call, but the flag still lasts its 1.5 s:
    // up at 1.4 s, down at 1.6 s.
    AudioManager::FadeOut(kLevel2, 1.5f);
    EXPECT_FALSE(Src(kLevel2).isPlaying());
    Seconds(1.4);
    EXPECT_TRUE(M().fadeOut);
    Seconds(0.2);
    EXPECT_FALSE(M().fadeOut);
}

TEST_F(Audio, AnAdvertsPauseHoldsTimeAndSound) {
    // Raised as the advert service would raise it. Both the time scale and the listener's volume
    // have to come back on `false`, or the game would stay frozen or mute.
    PublisherServices::PauseRequested.Raise(true);
    EXPECT_EQ(eng::Time::timeScale, 0.0f);
    EXPECT_EQ(eng::AudioListener::volume, 0.0f);
    PublisherServices::PauseRequested.Raise(false);
    EXPECT_EQ(eng::Time::timeScale, 1.0f);
    EXPECT_EQ(eng::AudioListener::volume, 1.0f);
}

}  // namespace
