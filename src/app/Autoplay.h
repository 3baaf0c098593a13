#pragma once
// The level bot: plays the game as a player does, and only through the screen. It reads where
// the bands are through the camera (WorldToScreenPoint) and drags the knife through the engine's
// input queue (touch-down, drag steps, touch-up) in a direction the cut rule says cuts; every
// other step is a finger press on a shown control (app/Press.h): start, next, retry, claim,
// collect, close, and accept or decline an offer as its options say. It never writes a stored
// value, calls a manager or switches a scene, so its wins are evidence that a player can win.
//
// When the game shows no way on for `deadEndSeconds` outside play, the bot stops and names the
// scene, the screens and the level (GameView::Where).
//
// `twang --headless --autoplay N` plays until N levels have ended; `twang check-content` reaches
// every level template through the level select and plays each.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameView.h"
#include "app/PuzzleEyes.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/shared/CutRotation.h"

namespace eng {
class Button;
class Engine;
class SceneObject;
}  // namespace eng

namespace twang {

struct Options;

struct AutoplayResult {
    int number = 0;     // 1, 2, ... in play order
    std::string level;  // template path, e.g. "Levels/Level1"
    std::string gameType;
    std::string result;  // "won", "lost", "not won in N s", or "dead end"
    int64_t frames = 0;  // from the level's start to its end
    int coinsAfter = 0;
    // The offers shown at the level's end and on the way to the next level (and in play), and
    // those whose video the bot watched, by the name their screen gives them.
    std::vector<std::string> offersSeen;
    std::vector<std::string> offersTaken;
    // The messages shown instead of a video ("NO INTERNET CONNECTION").
    std::vector<std::string> messages;
    bool won() const { return result == "won"; }
    std::string Line() const;
};

// What the bot answers when the game offers something for an advert or another level.
enum class OfferChoice { Decline, Accept };

class LevelBot {
public:
    // A level that is not won in this much game time is given up and reported as such.
    float levelTimeLimit = 150.0f;
    // Outside play, a game that shows no way on for this long is at a dead end. Counted on the
    // game's frame clock whatever the time scale: a paused game that never resumes is stuck too.
    float deadEndSeconds = 10.0f;
    OfferChoice offers = OfferChoice::Decline;
    // The end of a level plays out (the pay-out comes first) before the bot looks for a way on.
    double levelEndWatch = 2.2;
    // Win, or (check-content, on a kind that can be lost) lose on purpose.
    Aim aim = Aim::Win;
    // Finger speed in screen pixels per frame: travelling, and sweeping across a band.
    float travelStep = 30.0f;
    float sweepStep = 15.0f;

    explicit LevelBot(eng::Engine& engine) : engine_(engine), view_(engine) {}

    // Plays frames until `levels` levels have ended. Each ended level is printed to `report` as it
    // ends (none when null), and so is a dead end. False on a dead end, a level not won in time,
    // or when the game quit.
    bool Play(int levels, std::FILE* report = stdout);
    // Plays the level of the scene in play until it ends, pressing its start control first when
    // it waits in the menu; false when it did not end in time or at a dead end (the result says
    // which).
    bool PlayCurrentLevel(AutoplayResult& out);
    // Takes the ways on that the screens offer until a level of a new load of the play scene is
    // in play (its start control not pressed yet); false at a dead end.
    bool MoveOn();
    // Runs frames until `goal` holds, pressing the control at `control` (a scene path) whenever
    // it is shown on top; false at a dead end.
    bool PressUntil(std::string_view control, const std::function<bool()>& goal);
    // The scene paths of the controls shown on top on the screen `screen`, in layout order.
    std::vector<std::string> ControlsOn(std::string_view screen) const;

    // Where the game stopped offering a way on ("" while it has not).
    const std::string& deadEnd() const { return deadEnd_; }
    const std::vector<AutoplayResult>& results() const { return results_; }
    int64_t dragSteps() const { return drags_; }

    // Decides this frame's pointer event (at most one) and queues it; the caller runs the frame.
    void Drive();
    // Where the finger's events go instead of the engine's input queue: a real touch screen
    // (the browser test hands them to the browser as touches). Empty: the input queue.
    std::function<void(const eng::PointerEvent&)> fingerOut;
    // A level is in play and the knife and the camera are there.
    bool InPlay() const;
    // Lifts the finger when it is down (the event is queued; the caller runs the frame). A caller
    // that stops driving mid-stroke lifts it, as a person would, before another bot takes over.
    void LiftFinger();

private:
    struct Plan {
        eng::SceneObject* band = nullptr;
        eng::Vec3 point;  // where the sweep crosses the band
        eng::Vec3 dir;    // sweep direction (y/z plane)
        int leg = 0;      // 0: travel to the start, 1: sweep across
        int frames = 0;
        // A puzzle's travel to the start: not yet planned, along legs that each keep to one axis
        // (the finger lifted at each corner so each leg decides its own stroke), or, where no
        // such way is clear, in nudges too short for the knife to decide a stroke at all. A gun
        // fires whatever the stroke, so its legs may take a third one round what it must spare.
        enum class Route { Unplanned, Legs, Nudges } route = Route::Unplanned;
        eng::Vec3 corners[2];
        int cornerCount = 0;
        int cornersPassed = 0;
        bool nudged = false;  // this touch has moved: the next nudge starts a new one
    };

    // One frame outside play: presses `control` (or, when empty, a way on) if one is shown on
    // top and the finger has rested since the last press, else just runs the frame. False once
    // the game shows no way on for deadEndSeconds, or quit.
    bool OutOfPlayFrame(std::string_view control);
    void ResetStall();
    // The offers on screen now, and whether a video came of the last accept press.
    void NoteShownOffers();
    void NoteVideo();
    // In play, with offers accepted: one tap on the floating bonus knife of the level, once it
    // has settled. True when this frame went to it (waiting for it, or the tap).
    bool TapFloatingKnife(double levelStart);
    // Runs the frames in which the end of a level plays out; false when the game quit.
    bool WatchLevelEnd();
    // At a level's menu, when the mission button shows that a task waits: opens the missions,
    // claims what is reached, collects a gift that comes of it and closes them again.
    bool VisitMissions();
    eng::Button* WayOn() const;
    bool OnTop(const eng::Button& b) const;
    bool ChooseTarget();
    // With `spareOthers`, a point where a gun's sweep across the band meets no other one, if such
    // a point is in reach; else the one the knife reaches best.
    bool FrontPoint(eng::SceneObject* band, eng::Vec3& point, eng::Vec3& tangent, bool spareOthers);
    // A gun on a puzzle: its shots cut whatever they meet, so its sweeps must spare the rest.
    bool SparesOthersFromShots() const;
    eng::Vec3 RigWorld() const;
    void MoveRigToward(eng::Vec3 target, float maxStep);
    // On a puzzle, the way to the next band must not cut another: picks the route to `start`.
    void PlanRoute(eng::Vec3 start);
    // A drag from `from` to `to` on `stroke` cuts nothing but the planned band, by the knife's
    // own sweep and cut rule (a gun's: by where its shots land).
    bool ClearWay(eng::Vec3 from, eng::Vec3 to, CutRotation stroke);
    bool ShotsClear(eng::SceneObject* target, eng::Vec3 from, eng::Vec3 to);
    // A gun's way round: three legs through a lane its shots may cross, the shortest clear one.
    bool PlanGunDetour(eng::Vec3 rig, eng::Vec3 start);
    // One frame of a puzzle's travel to `start`; true once the knife is there.
    bool TravelTo(eng::Vec3 start);
    void Push(eng::PointerEvent::Kind kind, eng::Vec2 p);

    eng::Engine& engine_;
    GameView view_;
    std::vector<AutoplayResult> results_;
    Plan plan_;
    bool down_ = false;
    eng::Vec2 finger_;
    int64_t drags_ = 0;
    // Bands a sweep missed recently, with the frame from which they may be tried again.
    std::vector<std::pair<eng::SceneObject*, int64_t>> resting_;
    std::vector<eng::Vec3> samples_;
    std::vector<eng::SceneObject*> candidates_;
    std::vector<eng::RaycastHit> hits_;
    // The dead-end watch: the screens reached since a level last started or ended, and since when
    // none was new. Screens that only take turns (a menu opening and closing for ever) are no
    // way on: only a level ending or a screen not seen before is.
    std::vector<std::string> reached_;
    double seenSince_ = 0;
    double lastPress_ = -1e9;
    // The last claim of a task: its coin flies and a gift may follow, so the screen stays open
    // a moment before the bot closes it.
    double claimedAt_ = -1e9;
    // Where Play reports (levels, claims); null outside Play.
    std::FILE* report_ = nullptr;
    std::string deadEnd_;
    // The offers of the level under way; accept controls pressed (by object id: each scene's are
    // new objects), and the offer whose video is awaited.
    std::vector<std::string> offersSeen_;
    std::vector<std::string> offersTaken_;
    std::vector<std::string> messages_;
    std::set<uint64_t> tried_;
    std::string pendingOffer_;
    double pendingSince_ = 0;
};

// The --autoplay run: plays, prints a line per level, writes --dump-state when asked. Returns the
// process exit code (0 when every level played was won).
int RunAutoplay(eng::Engine& engine, const Options& options);
// `twang check-content`: every template of every kind, reached through the game's own controls
// and played by the bot. Returns the exit code.
int RunCheckContent(eng::Engine& engine, const Options& options);

}  // namespace twang
