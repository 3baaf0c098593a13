/*
 * Checks sound playback from clip loading up to the output device. Most tests run on the silent
 * backend or on one that records its calls, where playing time follows the headless frames, so a
 * clip's end can be hit to within a few frames. The tests that need real decoding use SDL's dummy
 * driver and wait for renders made on a worker thread, and they skip where no driver opens. The
 * last test needs no engine: it renders the sounds of the game's own asset folder and checks their
 * samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/scene/Pool.h"
#include "engine/scene/Resources.h"
#include "support/TempDir.h"

using namespace eng;

namespace {

// What the device was told, for the tests that look past the silent backend.
struct DeviceLog {
    // Calls in the order they came, as text with the voice number, for example "stop 1". Tests
    // count or search them.
    std::vector<std::string> calls;
    // The last volume given to each voice, by voice number.
    float volume[AudioSystem::kVoices] = {};
    // Stays at -1 until the backend is told a master volume, so 0 is a value that was really set.
    float master = -1;
};

// Plays nothing and writes what it is told into a log owned by the fixture. AudioSystem owns the
// backend, so the log has to be a separate object that outlives it.
class RecordingBackend final : public AudioBackend {
public:
    explicit RecordingBackend(DeviceLog* log) : log_(log) {}
    const char* Name() const override { return "recording"; }
    bool audible() const override { return false; }
    void Start(int v, AudioClip& c, bool loop, float vol) override {
        log_->calls.push_back(format("start {} {}{}", v, c.name, loop ? " loop" : ""));
        log_->volume[v] = vol;
    }
    void Stop(int v) override { log_->calls.push_back(format("stop {}", v)); }
    void Pause(int v) override { log_->calls.push_back(format("pause {}", v)); }
    void Resume(int v) override { log_->calls.push_back(format("resume {}", v)); }
    // Overwrites instead of adding to the call list, so volume updates do not crowd the starts and
    // stops that tests count.
    void SetVolume(int v, float vol) override { log_->volume[v] = vol; }
    void SetMaster(float m) override { log_->master = m; }

private:
    DeviceLog* log_;
};

// Half a second of tone, and a one-second loop, as recipes in the test's asset folder.
const char* kBeep = R"({"voices": [{"wave": "sine", "freq": 660, "duration": 0.45, "release": 0.05}]})";
const char* kHum =
    R"({"loop": true, "length": 1, "voices": [{"wave": "triangle", "note": "A3", "duration": 1, "attack": 0.01, "release": 0.01}]})";

class AudioTest : public ::testing::Test {
protected:
    // Only files are written here. Each test picks its own backend by calling a boot method.
    void SetUp() override {
        assets.Write("sounds/Beep.json", kBeep);
        assets.Write("sounds/Hum.json", kHum);
        assets.Write("scenes/Empty.json", R"({"objects": []})");
    }
    // With recording set, the system is built on RecordingBackend so that tests can look at the
    // device calls; otherwise the silent output is installed. Either way it is in place before the
    // scene loads.
    void Boot(bool recording = false) {
        EngineConfig cfg;
        cfg.headless = true;
        cfg.assets = assets.path();
        engine = std::make_unique<Engine>(cfg);
        if (recording)
            engine->AddSystem(std::make_unique<AudioSystem>(std::make_unique<RecordingBackend>(&device)));
        else
            InstallAudio(*engine, AudioOutput::Silent);
        ASSERT_TRUE(engine->scenes().LoadScene("Empty"));
    }
    // A fresh engine playing through SDL's device, keeping rendered sounds in `cacheDir`.
    void BootDevice(const std::filesystem::path& cacheDir) {
        // Assigning a new engine would build it before the old one is destroyed. The reset makes
        // sure the old engine has shut down first.
        engine.reset();
        EngineConfig cfg;
        cfg.headless = true;
        cfg.assets = assets.path();
        cfg.cacheDir = cacheDir;
        engine = std::make_unique<Engine>(cfg);
        InstallAudio(*engine, AudioOutput::Device);
    }
    void Load(const std::string& objects) {
        assets.Write("scenes/Test.json", "{\"objects\": " + objects + "}");
        ASSERT_TRUE(engine->scenes().LoadScene("Test"));
    }
    // Makes a source in code. The clip is assigned after the component was added, so nothing plays
    // until the test calls Play. A clip that fails to load is reported with its error text.
    AudioSource* NewSource(const char* clipName, bool loop = false) {
        SceneObject* o = engine->world().Create("Speaker");
        auto* s = o->AddComponent<AudioSource>();
        std::string error;
        s->clip = AudioClip::Load(clipName, error);
        EXPECT_TRUE(s->clip) << error;
        s->loop = loop;
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame();
    }
    // A four-second music loop (rendered when first played) and a half-second blip.
    void WriteLoopAndBlip() {
        assets.Write(
            "sounds/Long.json",
            R"({"loop": true, "length": 4, "voices": [{"wave": "triangle", "note": "A3", "duration": 4, "attack": 0.01, "release": 0.01}]})");
        assets.Write(
            "sounds/Short.json",
            R"({"voices": [{"wave": "sine", "note": "A4", "duration": 0.5, "attack": 0.01, "release": 0.01}]})");
    }
    // Runs frames until the device holds the clip (its render is on a worker), ten seconds at most.
    void WaitForDevice(const AudioClip& clip) {
        // Keeps stepping frames, with a short sleep to give the worker time. It returns quietly
        // when the time is up, so callers have to check deviceData themselves.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!clip.deviceData && std::chrono::steady_clock::now() < until) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Rounds to the nearest frame, with halves going up: 0.25 s is 22.5 and becomes 23 frames.
    static int FramesFor(float s) { return static_cast<int>(std::lround(s * 90.0f)); }

    testing_support::TempDir assets;
    // Declared before the engine because members are destroyed in reverse order.
    DeviceLog device;  // outlives the engine, whose teardown still stops voices
    std::unique_ptr<Engine> engine;
};

// The length follows from the recipe: 0.45 s of tone plus 0.05 s of release makes 0.5 s. The test
// goes on to check that clips are shared while held and that a WAV made from a recipe loads with
// the same number of samples.
TEST_F(AudioTest, ClipLengthIsKnownWithoutRendering) {
    Boot();
    std::string error;
    auto beep = AudioClip::Load("sounds/Beep", error);
    ASSERT_TRUE(beep) << error;
    EXPECT_NEAR(beep->length, 0.5f, 1e-3f);
    EXPECT_EQ(beep->kind, AudioClip::Kind::Synth);
    EXPECT_EQ(AudioClip::Load("sounds/Beep", error), beep) << "cached while held";
    auto hum = AudioClip::Load("sounds/Hum", error);
    ASSERT_TRUE(hum) << error;
    EXPECT_NEAR(hum->length, 1.0f, 1e-3f);

    // A WAV file on disk reads back with the same length.
    const auto& wav = beep->EncodedBytes();
    std::filesystem::create_directories(assets.path() / "sounds");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before Load opens it.
    std::ofstream(assets.path() / "sounds/Recorded.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    auto recorded = AudioClip::Load("sounds/Recorded", error);
    ASSERT_TRUE(recorded) << error;
    EXPECT_EQ(recorded->kind, AudioClip::Kind::Wav);
    EXPECT_EQ(recorded->samples, beep->samples);
    EXPECT_NEAR(recorded->length, beep->length, 1e-6f);

    // Sounds are remembered by name per asset folder: another folder's Beep is its own.
    testing_support::TempDir other;
    // The same name with different content: this Beep is the one-second hum, so its length tells
    // the two apart.
    other.Write("sounds/Beep.json", kHum);
    Resources::SetRoot(other.path());
    auto otherBeep = AudioClip::Load("sounds/Beep", error);
    ASSERT_TRUE(otherBeep) << error;
    EXPECT_NE(otherBeep, beep);
    EXPECT_NEAR(otherBeep->length, 1.0f, 1e-3f);
    Resources::SetRoot(assets.path());
    // Going back to the first folder gives the same object again, because "beep" has held it all
    // along.
    EXPECT_EQ(AudioClip::Load("sounds/Beep", error), beep);
}

// Clips are named without an extension, and the file found decides which reader runs and what the
// error says. A failed load returns null and fills in the error. For a recipe the error also gives
// the JSON path and the note that could not be read.
TEST_F(AudioTest, BadSoundFilesAreRefusedWithAReason) {
    Boot();
    assets.Write("sounds/Garbage.ogg", "OggS but not really a stream");
    assets.Write("sounds/Noise.wav", "RIFF....nope");
    assets.Write("sounds/Tune.json", R"({"sequences": [{"instrument": {"wave": "saw"}, "notes": "C4 H9"}]})");
    std::string error;
    EXPECT_FALSE(AudioClip::Load("sounds/Garbage", error));
    EXPECT_NE(error.find("not a readable OGG"), std::string::npos) << error;
    EXPECT_FALSE(AudioClip::Load("sounds/Noise", error));
    EXPECT_NE(error.find("not a readable WAV"), std::string::npos) << error;
    EXPECT_FALSE(AudioClip::Load("sounds/Tune", error));
    EXPECT_NE(error.find("sounds/Tune.json: $.sequences[0].notes: not a note: \"H9\""), std::string::npos) << error;
    EXPECT_FALSE(AudioClip::Load("../etc/passwd", error));
    EXPECT_FALSE(AudioClip::Load("sounds/Missing", error));
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
}

// The clip lasts 45 frames. At 43 frames, about 0.48 s, it still plays; at 46 it has ended and
// given its voice back.
TEST_F(AudioTest, IsPlayingLastsTheClipLength) {
    Boot();
    AudioSource* s = NewSource("sounds/Beep");
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Frames(FramesFor(0.5f) - 2);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.48f, 0.02f);
    Frames(3);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioSystem::Current()->PlayingVoices(), 0);
}

TEST_F(AudioTest, LoopsKeepPlayingAndWrap) {
    Boot();
    AudioSource* s = NewSource("sounds/Hum", true);
    s->Play();
    // Rounds to 293 frames, about 3.26 s, so the one-second loop is some 0.26 s into its fourth
    // pass.
    Frames(FramesFor(3.25f));
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.25f, 0.02f);
    s->loop = false;  // the current pass finishes, then it ends
    // Roughly 0.74 s of the pass is left, and 0.8 s of frames runs past it.
    Frames(FramesFor(0.8f));
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayRestartsAndOneShotsLayer) {
    Boot(true);
    AudioSource* s = NewSource("sounds/Hum", true);
    std::string error;
    auto beep = AudioClip::Load("sounds/Beep", error);
    s->volume = 0.8f;
    s->Play();
    Frames(FramesFor(0.3f));
    // Playing again reuses the source's own voice instead of adding one, which is why the one-shot
    // below lands on voice 1 and the count is 2.
    s->Play();
    EXPECT_NEAR(s->time(), 0.0f, 1e-6f) << "Play starts the clip again";
    s->PlayOneShot(beep, 0.5f);
    EXPECT_EQ(AudioSystem::Current()->PlayingVoices(), 2);
    // The source's 0.8 times the scale of 0.5.
    EXPECT_FLOAT_EQ(device.volume[1], 0.4f) << "a one-shot plays at volume x scale";
    Frames(FramesFor(0.6f));
    EXPECT_EQ(AudioSystem::Current()->PlayingVoices(), 1) << "the one-shot ended, the loop goes on";
    // Started again so that Stop has both a loop and a one-shot to end.
    s->PlayOneShot(beep);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioSystem::Current()->PlayingVoices(), 0) << "Stop ends one-shots too";
}

TEST_F(AudioTest, PauseHoldsThePlayhead) {
    Boot(true);
    AudioSource* s = NewSource("sounds/Beep");
    s->Play();
    Frames(FramesFor(0.2f));
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    // Twice the clip's length passes here, so a playhead that kept moving would have ended the
    // sound.
    Frames(FramesFor(1.0f));
    EXPECT_NEAR(s->time(), 0.2f, 0.015f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    // 18 frames were played before the pause. These 23 make 41, about 0.46 s, and the 9 after them
    // make 50, past the 45 the clip lasts.
    Frames(FramesFor(0.25f));
    EXPECT_TRUE(s->isPlaying());
    Frames(FramesFor(0.1f));
    EXPECT_FALSE(s->isPlaying()) << "0.2 s before the pause and 0.35 s after: past the 0.5 s clip";
    EXPECT_NE(std::find(device.calls.begin(), device.calls.end(), "pause 0"), device.calls.end());
    EXPECT_NE(std::find(device.calls.begin(), device.calls.end(), "resume 0"), device.calls.end());
}

// Three kinds of pause meet here: one source's own, the application's and the listener's. The
// wider two hold a source without making isPlaying false, unlike AudioSource::Pause, and lifting
// them must not wake a source that the game paused itself.
TEST_F(AudioTest, ApplicationPauseAndListenerPauseHoldEverything) {
    Boot(true);
    AudioSource* a = NewSource("sounds/Beep");
    AudioSource* b = NewSource("sounds/Hum", true);
    a->Play();
    b->Play();
    b->Pause();
    engine->SetApplicationPause(true);
    // Twice the length of the beep, so it would be over if the pause did not hold it.
    Frames(FramesFor(1.0f));
    EXPECT_TRUE(a->isPlaying()) << "held, not ended";
    EXPECT_NEAR(a->time(), 0.0f, 1e-6f);
    engine->SetApplicationPause(false);
    EXPECT_TRUE(b->isPaused()) << "a source paused by the game stays paused";
    // The hum was started second and has voice 1. No resume for it means that the end of the
    // application pause left it alone.
    EXPECT_EQ(std::count(device.calls.begin(), device.calls.end(), "resume 1"), 0);

    AudioListener::pause = true;
    Frames(FramesFor(1.0f));
    EXPECT_TRUE(a->isPlaying());
    // The flag is static, so it has to be cleared for later tests as well as for the beep to
    // finish.
    AudioListener::pause = false;
    Frames(FramesFor(0.6f));
    EXPECT_FALSE(a->isPlaying());
}

// Volume, mute and the listener's volume are plain fields, so a write does nothing by itself. The
// system passes them on during the next frame, which is why a frame is run after each change. The
// source's volume and the master volume reach the device as separate values, not multiplied
// together.
TEST_F(AudioTest, VolumesReachTheDevice) {
    Boot(true);
    AudioSource* s = NewSource("sounds/Hum", true);
    s->volume = 0.9f;
    s->Play();
    Frames(1);
    EXPECT_FLOAT_EQ(device.volume[0], 0.9f);
    EXPECT_FLOAT_EQ(device.master, 1.0f);
    s->volume = 0.3f;  // a duck written straight to the field
    AudioListener::volume = 0;
    Frames(1);
    EXPECT_FLOAT_EQ(device.volume[0], 0.3f);
    EXPECT_FLOAT_EQ(device.master, 0.0f);
    EXPECT_TRUE(s->isPlaying()) << "master volume 0 silences but does not stop";
    s->mute = true;
    AudioListener::volume = 1;
    Frames(1);
    // Mute sends 0 to the voice while the source keeps its own volume of 0.3.
    EXPECT_FLOAT_EQ(device.volume[0], 0.0f);
    EXPECT_FLOAT_EQ(device.master, 1.0f);
}

// Music does not mention playOnAwake and plays as soon as the scene has loaded, so the default is
// on. Turning off either the component or its object stops the sound.
TEST_F(AudioTest, ContentSourcesPlayOnAwakeAndDisabledOnesStaySilent) {
    Boot();
    Load(
        R"([{"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/Hum", "loop": true, "volume": 0.5}]},
             {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "sounds/Beep", "playOnAwake": false}]}])");
    auto* music = engine->world().Find("Music")->GetComponent<AudioSource>();
    auto* quiet = engine->world().Find("Quiet")->GetComponent<AudioSource>();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume, 0.5f);
    EXPECT_FALSE(quiet->isPlaying());
    quiet->Play();
    EXPECT_TRUE(quiet->isPlaying());
    quiet->SetEnabled(false);
    EXPECT_FALSE(quiet->isPlaying()) << "disabling stops it";
    log::SetCapture(true);
    // Playing a disabled source is not an error: it logs a line and stays silent.
    quiet->Play();
    log::SetCapture(false);
    EXPECT_FALSE(quiet->isPlaying());
    EXPECT_TRUE(log::CapturedContains("the audio source is disabled"));
    log::ClearCaptured();
    engine->world().Find("Music")->SetActive(false);
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioTest, PooledSoundsPlayEachTimeTheyAreSpawned) {
    Boot();
    assets.Write("Effects/Snap.json",
                 R"({"name": "Snap", "components": [{"type": "AudioSource", "clip": "sounds/Beep"}]})");
    auto t = Resources::LoadTemplate("Effects/Snap");
    SceneObject* first = ObjectPool::Spawn(t);
    EXPECT_TRUE(first->GetComponent<AudioSource>()->isPlaying());
    // Despawning turns the object off and stops its sound. The next spawn gets the same object
    // back, and it has to play from the start as a new one would.
    ObjectPool::Despawn(first);
    EXPECT_FALSE(first->GetComponent<AudioSource>()->isPlaying());
    SceneObject* again = ObjectPool::Spawn(t);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->GetComponent<AudioSource>()->isPlaying());
}

TEST_F(AudioTest, AMissingClipPlaysAsSilenceWithOneLineAndABrokenOneStopsTheLoad) {
    Boot();
    assets.Write("scenes/Quiet.json",
                 R"({"objects": [{"name": "A", "components": [{"type": "AudioSource", "clip": "sounds/Nope"}]}]})");
    // The list of missing sounds is static and may hold entries from other tests in this process,
    // so the check compares against the count before.
    const size_t missingBefore = AudioClip::MissingSounds().size();
    log::SetCapture(true);
    ASSERT_TRUE(engine->scenes().LoadScene("Quiet"));
    // The second load meets the same missing clip; the count below shows that it is reported once
    // and not per load.
    ASSERT_TRUE(engine->scenes().LoadScene("Quiet")) << "again, as a scene is for every level";
    log::SetCapture(false);
    const std::string line = "Quiet.json: $.objects[0].components[0].clip: sound \"sounds/Nope\" not found";
    EXPECT_EQ(std::count_if(log::Captured().begin(), log::Captured().end(),
                            [&](const std::string& l) { return l.find(line) != std::string::npos; }),
              1)
        << "one line for the run, naming the file";
    ASSERT_EQ(AudioClip::MissingSounds().size(), missingBefore + 1);
    EXPECT_NE(AudioClip::MissingSounds().back().find(line), std::string::npos);
    AudioSource* s = engine->world().Find("A")->GetComponent<AudioSource>();
    // A missing sound still yields a clip, a short silence, so game code that plays it and waits
    // for the end keeps working.
    ASSERT_TRUE(s->clip);
    s->Play();
    EXPECT_TRUE(s->isPlaying()) << "silence plays, and ends";
    Frames(FramesFor(0.2f));
    EXPECT_FALSE(s->isPlaying());
    log::ClearCaptured();

    // A file that exists but cannot be read is treated more strictly than a missing one: the scene
    // does not load.
    assets.Write("sounds/Broken.wav", "RIFF....nope");
    assets.Write("scenes/Bad.json",
                 R"({"objects": [{"name": "B", "components": [{"type": "AudioSource", "clip": "sounds/Broken"}]}]})");
    log::SetCapture(true);
    EXPECT_FALSE(engine->scenes().LoadScene("Bad"));
    log::SetCapture(false);
    EXPECT_TRUE(
        log::CapturedContains("Bad.json: $.objects[0].components[0].clip: sounds/Broken.wav: not a readable WAV"));
    log::ClearCaptured();
}

TEST_F(AudioTest, ABusyMixerTakesOverTheOldestOneShot) {
    Boot(true);
    AudioSource* s = NewSource("sounds/Hum", true);
    s->Play();  // voice 0, a loop: never taken over
    std::string error;
    auto beep = AudioClip::Load("sounds/Beep", error);
    // The loop leaves kVoices - 1 voices free, so the last four one-shots find none and have to
    // take one over.
    for (int i = 0; i < AudioSystem::kVoices + 3; ++i) s->PlayOneShot(beep);
    EXPECT_EQ(AudioSystem::Current()->PlayingVoices(), AudioSystem::kVoices);
    EXPECT_EQ(std::count(device.calls.begin(), device.calls.end(), "stop 0"), 0) << "the loop keeps its voice";
    // The oldest one-shot sits on voice 1. One stop there, and not four, shows that each takeover
    // moves on to the next oldest.
    EXPECT_EQ(std::count(device.calls.begin(), device.calls.end(), "stop 1"), 1);
    EXPECT_GT(s->time(), -1.0f);
    s->Stop();
    EXPECT_EQ(AudioSystem::Current()->PlayingVoices(), 0);
}

// The real mixer on SDL's dummy driver: clips decode through SDL_mixer and play on channels.
TEST_F(AudioTest, TheMixerBackendPlaysOnTheDummyDevice) {
    // SDL reads the variable when the audio device opens, so it has to be set before InstallAudio.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EngineConfig cfg;
    cfg.headless = true;
    cfg.assets = assets.path();
    engine = std::make_unique<Engine>(cfg);
    InstallAudio(*engine, AudioOutput::Device);
    ASSERT_NE(AudioSystem::Current(), nullptr);
    // Without a usable driver the system is not audible, and nothing would ever fill deviceData.
    if (!AudioSystem::Current()->audible()) GTEST_SKIP() << "no SDL audio driver here";
    EXPECT_STREQ(AudioSystem::Current()->backendName(), "SDL_mixer");
    AudioSource* s = NewSource("sounds/Beep");
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // Rendered on a worker, then decoded by the mixer, without the frame waiting for it.
    WaitForDevice(*s->clip);
    EXPECT_NE(s->clip->deviceData, nullptr) << "decoded by the mixer";
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

// A long clip (music) is not rendered when it loads, and playing it waits for nothing: the game
// sees it playing at once and the device starts it when the render is done. The render is kept in
// the cache folder, read back by the next run, and rendered again when the file is damaged.
TEST_F(AudioTest, MusicRendersInTheBackgroundAndIsKeptForTheNextRun) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing_support::TempDir data;
    assets.Write(
        "sounds/Long.json",
        R"({"loop": true, "length": 4, "voices": [{"wave": "triangle", "note": "A3", "duration": 4, "attack": 0.01, "release": 0.01}]})");
    // Every run shares one cache folder, which is what lets a later engine find the earlier
    // render.
    auto boot = [&] { BootDevice(data.path()); };
    boot();
    if (!AudioSystem::Current()->audible()) GTEST_SKIP() << "no SDL audio driver here";
    AudioSource* s = NewSource("sounds/Long", true);
    AudioSystem::Current()->Prepare(*s->clip);  // what loading a source does
    EXPECT_FALSE(s->clip->devicePending) << "not rendered at load";
    EXPECT_EQ(s->clip->deviceData, nullptr);
    s->Play();
    EXPECT_TRUE(s->isPlaying()) << "playing for the game at once";
    WaitForDevice(*s->clip);
    ASSERT_NE(s->clip->deviceData, nullptr) << "on the device once rendered";
    EXPECT_TRUE(s->isPlaying());
    std::filesystem::path file = s->clip->CacheFile();
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(std::filesystem::exists(file));
    size_t size = std::filesystem::file_size(file);
    // A WAV header of 44 bytes and then 16-bit mono samples, two bytes each.
    EXPECT_EQ(size, 44 + 2 * static_cast<size_t>(s->clip->samples));
    std::ifstream in(file, std::ios::binary);
    // Kept whole in memory, so that each case below can start from the good file whatever the one
    // before it left on disk.
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();

    struct Case {
        const char* what;
        size_t keep;    // bytes of the file left in place
        bool silenced;  // the samples zeroed (a file the recipe would not make, but well formed)
        bool readBack;  // the next run uses the file as it is
    };
    // The silenced file is what proves the cache is read: the recipe cannot produce silence, so
    // silent samples must have come from the file. The cut and the empty file have to be noticed
    // and rendered again.
    for (Case c : {Case{"kept", size, false, true}, Case{"well formed", size, true, true},
                   Case{"cut short", size / 2, false, false}, Case{"empty", 0, false, false}}) {
        SCOPED_TRACE(c.what);
        // Destroying the engine releases the source and its clip, and UnloadUnused then drops what
        // nothing holds. Without both, Load could hand back the clip in memory and never look at
        // the file.
        engine.reset();
        Resources::UnloadUnused();
        {
            std::string put = bytes.substr(0, c.keep);
            // Leaves the 44 header bytes alone, so the file still reads as a WAV of the right
            // length.
            if (c.silenced) std::fill(put.begin() + 44, put.end(), '\0');
            std::ofstream(file, std::ios::binary | std::ios::trunc) << put;
        }
        boot();
        std::string error;
        auto clip = AudioClip::Load("sounds/Long", error);
        ASSERT_TRUE(clip) << error;
        const std::vector<uint8_t>& got = clip->EncodedBytes();
        ASSERT_EQ(got.size(), size);
        bool silent = std::all_of(got.begin() + 44, got.end(), [](uint8_t b) { return b == 0; });
        // Silence is expected in the "well formed" case alone; the other three have to give the
        // tone, read back or rendered anew.
        EXPECT_EQ(silent, c.silenced && c.readBack);
        EXPECT_EQ(std::filesystem::file_size(file), size) << "a damaged file is rewritten";
    }
}

// A stopped music loop does not keep its samples on the device; played again it comes back from
// the render cache, and a short clip stays decoded when stopped.
TEST_F(AudioTest, AStoppedMusicLoopLetsItsSamplesGo) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing_support::TempDir data;
    WriteLoopAndBlip();
    BootDevice(data.path());
    if (!AudioSystem::Current()->audible()) GTEST_SKIP() << "no SDL audio driver here";
    AudioSource* music = NewSource("sounds/Long", true);
    // Looping on the source, like the music, although its recipe does not loop. The source's loop
    // flag is therefore not what decides whose samples are released.
    AudioSource* blip = NewSource("sounds/Short", true);
    for (AudioSource* s : {music, blip}) {
        s->Play();
        WaitForDevice(*s->clip);
        // Both have to be on the device before the stop; otherwise the null check below would pass
        // without anything having been released.
        ASSERT_NE(s->clip->deviceData, nullptr);
    }
    music->Stop();
    blip->Stop();
    EXPECT_EQ(music->clip->deviceData, nullptr) << "the loop's samples are gone";
    EXPECT_NE(blip->clip->deviceData, nullptr) << "a short clip stays ready";
    music->Play();
    EXPECT_TRUE(music->isPlaying());
    WaitForDevice(*music->clip);
    EXPECT_NE(music->clip->deviceData, nullptr) << "back from the cache";
    EXPECT_TRUE(music->isPlaying());
}

// Short of memory, a decoded sound that no voice plays goes and the ones playing stay; the one
// that went decodes again when next played.
TEST_F(AudioTest, LowMemoryLetsIdleDecodedSoundsGo) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing_support::TempDir cache;
    WriteLoopAndBlip();
    BootDevice(cache.path());
    if (!AudioSystem::Current()->audible()) GTEST_SKIP() << "no SDL audio driver here";
    AudioSource* music = NewSource("sounds/Long", true);
    // Not looping, and stopped below. A stopped short clip keeps its samples, as the test above
    // shows, so it is LowMemory that has to release them.
    AudioSource* blip = NewSource("sounds/Short");
    for (AudioSource* s : {music, blip}) {
        s->Play();
        WaitForDevice(*s->clip);
        ASSERT_NE(s->clip->deviceData, nullptr);
    }
    blip->Stop();
    engine->LowMemory();
    EXPECT_EQ(blip->clip->deviceData, nullptr) << "the idle clip's samples went";
    EXPECT_NE(music->clip->deviceData, nullptr) << "the playing loop keeps its own";
    EXPECT_TRUE(music->isPlaying());
    blip->Play();
    WaitForDevice(*blip->clip);
    EXPECT_NE(blip->clip->deviceData, nullptr) << "decoded again to play";
}

// Every sound the game ships renders cleanly: it starts and ends at silence (or, for loops,
// meets itself at the seam), stays within full scale and is not silent.
TEST(ShippedSounds, RenderWithoutClicks) {
    std::filesystem::path root = TWANG_SOURCE_ASSETS;
    Resources::SetRoot(root);
    int count = 0;
    for (auto& entry : std::filesystem::directory_iterator(root / "sounds")) {
        // Recipes are what is checked here; recorded sounds in the same folder are passed over.
        if (entry.path().extension() != ".json") continue;
        std::string name = "sounds/" + entry.path().stem().string();
        SCOPED_TRACE(name);
        std::string error;
        auto clip = AudioClip::Load(name, error);
        ASSERT_TRUE(clip) << error;
        const auto& pcm = clip->Samples();
        // The length worked out from the recipe has to match what the render delivers, because
        // playback time relies on it before anything is rendered.
        ASSERT_EQ(static_cast<int64_t>(pcm.size()), clip->samples);
        float peak = 0;
        for (float s : pcm) {
            // Checked before the maximum is taken: std::max(peak, NaN) returns peak, so a NaN
            // sample would go unseen in the peak.
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.05f) << "audible";
        Json recipe = Json::parse(std::ifstream(entry.path()), nullptr, false);
        bool loop = recipe.value("loop", false);
        if (loop) {
            // In a loop the last sample is followed directly by the first, and a large step
            // between them would be heard as a click. Neighbouring samples differ a little anyway,
            // hence the margin.
            EXPECT_LT(std::fabs(pcm.back() - pcm.front()), 0.1f) << "the loop seam";
        } else {
            // A one-shot comes out of silence and returns to it, so a jump at either end would
            // click. The end is held to a tighter limit than the start.
            EXPECT_LT(std::fabs(pcm.front()), 0.02f);
            EXPECT_LT(std::fabs(pcm.back()), 1e-3f);
        }
        ++count;
    }
    // With no recipes found the loop body would never run and the test would pass without checking
    // anything.
    EXPECT_GT(count, 0);
}

}  // namespace
