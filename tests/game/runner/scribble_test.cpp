// A puzzle must be looked at: for every kind of mini-game that can be lost, a blind scribble (the
// finger sweeping the knife along every row of the screen and then down every column, never
// looking at the puzzle) loses at least one of its templates, while the level bot, which looks,
// wins every one of them. Each template is reached through the level select and played on the
// real scene with the real knife.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Autoplay.h"
#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "game/GameFixture.h"
#include "game/LevelSelect.h"
#include "game/cutting/CutRandom.h"

using namespace twang;

namespace {

struct KindCase {
    const char* kind;
    std::vector<std::string> templates;  // every template of the kind
    std::string scribbleLoses;           // the one that a player who does not look loses
};

class Scribble : public game_test::GameTest, public ::testing::WithParamInterface<KindCase> {
protected:
    // Boots on a fresh store and brings `level` into play; the bot stays for the play.
    void Reach(const std::string& level) {
        engine.reset();
        for (const auto& f : std::filesystem::directory_iterator(data.path())) std::filesystem::remove_all(f.path());
        Start();
        SeedRandom(1);
        bot = std::make_unique<LevelBot>(*engine);
        ASSERT_TRUE(game_test::ReachThroughLevelSelect(*engine, *bot, level));
        if (View().State() == "Menu") {
            ASSERT_TRUE(bot->PressUntil("Canvas/MainMenuScreen/Start", [&] { return View().State() == "Game"; }))
                << bot->deadEnd();
        }
    }
    void Finger(eng::PointerEvent::Kind k, eng::Vec2 p) {
        eng::Input::Push({k, p});
        engine->Frame();
    }
    // The finger goes from `a` to `b` in steps of 24 pixels a frame; false once the level is over.
    bool Sweep(eng::Vec2 a, eng::Vec2 b) {
        eng::Vec2 d = b - a;
        int steps = std::max(1, static_cast<int>(std::max(std::abs(d.x), std::abs(d.y)) / 24.0f));
        for (int i = 1; i <= steps; ++i) {
            if (View().LevelOver()) return false;
            Finger(eng::PointerEvent::Kind::Move, a + d * (static_cast<float>(i) / static_cast<float>(steps)));
        }
        return !View().LevelOver();
    }
    // Rows across the whole screen, top to bottom, then columns, left to right; the knife follows
    // the finger's moves, so the strokes take it over every part of its reach. A player who does
    // not look scribbles again while the level goes on, three times at most. "won", "lost" or
    // "not over".
    std::string PlayScribble() {
        float w = static_cast<float>(eng::Screen::width), h = static_cast<float>(eng::Screen::height);
        for (int round = 0; round < 3 && !View().LevelOver(); ++round) {
            eng::Vec2 at{w / 2, h / 2};
            Finger(eng::PointerEvent::Kind::Down, at);
            bool going = Sweep(at, {0, 0});
            at = {0, 0};
            for (float y = 0; going && y <= h; y += h / 16) {
                eng::Vec2 to{at.x > 0 ? 0.0f : w, y};
                going = Sweep(at, {at.x, y}) && Sweep({at.x, y}, to);
                at = to;
            }
            for (float x = 0; going && x <= w; x += w / 9) {
                eng::Vec2 to{x, at.y > 0 ? 0.0f : h};
                going = Sweep(at, {x, at.y}) && Sweep({x, at.y}, to);
                at = to;
            }
            Finger(eng::PointerEvent::Kind::Up, at);
            RunUntil([&] { return View().LevelOver(); }, 90 * 10);
        }
        return !View().LevelOver() ? "not over" : View().LevelWon() ? "won" : "lost";
    }
    std::unique_ptr<LevelBot> bot;
};

}  // namespace

TEST_P(Scribble, ABlindScribbleLosesOneTemplateAndTheBotWinsThemAll) {
    const KindCase& c = GetParam();
    ASSERT_GE(c.templates.size(), 3u) << "three templates of every kind that can be lost";
    for (const std::string& level : c.templates) {
        SCOPED_TRACE(level);
        Reach(level);
        std::string scribbled = PlayScribble();
        if (level == c.scribbleLoses)
            EXPECT_EQ(scribbled, "lost") << "a scribble that does not look at " << level << " must lose it";
        else
            std::printf("scribble: %-22s %s\n", level.c_str(), scribbled.c_str());
        Reach(level);
        AutoplayResult r;
        ASSERT_TRUE(bot->PlayCurrentLevel(r)) << r.result << " " << bot->deadEnd();
        EXPECT_EQ(r.result, "won") << "the bot looks, and wins " << level;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Scribble,
    ::testing::Values(
        KindCase{"Math", {"MiniGames/Math1", "MiniGames/Math2", "MiniGames/Math3"}, "MiniGames/Math3"},
        KindCase{"Tetris", {"MiniGames/Tetris1", "MiniGames/Tetris2", "MiniGames/Tetris3"}, "MiniGames/Tetris3"},
        KindCase{"TicTacToe",
                 {"MiniGames/TicTacToe1", "MiniGames/TicTacToe2", "MiniGames/TicTacToe3"},
                 "MiniGames/TicTacToe3"},
        KindCase{"Lights", {"MiniGames/Lights1", "MiniGames/Lights2", "MiniGames/Lights3"}, "MiniGames/Lights3"},
        KindCase{"FindObject",
                 {"MiniGames/FindObject1", "MiniGames/FindObject2", "MiniGames/FindObject3"},
                 "MiniGames/FindObject3"},
        KindCase{
            "Bomb", {"MiniGames/Bomb1", "MiniGames/Bomb2", "MiniGames/Bomb3", "MiniGames/Bomb4"}, "MiniGames/Bomb2"},
        KindCase{"Align", {"MiniGames/Align1", "MiniGames/Align2", "MiniGames/Align3"}, "MiniGames/Align3"},
        KindCase{"JigSaw", {"MiniGames/JigSaw1", "MiniGames/JigSaw2", "MiniGames/JigSaw3"}, "MiniGames/JigSaw3"},
        KindCase{"CutTheRope",
                 {"MiniGames/CutTheRope1", "MiniGames/CutTheRope2", "MiniGames/CutTheRope3"},
                 "MiniGames/CutTheRope3"},
        KindCase{"PullPin", {"MiniGames/PullPin1", "MiniGames/PullPin2", "MiniGames/PullPin3"}, "MiniGames/PullPin3"},
        KindCase{"Shooting",
                 {"Mystery/Shooting1", "Mystery/Shooting2", "Mystery/Shooting3", "Mystery/Shooting4"},
                 "Mystery/Shooting4"}),
    [](const auto& i) { return std::string(i.param.kind); });
