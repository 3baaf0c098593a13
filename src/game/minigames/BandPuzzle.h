#pragma once
// What the band puzzles share (numbers, blocks, tic-tac-toe, bomb wires, boxes, lights): their
// bands fall into groups, one the answer and one a trap, and every cut the band bookkeeper hands
// on is a recount that may decide the puzzle. Deciding writes the HUD (the prompt gives way to
// the solution line; a loss writes the failure line on the game-over screen), reports the result
// and sets the game-play state; the first decision is the only one, so a stroke that cuts the
// last band of both groups in one frame is judged by the band it cut first.
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/Sequence.h"
#include "game/minigames/MiniGame.h"
#include "game/shared/MissionType.h"

namespace eng {
class Describer;
class SceneObject;
}  // namespace eng

namespace twang {

class BandPuzzle : public MiniGame {
public:
    // Phrase keys: the prompt while the puzzle is open, the line shown on a win, the line on the
    // game-over screen after a loss.
    std::string miniGameText;
    std::string miniGameSolutionText;
    std::string miniGameWrongText;

    void CheckNumberBands() final;
    std::string Prompt() const override { return miniGameText; }
    bool decided() const { return decided_; }

    // Bands of a group still standing.
    static int CountActive(const std::vector<eng::SceneObject*>& bands);
    // Children of `group` from index `first` on; with `tags`, only those carrying one of them.
    static void Collect(eng::SceneObject* group, int first, std::vector<eng::SceneObject*>& out,
                        std::initializer_list<std::string_view> tags = {});

protected:
    enum class Verdict { Open, Lost, Won };

    void DescribeTexts(eng::Describer& d);
    // The recount after a cut: what the bands say now. Runs only while the puzzle is open.
    virtual Verdict Recount() = 0;
    // The rule every band puzzle judges by: a sprung trap loses before a freed answer wins.
    static Verdict Judge(bool trapSprung, int answerBandsLeft) {
        if (trapSprung) return Verdict::Lost;
        return answerBandsLeft <= 0 ? Verdict::Won : Verdict::Open;
    }
    virtual void OnLost() {}
    virtual void OnWon() {}
    // The failure line is written on a loss; a kind with its own failure picture says no.
    virtual bool WritesFailureLine() const { return true; }
    // Counted on a win; Rubberband means none.
    virtual bool WinMission(MissionType& mission) const {
        (void)mission;
        return false;
    }

    // The prompt, `delay` seconds from now: the level's label shows first.
    eng::Sequence InitAfter(float delay);
    virtual void Init();

    static void Hide(const std::vector<eng::SceneObject*>& bands);

private:
    bool decided_ = false;
};

// The load-time rules of the band groups, for the managers' Describe: a group named in the
// template must hold bands (children from `first` on, with one of `tags` when given).
std::string GroupRule(eng::SceneObject* group, int first, std::initializer_list<std::string_view> tags = {});
std::string AtLeastAsLong(size_t have, size_t need, const char* what);

}  // namespace twang
