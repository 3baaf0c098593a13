// The command line: what it takes, what it refuses and how the program ends. The option table is
// parsed in the test; the program itself is started for what only a process shows (the exit code,
// the usage line, a signal).
#include "app/Options.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stb_image.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/Replay.h"
#include "app/Runner.h"
#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/text/Localization.h"
#include "engine/ui/Font.h"
#include "game/GameFixture.h"
#include "game/shared/Widgets.h"
#include "game/ui/UIController.h"
#include "support/Mounts.h"
#include "support/RequireGl.h"
#include "support/TempDir.h"

using namespace twang;

namespace {

// One row of the command-line table. `name` turns into the last part of the test's name through
// the lambda at the end of the instantiation, so it has to be unique in the table and made of
// letters, digits and underscores, or GoogleTest rejects it.
struct OptionCase {
    const char* name;
    // The words after the program's name; the test puts "twang" in front of them itself.
    std::vector<const char*> args;
    const char* error;  // part of the message; null when the line is taken
};

class OptionTable : public ::testing::TestWithParam<OptionCase> {};

// Parses one row into a fresh Options, so no row sees values left by another. Only the verdict and
// the message are checked here; the parsed values are checked in the OptionValues tests below.
TEST_P(OptionTable, TakesOrRefusesTheLine) {
    const OptionCase& c = GetParam();
    // Laid out as main would get it: word 0 is the program's name and the count includes it, so
    // {"--frames", "5"} is passed with a count of 3. The casts only fit the char** parameter; the
    // words are string literals, which must not be written to.
    std::vector<char*> argv{const_cast<char*>("twang")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    Options o;
    std::string error;
    bool ok = ParseOptions(static_cast<int>(argv.size()), argv.data(), o, error);
    if (!c.error) {
        EXPECT_TRUE(ok) << error;
    } else {
        EXPECT_FALSE(ok);
        // A substring match, so a row may quote just the telling part of a message, such as
        // "--frames takes", and leave out the limits.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}

// Most refusals at a limit sit one step outside it: 63 and 8193 against 64 to 8192 for a window
// side, -1 against 0 for frames. The frame count of twenty nines is different: it is too large
// even for a 64-bit integer, so it shows that overflow during the conversion is refused too, not
// wrapped or cut to fit.
INSTANTIATE_TEST_SUITE_P(
    Lines, OptionTable,
    ::testing::Values(
        OptionCase{"TheCommand", {"check-content"}, nullptr},
        OptionCase{"AMisspeltCommand", {"check-contents"}, "unknown command \"check-contents\""},
        OptionCase{"AStrayWord", {"--headless", "play"}, "unknown command \"play\""},
        OptionCase{"AWordAfterTheCommand", {"check-content", "Level3"}, "unexpected \"Level3\" after check-content"},
        OptionCase{"AnUnknownOption", {"--frame", "5"}, "unknown option --frame"},
        OptionCase{"AnOptionTwice", {"--frames", "1", "--frames", "2"}, "--frames is given twice"},
        OptionCase{"SetIsRepeatable", {"--set", "A=1", "--set", "B=x"}, nullptr},
        OptionCase{"SetIsCheckedBeforeTheStoreOpens", {"--set", "Coins=abc"}, "Coins holds a whole number"},
        OptionCase{"LogLevelInAnyCase", {"--log", "WARN"}, nullptr},
        OptionCase{"LogLevelUnknown", {"--log", "verbose"}, "--log takes debug, info, warn, error or off"},
        OptionCase{"LogDoesNotEatTheNextOption", {"--log", "--headless"}, "--log needs a value"},
        OptionCase{"AValueMissingAtTheEnd", {"--replay"}, "--replay needs a value"},
        OptionCase{"AnEmptyValue", {"--data-dir", ""}, "--data-dir needs a value"},
        OptionCase{"DumpToStandardOutput", {"--headless", "--dump-state", "-"}, nullptr},
        OptionCase{"FramesZero", {"--frames", "0"}, nullptr},
        OptionCase{"FramesNegative", {"--frames", "-1"}, "--frames takes a whole number from 0 to"},
        OptionCase{"FramesPastTheRange", {"--frames", "99999999999999999999"}, "--frames takes"},
        OptionCase{"FramesWithAPlus", {"--frames", "+5"}, "--frames takes"},
        OptionCase{"FramesWithATail", {"--frames", "5s"}, "--frames takes"},
        OptionCase{"AutoplayZero", {"--autoplay", "0"}, "--autoplay takes a number of levels from 1 to"},
        OptionCase{"AutoplayTooMany", {"--autoplay", "100001"}, "--autoplay takes"},
        OptionCase{"WindowTooSmall", {"--window", "63x960"}, "--window takes WIDTHxHEIGHT, each from 64 to 8192"},
        OptionCase{"WindowTooLarge", {"--window", "540x8193"}, "--window takes"},
        OptionCase{"WindowWithAThirdSide", {"--window", "540x960x2"}, "--window takes"},
        OptionCase{"ReplayAndAutoplay",
                   {"--replay", "r.json", "--autoplay", "2"},
                   "--replay and --autoplay do not go together"},
        OptionCase{
            "FramesWithAReplay", {"--replay", "r.json", "--frames", "10"}, "--frames does nothing with --replay"},
        OptionCase{"FramesWithTheBot", {"--autoplay", "2", "--frames", "10"}, "--frames does nothing with --autoplay"},
        OptionCase{"OfflineNetworkAlone", {"--offline-network"}, "--offline-network does nothing without --ads test"},
        OptionCase{"OfflineNetworkWithoutAds", {"--ads", "offline", "--offline-network"}, "without --ads test"},
        OptionCase{"OfflineNetworkWithTestAds", {"--ads", "test", "--offline-network"}, nullptr},
        OptionCase{"OffersWithoutTheBot", {"--offers", "accept"}, "--offers does nothing without --autoplay"},
        OptionCase{"OffersWithTheContentCheck", {"check-content", "--offers", "accept"}, nullptr},
        OptionCase{"KnivesWithoutTheContentCheck", {"--knives", "Gun"}, "--knives does nothing without check-content"},
        OptionCase{"KnivesOfAKindTheGameHasNot", {"check-content", "--knives", "Light,Sword"}, "found \"Sword\""},
        OptionCase{"KnivesWithTheContentCheck", {"check-content", "--knives", "Heavy,Gun"}, nullptr},
        OptionCase{
            "ContentCheckOnAFolder", {"check-content", "--data-dir", "d"}, "check-content does not take --data-dir"},
        OptionCase{
            "ContentCheckWithAReplay", {"check-content", "--replay", "r.json"}, "check-content does not take --replay"},
        OptionCase{"HelpAnswersWhateverElse", {"--help", "--replay", "r.json", "--autoplay", "1"}, nullptr},
        OptionCase{"AValueAfterAnEqualsSign", {"--frames=3", "--set=Coins=5", "--log=warn"}, nullptr},
        OptionCase{"AnEmptyValueAfterAnEqualsSign", {"--data-dir="}, "--data-dir needs a value"},
        OptionCase{"AnEqualsSignOnASwitch", {"--headless=yes"}, "--headless takes no value"},
        OptionCase{"AnUnknownOptionWithAValue", {"--frame=5"}, "unknown option --frame"},
        OptionCase{"AnOptionTwiceInEitherForm", {"--frames", "1", "--frames=2"}, "--frames is given twice"},
        OptionCase{"TheReplayFromStandardInput", {"--headless", "--replay", "-"}, nullptr},
        OptionCase{"TheShortVersion", {"-V"}, nullptr}),
    [](const auto& i) { return std::string(i.param.name); });

// Accepting "WARN" in the table above does not show what is stored. Here the value has to come out
// in lower case, "INFO" as "info", whichever case was typed.
TEST(OptionValues, TheLogLevelIsKeptInTheCaseTheLoggerReads) {
    const char* argv[] = {"twang", "--log", "INFO"};
    Options o;
    std::string error;
    ASSERT_TRUE(ParseOptions(3, const_cast<char**>(argv), o, error)) << error;
    EXPECT_EQ(o.logLevel, "info");
}

// Mixes both ways of giving a value on one line. Only the first equals sign after an option's name
// separates the two: "--set=Coins=5" gives --set the value "Coins=5", and "Note=a=b", given as the
// next word, keeps both of its signs. The entries of --set stay in the order of the line.
TEST(OptionValues, AnEqualsSignGivesTheSameValuesAsTheNextWord) {
    const char* argv[] = {"twang", "--frames=300", "--set=Coins=5", "--set", "Note=a=b", "--dump-state=-", "-V"};
    Options o;
    std::string error;
    // The count covers the program's name and the six words after it; it has to be changed
    // together with the array.
    ASSERT_TRUE(ParseOptions(7, const_cast<char**>(argv), o, error)) << error;
    EXPECT_EQ(o.frames, 300);
    EXPECT_EQ(o.sets, (std::vector<std::string>{"Coins=5", "Note=a=b"}));
    EXPECT_EQ(o.dumpState, "-");
    EXPECT_TRUE(o.version);
}

// ---- --set ---------------------------------------------------------------------------------------

struct SetCase {
    const char* name;
    // KEY=VALUE as it would follow --set on the command line.
    const char* entry;
    const char* error;  // part of the message; null when stored
};

// Runs ApplySet directly on an engine, without ParseOptions, so each row shows what the store
// accepts for that key.
class SetTable : public ::testing::TestWithParam<SetCase> {};

// Checks the message and also the effect: an accepted entry leaves its key in the preferences, a
// refused one must not. The second half relies on the key being absent before the call, which is
// why each row builds its own engine.
TEST_P(SetTable, StoresOnlyWhatTheKeyHolds) {
    eng::Engine e(eng::EngineConfig{});
    std::string error;
    const SetCase& c = GetParam();
    bool ok = ApplySet(e, c.entry, error);
    // Everything before the first equals sign, so "levelOrder=" gives "levelOrder" and the lookup
    // below uses the bare key.
    std::string key = std::string(c.entry).substr(0, std::string(c.entry).find('='));
    if (!c.error) {
        EXPECT_TRUE(ok) << error;
        EXPECT_TRUE(e.prefs().HasKey(key));
    } else {
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_FALSE(e.prefs().HasKey(key)) << "nothing stored";
    }
}

// The accepted and refused numbers lie on both sides of the 32-bit limits: 2147483647 is stored,
// 2147483648 and -2147483649 are not. What is refused depends on the key: "abc" fails for Coins,
// while Note takes "12a". Knife9 shows that a value made of digits alone is still held to the
// range under a key that gets the other message.
INSTANTIATE_TEST_SUITE_P(
    Values, SetTable,
    ::testing::Values(SetCase{"NumberKeyTakesANumber", "Coins=500", nullptr},
                      SetCase{"NumberKeyAtTheTopOfItsRange", "Coins=2147483647", nullptr},
                      SetCase{"NumberKeyRefusesText", "Coins=abc", "Coins holds a whole number"},
                      SetCase{"NumberKeyRefusesTooLarge", "Coins=2147483648",
                              "Coins holds a whole number from -2147483648 to 2147483647"},
                      SetCase{"NumberKeyRefusesTooSmall", "Coins=-2147483649", "Coins holds a whole number"},
                      SetCase{"NumberKeyRefusesNothing", "levelOrder=", "levelOrder holds a whole number"},
                      SetCase{"TextKeyTakesDigits", "StartTime=5", nullptr},
                      SetCase{"OtherKeyTakesText", "Note=12a", nullptr},
                      SetCase{"OtherKeyRefusesATooLargeNumber", "Knife9=99999999999", "99999999999 is out of range"}),
    [](const auto& i) { return std::string(i.param.name); });

// Reads the values back with the getter of each kind, which the table's HasKey check cannot show:
// StartTime has to come back as the string "5", and Coins as the integer -20, sign included.
TEST(SetValues, ATextKeyKeepsDigitsAsText) {
    eng::Engine e(eng::EngineConfig{});
    std::string error;
    ASSERT_TRUE(ApplySet(e, "StartTime=5", error)) << error;
    EXPECT_EQ(e.prefs().GetString("StartTime"), "5");
    ASSERT_TRUE(ApplySet(e, "Coins=-20", error)) << error;
    EXPECT_EQ(e.prefs().GetInt("Coins"), -20);
}

// ---- Replay files --------------------------------------------------------------------------------

TEST(ReplayFiles, EveryFileErrorIsOneLineNamingTheFile) {
    testing_support::TempDir dir;
    struct Case {
        std::filesystem::path file;
        const char* message;
    };
    // Cut off after a key, so the file opens and reads well and fails only in the JSON parser.
    dir.Write("broken.json", "[{\"frames\": ");
    // Three different stages of loading fail here: the path is a folder, the file does not exist,
    // and the text does not parse.
    for (const Case& c : {Case{dir.path(), "is a folder"}, Case{dir.path() / "missing.json", "no such file"},
                          Case{dir.path() / "broken.json", "not valid JSON"}}) {
        SCOPED_TRACE(c.file.string());
        Replay r;
        std::string error;
        EXPECT_FALSE(LoadReplay(c.file, r, error));
        // rfind with position 0 can match only at the very start, so this demands that the message
        // begins with the path and a colon, not merely that it mentions the path somewhere.
        EXPECT_EQ(error.rfind(c.file.string() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// A named pipe has no size to ask for and cannot be rewound, so this passes only if the loader
// reads on until the end of the stream.
TEST(ReplayFiles, APipeIsReadAsItComes) {
    testing_support::TempDir dir;
    std::filesystem::path fifo = dir.path() / "replay.pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for writing blocks until a reader opens the other end, so the writer needs
    // its own thread; on the test's thread it would wait for a LoadReplay that had not been called
    // yet. The temporary stream is destroyed at the end of the statement, which closes the pipe
    // and gives the reader its end of file.
    std::thread writer([&] { std::ofstream(fifo) << R"([{"frames": 2}, {"back": true}])"; });
    Replay r;
    std::string error;
    bool ok = LoadReplay(fifo, r, error);
    // Joined before the assertion: a failing ASSERT returns from the test, and destroying a thread
    // that is still joinable ends the whole test program.
    writer.join();
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(r.steps.size(), 2u);
}

// ---- Through the runner --------------------------------------------------------------------------

class RunnerLine : public game_test::GameTest {
protected:
    void SetUp() override { UseTestLevels(); }
    // The screen size is static and outlives the test's engine. Without this, the 540 x 960 set by
    // the window test would carry over into whichever test runs next in the process.
    void TearDown() override {
        eng::Screen::width = 1080;
        eng::Screen::height = 1920;
        GameTest::TearDown();
    }
    // Builds the engine, applies the options and loads the Boot scene, in that order; PrepareRun
    // needs the engine MakeEngine has made, and a refusal there skips the scene. LoadScene is not
    // given `error`, so a failure in it returns false without adding a message. The language is
    // fixed because the level label is compared with English text.
    bool Launch(const Options& o, std::string& error) {
        eng::EngineConfig cfg;
        cfg.systemLanguage = "English";
        MakeEngine(cfg);
        return PrepareRun(*engine, o, error) && engine->scenes().LoadScene("Boot");
    }
    // Parses the steps and runs them on the engine Launch has made; "r.json" stands in as the
    // file's name for messages. The engine is kept between calls, so a second Play goes on from
    // where the first one stopped.
    bool Play(const char* json, std::string& error) {
        Replay r;
        return ParseReplay(eng::Json::parse(json), "r.json", r, error) && RunReplay(*engine, r, error);
    }
};

TEST_F(RunnerLine, ReplayPositionsArePointsOfThePortraitLayoutInAWindowToo) {
    std::string error;
    ASSERT_TRUE(Launch({}, error)) << error;
    // A 540 x 960 window: the layout at half size.
    eng::Screen::width = 540;
    eng::Screen::height = 960;
    ASSERT_TRUE(Play(R"([{"down": [540, 960]}, {"move": [1080, 1920]}])", error)) << error;
    // The last position wins: "down" lands on (270, 480), then "move" to the far corner (1080,
    // 1920) of the layout is halved to (540, 960), the far corner of the window.
    EXPECT_EQ(eng::Input::mousePosition(), (eng::Vec2{540, 960}));
    ASSERT_TRUE(Play(R"([{"up": [216, 384]}])", error)) << error;
    // Half of (216, 384). The scale is the same on both axes because the window keeps the layout's
    // proportions.
    EXPECT_EQ(eng::Input::mousePosition(), (eng::Vec2{108, 192}));
}

// The stored levelOrder is the largest 32-bit integer and the label shows one more than it, so the
// sum has to be made in a wider type; in 32 bits it would overflow.
TEST_F(RunnerLine, TheLevelLabelCountsPastTheTopOfTheStoredRange) {
    Options o;
    o.sets = {"levelOrder=2147483647"};
    std::string error;
    ASSERT_TRUE(Launch(o, error)) << error;
    // Waits for the Gameplay scene before UIController::instance is read below, since the label
    // belongs to the interface shown there.
    ASSERT_TRUE(Play(R"([{"until": "scene:Gameplay"}])", error)) << error;
    UIController* ui = UIController::instance;
    // Either the list of labels or the single label will do, but one has to exist, because the
    // next lines dereference what they pick.
    ASSERT_TRUE(ui && (ui->hud.level || !ui->hud.levels.empty()));
    eng::Text* label = ui->hud.levels.empty() ? ui->hud.level : ui->hud.levels.front();
    EXPECT_EQ(twang::TextOf(label), "Level 2147483648");
}

// ---- The program ---------------------------------------------------------------------------------

struct Ended {
    int code = -1;  // the exit code; -1 when it did not end by itself
    // The whole text of the two streams, read back from files after the program has ended.
    std::string out, err;
};

// Starts twang with `args` in `home` (its HOME and XDG_DATA_HOME), lets `meanwhile` act on the
// running process, and waits for it to end (killing it after 60 s). `input`, when given, is what
// the program reads from its standard input, through a pipe.
Ended RunProgram(const std::vector<std::string>& args, const std::filesystem::path& home,
                 const std::function<void(pid_t)>& meanwhile = {}, const std::string* input = nullptr) {
    // Both streams go to files, not pipes, so the program cannot block on a full pipe while nobody
    // reads it. A second run in the same home truncates them, so each result holds its own run's
    // output only.
    std::filesystem::path out = home / "stdout.txt", err = home / "stderr.txt";
    int feed[2] = {-1, -1};
    if (input && pipe(feed) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        // The child's copies of both ends are closed once standard input is in place. If it kept
        // the writing end open, its own read would wait for an end of input that could not come.
        if (input) {
            dup2(feed[0], 0);
            close(feed[0]);
            close(feed[1]);
        }
        // Set after the fork, so the new home applies to the child alone and the test process
        // keeps its own environment.
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(o, 1);
        dup2(e, 2);
        std::vector<char*> argv{const_cast<char*>(TWANG_PROGRAM)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        execv(TWANG_PROGRAM, argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output copied
        // from the test process, which exit would run and flush a second time; 127 then reaches
        // the caller as the exit code.
        _exit(127);
    }
    Ended r;
    if (input) {
        close(feed[0]);
        // Small enough for the pipe's buffer: written whole, then closed so the reader sees its end.
        if (pid > 0 && write(feed[1], input->data(), input->size()) != static_cast<ssize_t>(input->size()))
            kill(pid, SIGKILL);
        // Closed even when the fork failed, which is why the check of `pid` comes after this
        // block.
        close(feed[1]);
    }
    if (pid < 0) return r;
    // Runs before the first waitpid. Until the child has been waited for, its process id cannot be
    // given to another process, so a signal sent from here cannot hit a stranger. The 60 seconds
    // start once this returns.
    if (meanwhile) meanwhile(pid);
    int status = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // WNOHANG makes waitpid return 0 while the child is still running, so the loop can watch the
    // clock between its 10 ms naps.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            // Collects the killed child. Its status then says "ended by a signal", so `code` stays
            // -1 and a run that hung cannot pass for one that exited.
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
    // A file that cannot be opened reads as an empty string, so a failed run still returns a
    // result to compare.
    auto slurp = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

TEST(Program, AMisspeltCommandIsRefusedWithTheUsageAndTouchesNoProgress) {
    testing_support::TempDir home;
    Ended r = RunProgram({"check-contents"}, home.path());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("twang: unknown command \"check-contents\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Usage: twang [options]"), std::string::npos) << r.err;
    // RunProgram points XDG_DATA_HOME at home/data. No --data-dir is given here, so the default
    // folder would be made under that path if the program got as far as opening its store.
    EXPECT_FALSE(std::filesystem::exists(home.path() / "data" / "twang")) << "the player's data folder";
}

TEST(Program, AReplayThatIsAFolderIsOneLineAndExitCodeTwo) {
    testing_support::TempDir home;
    Ended r = RunProgram({"--headless", "--data-dir", (home.path() / "d").string(), "--replay", home.path().string()},
                         home.path());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("twang: " + home.path().string() + ": is a folder"), std::string::npos) << r.err;
    // An uncaught exception would make the C++ runtime print "terminate called"; the error has to
    // be reported by the program itself.
    EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
}

TEST(Program, AReplayFromStandardInputIsCheckedAndPlayed) {
    testing_support::TempDir home;
    std::filesystem::path dump = home.path() / "state.json";
    // `limit` keeps the wait from going on for good if the scene does not come up.
    std::string replay = R"([{"until": "scene:Gameplay", "limit": 2000}, {"frames": 3}])";
    Ended r = RunProgram(
        {"--headless", "--data-dir=" + (home.path() / "d").string(), "--replay", "-", "--dump-state=" + dump.string()},
        home.path(), {}, &replay);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(game_test::ReadJson(dump)["scene"], "Gameplay");
    // A mistake is named as standard input's, before the game starts.
    std::string bad = R"([{"tap": [1, 2]}])";
    r = RunProgram({"--headless", "--data-dir", (home.path() / "d").string(), "--replay", "-"}, home.path(), {}, &bad);
    EXPECT_EQ(r.code, 2);
    // Steps are counted from 1 in the message, so the first and only step is "step 1".
    EXPECT_NE(r.err.find("twang: standard input: step 1: unknown step \"tap\""), std::string::npos) << r.err;
}

TEST(Program, QuittingFromTheQuitScreenEndsTheRunCleanlyAndKeepsTheProgress) {
    testing_support::TempDir home;
    std::filesystem::path data = home.path() / "d", dump = home.path() / "state.json";
    // Found relative to the source assets, so the replay kept with the docs is itself tested: its
    // step 5 has to stay the click on Yes for the message below to match.
    std::string replay = (std::filesystem::path(TWANG_SOURCE_ASSETS) / "../docs/replays/quit-game.json").string();
    Ended r = RunProgram({"--headless", "--data-dir", data.string(), "--set", "Coins=70", "--replay", replay,
                          "--dump-state", dump.string()},
                         home.path());
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("the game quit during step 5 (click Canvas/quitScreen/Card/Yes)"), std::string::npos) << r.err;
    eng::Json d = game_test::ReadJson(dump);
    EXPECT_LT(d["frame"].get<int>(), 900) << "the run ended at the press, not after the replay's last step";
    // The process ends without taking the game down piece by piece, but the store is closed.
    EXPECT_FALSE(std::filesystem::exists(data / "prefs.sqlite3-wal"));
    // The next start finds the folder free and the progress whole.
    std::filesystem::path again = home.path() / "again.json";
    // No --set this time: the 70 coins in the second dump can only come from the store the first
    // run left behind.
    r = RunProgram({"--headless", "--data-dir", data.string(), "--frames", "1", "--dump-state", again.string()},
                   home.path());
    EXPECT_EQ(r.code, 0) << r.err;
    eng::Json next = game_test::ReadJson(again);
    EXPECT_EQ(next["prefs"]["Coins"], 70);
    EXPECT_EQ(next["prefs"]["levelStartType"], "new") << "what the first run stored is there";
}

TEST(Program, AReadOnlyDataFolderPlaysTheStoredProgressSaysSoOnceAndExitsWithOne) {
    testing_support::TempDir home;
    std::filesystem::path data = home.path() / "d", dump = home.path() / "state.json";
    // A first, writable run puts 817 coins in the store. The number has to differ from what a
    // fresh game holds, or the later check could not tell the two apart.
    Ended r =
        RunProgram({"--headless", "--data-dir", data.string(), "--set", "Coins=817", "--frames", "1"}, home.path());
    ASSERT_EQ(r.code, 0) << r.err;
    // Taken before the folder is locked, to be compared byte for byte at the end.
    std::string before = game_test::Slurp(data / "prefs.sqlite3");
    // Locks only the data folder; the program's output files and the dump go to `home`, which has
    // to stay writable. Declared after `home`, this object is destroyed before it.
    testing_support::ReadOnlyFolder readOnly(data);
    // Where the folder cannot be made read-only, the run would prove nothing, so the test is
    // skipped with the reason given.
    if (!readOnly.ok()) GTEST_SKIP() << readOnly.why;
    std::string replay = R"([{"until": "scene:Gameplay", "limit": 2000}, {"frames": 30}])";
    r = RunProgram({"--headless", "--data-dir", data.string(), "--replay", "-", "--dump-state", dump.string()},
                   home.path(), {}, &replay);
    EXPECT_EQ(r.code, 1) << "as for any write that failed: " << r.err;
    eng::Json d = game_test::ReadJson(dump);
    EXPECT_EQ(d["prefs"]["Coins"], 817) << "the stored progress, not a fresh game's";
    // The dump holds the coins twice: as a number among the preferences and as text in this field,
    // so both the store and this second value are checked.
    EXPECT_EQ(d["coins"], "817");
    EXPECT_EQ(d["message"], "PROGRESS CANNOT BE SAVED");
    // Once when the store opens; the last line at exit says it again, as for a failed write.
    const std::string warning = "preference store: progress cannot be stored";
    size_t warned = 0;
    // Steps past each hit by one character and searches again, until find returns npos.
    for (size_t at = r.err.find(warning); at != std::string::npos; at = r.err.find(warning, at + 1)) ++warned;
    EXPECT_EQ(warned, 1u) << r.err;
    EXPECT_NE(r.err.find("progress was not saved"), std::string::npos) << r.err;
    EXPECT_EQ(game_test::Slurp(data / "prefs.sqlite3"), before);
}

TEST(Program, AWindowWithoutAnyFontIsAClearErrorAtStart) {
    testing_support::TempDir home;
    std::vector<std::filesystem::path> fonts = eng::FontLibrary::Get().SearchDirs();
    // The search list comes from the library inside the test process; the folder beside the
    // started program is added by hand because the test's executable may lie elsewhere. With it
    // the list cannot be empty, so front() below is valid.
    fonts.push_back(std::filesystem::path(TWANG_PROGRAM).parent_path() / "fonts");
    testing_support::HiddenFolders hidden(fonts);
    if (!hidden.ok()) GTEST_SKIP() << hidden.why;
    // The last argument 0 keeps a driver the environment already names. The started program
    // inherits the variable, and as --headless is not given, it opens a window.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Ended r = RunProgram({"--data-dir", (home.path() / "d").string(), "--frames", "30"}, home.path());
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("no font found in " + fonts.front().string()), std::string::npos) << r.err;
}

// The game's content, less one file.
std::filesystem::path AssetsWithout(const std::filesystem::path& home, const std::string& missing) {
    // Works on a copy, so the source assets stay whole. The copy fails if its files are already
    // there, so a home can take one call only. Removing a file that does not exist is no error: a
    // misspelt `missing` would leave the content complete and the test without its subject.
    std::filesystem::path assets = home / "assets";
    std::filesystem::copy(TWANG_SOURCE_ASSETS, assets, std::filesystem::copy_options::recursive);
    std::filesystem::remove(assets / missing);
    return assets;
}

TEST(Program, AMissingSoundPlaysOnSilently) {
    testing_support::TempDir home;
    std::filesystem::path dump = home.path() / "state.json";
    std::string replay = R"([{"until": "scene:Gameplay", "limit": 2000}, {"click": "Canvas/MainMenuScreen/Settings"}])";
    Ended r = RunProgram(
        {"--headless", "--data-dir", (home.path() / "d").string(), "--assets",
         AssetsWithout(home.path(), "sounds/Click.json").string(), "--replay", "-", "--dump-state", dump.string()},
        home.path(), {}, &replay);
    EXPECT_EQ(r.code, 0) << r.err;
    // The message gives the exact place in the scene's JSON, so moving the object, component or
    // audio entry in MainScene.json changes the indices expected here.
    EXPECT_NE(r.err.find("scenes/MainScene.json: $.objects[2].components[0].audioFiles[11].audioClip: sound "
                         "\"sounds/Click\" not found"),
              std::string::npos)
        << r.err;
    eng::Json screens = game_test::ReadJson(dump)["screens"];
    // An exit code of 0 alone would not show that the click was handled; the settings screen in
    // the dump does.
    EXPECT_NE(std::find(screens.begin(), screens.end(), "SettingsScreen"), screens.end())
        << screens.dump() << ": the click, with its sound missing, opened the settings";
}

TEST(Program, ASceneThatCannotLoadEndsAHeadlessRunWithOneNamingTheFile) {
    struct Case {
        const char* missing;
        // What the message has to contain: the picture is named without its extension, the scene
        // with it.
        const char* named;
    };
    for (const Case& c :
         {Case{"Icons/SwitchOn.png", "Icons/SwitchOn"}, Case{"scenes/Level.json", "scenes/Level.json"}}) {
        SCOPED_TRACE(c.missing);
        // A new folder for each case, since each makes its own copy of the assets.
        testing_support::TempDir home;
        Ended r = RunProgram({"--headless", "--data-dir", (home.path() / "d").string(), "--assets",
                              AssetsWithout(home.path(), c.missing).string(), "--frames", "3000"},
                             home.path());
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("the game cannot go on without that scene; the run ends"), std::string::npos) << r.err;
    }
}

TEST(Program, ASceneThatCannotLoadShowsThePlayerAMessage) {
    testing_support::TempDir home;
    std::filesystem::path shot = home.path() / "shot.png";
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Ended r = RunProgram(
        {"--data-dir", (home.path() / "d").string(), "--assets",
         AssetsWithout(home.path(), "Icons/SwitchOn.png").string(), "--frames", "120", "--screenshot", shot.string()},
        home.path());
    // Comes before the exit code is checked: without a window there is no picture to judge, and
    // the failure would say nothing about the message on the screen.
    TWANG_REQUIRE_GL_CONTEXT(r.err.find("no window could be opened") == std::string::npos);
    EXPECT_EQ(r.code, 1) << r.err;
    int w = 0, h = 0, n = 0;
    // The final 3 asks stb_image for three bytes per pixel whatever the file holds, which the
    // arithmetic below depends on; `n` gets the file's own channel count and is not used. The
    // deleter is the library's, as the pixels are its allocation.
    std::unique_ptr<stbi_uc, void (*)(void*)> image(stbi_load(shot.c_str(), &w, &h, &n, 3), stbi_image_free);
    ASSERT_TRUE(image) << r.err;
    // Rows follow each other without gaps, three bytes per pixel: in a picture 540 wide, at(5, 5)
    // is byte (5 * 540 + 5) * 3 = 8115.
    auto at = [&](int x, int y) { return image.get() + (static_cast<size_t>(y) * w + x) * 3; };
    // A dark screen, not the empty one of a scene that never came, with light letters across its
    // middle.
    EXPECT_LT(at(5, 5)[0] + at(5, 5)[1] + at(5, 5)[2], 3 * 80);
    // Counts pixels with all three channels above 200 in the middle fifth of the height.
    int light = 0;
    for (int y = h * 2 / 5; y < h * 3 / 5; ++y)
        for (int x = 0; x < w; ++x) light += at(x, y)[0] > 200 && at(x, y)[1] > 200 && at(x, y)[2] > 200;
    // One pixel in 200 of the whole picture: for 540 x 960 that is more than 2592 light pixels, or
    // 2.5 % of the band searched. A few stray bright pixels are not enough, while the thin strokes
    // of letters are.
    EXPECT_GT(light, w * h / 200) << "the message";
}

TEST(Program, TheDeviceIsWhatThePlatformSaysUnlessTheLineNamesOne) {
    testing_support::TempDir home;
    std::filesystem::path data = home.path() / "d";
    const std::string line = "DEBUG_LOG: Galaxy_s10e -> DeviceModel = ";
    Ended r = RunProgram({"--headless", "--data-dir", data.string(), "--frames", "300"}, home.path());
    ASSERT_EQ(r.code, 0) << r.err;
    size_t at = r.err.find(line);
    ASSERT_NE(at, std::string::npos) << r.err;
    // The model is followed by ", DeviceName = ", so a comma right after the prefix would mean an
    // empty model. The name itself depends on the machine and is not compared.
    EXPECT_NE(r.err.compare(at + line.size(), 1, ","), 0) << "the platform names some model";
    // Both values contain a space and still arrive as one word each, because execv passes the
    // arguments without a shell to split them.
    r = RunProgram({"--headless", "--data-dir", data.string(), "--frames", "300", "--device-model", "samsung SM-G970F",
                    "--device-name", "Galaxy S10e"},
                   home.path());
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find(line + "samsung SM-G970F, DeviceName = Galaxy S10e"), std::string::npos) << r.err;
}

TEST(Program, ASignalEndsAHeadlessRunWithTheDumpWrittenAndTheStoreClosed) {
    // Both signals have to end the run in the same orderly way; each gets its own folder, so the
    // second cannot find the first one's files.
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        testing_support::TempDir home;
        std::filesystem::path data = home.path() / "d", dump = home.path() / "state.json";
        // Neither --frames nor --replay is given, so the signal is what has to end this run.
        Ended r = RunProgram({"--headless", "--data-dir", data.string(), "--dump-state", dump.string()}, home.path(),
                             [&](pid_t pid) {
                                 // Until the first level has started (its report is on disk).
                                 for (int i = 0; i < 3000 && !std::filesystem::exists(data / "analytics.jsonl"); ++i)
                                     std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                 // Sent after at most 3000 naps of 10 ms, about 30 s, even if the
                                 // report has not appeared; the checks on the dump then decide.
                                 kill(pid, sig);
                             });
        // 143 for SIGTERM (15) and 130 for SIGINT (2). The program has to catch the signal and
        // exit with this code itself: if the signal killed it outright, RunProgram would give -1.
        EXPECT_EQ(r.code, 128 + sig) << r.err;
        eng::Json d = game_test::ReadJson(dump);
        // Stops here when the dump is no JSON object, before the fields are read from it.
        ASSERT_TRUE(d.is_object()) << "the dump";
        EXPECT_GT(d["frame"].get<int64_t>(), 0);
        EXPECT_EQ(d["scene"], "Gameplay");
        // The store's last connection closed: its write-ahead log was folded back and removed.
        EXPECT_TRUE(std::filesystem::exists(data / "prefs.sqlite3"));
        EXPECT_FALSE(std::filesystem::exists(data / "prefs.sqlite3-wal"));
    }
}

}  // namespace
