/*
 * Runs the bomb-wire puzzle, in which solutionBands must all be cut and cutting any of wrongBands
 * loses. Start shows the colour hint on the HUD and prepares the same hint on the game-over
 * screen. After each cut the base class calls Recount, which starts the effects of the cut wires
 * and returns the verdict; OnLost or OnWon then takes the hint away. Wires and their effects are
 * paired by index.
 */
#include "game/minigames/BombDiffuseManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Instance.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "game/minigames/MiniGameHud.h"
#include "game/shared/Widgets.h"
#include "game/ui/UIController.h"

namespace twang {

ENG_COMPONENT(BombDiffuseManager);

namespace {

// Passes null through, so lookups can be nested without a check at each level.
eng::SceneObject* Child(eng::SceneObject* o, int i) {
    if (!o) return nullptr;
    eng::Transform* t = o->transform.GetChild(i);
    return t ? t->gameObject() : nullptr;
}

void DisableText(eng::SceneObject* o) {
    if (!o) return;
    if (auto* t = o->GetComponent<eng::Text>()) t->SetEnabled(false);
}

void WriteLine(eng::SceneObject* o, const std::string& line) {
    if (!o) return;
    if (auto* t = o->GetComponent<eng::Text>()) t->text = line;
}

// A wire's effect plays once its wire is cut.
void Play(const std::vector<eng::SceneObject*>& effects, size_t i) {
    if (i >= effects.size() || !effects[i]) return;
    if (auto* a = effects[i]->GetComponent<eng::Animator>()) a->SetEnabled(true);
}

}  // namespace

void BombDiffuseManager::Describe(eng::Describer& d) {
    DescribeTexts(d);
    d.field("solutionBands", solutionBands);
    d.field("wrongBands", wrongBands);
    d.field("solutionEffect", solutionEffect);
    d.field("wrongEffect", wrongEffect);
    d.field("wireColor", wireColor);
    d.field("failAnim", failAnim);
    d.field("hintText", hintText);
    d.require("solutionBands", [this] { return solutionBands.empty() ? std::string("names no wire") : std::string(); });
    // Recount plays solutionEffect[i] for wire i, so a shorter list would leave some wires without
    // an effect. Play skips a missing one, which makes this a rule about content, not a guard
    // against a crash.
    d.require("solutionEffect",
              [this] { return AtLeastAsLong(solutionEffect.size(), solutionBands.size(), "solutionBands"); });
    d.require("wrongEffect", [this] { return AtLeastAsLong(wrongEffect.size(), wrongBands.size(), "wrongBands"); });
}

void BombDiffuseManager::Awake() {
    MiniGame::Awake();
    eng::ClaimInstance(instance, this);
}

void BombDiffuseManager::OnDestroy() {
    eng::ReleaseInstance(instance, this);
    MiniGame::OnDestroy();
}

// No prompt: the colour hint is the prompt.
void BombDiffuseManager::Start() { ShowWireHint(); }

void BombDiffuseManager::ShowWireHint() {
    UIController* ui = UIController::instance;
    if (!ui) return;
    Show(ui->hud.BombText, true);
    int colour = static_cast<int>(wireColor);
    // The colour's value is used as a child index, and only 0 to 3 have a child. For other values
    // BombText itself is already shown, but no colour entry is.
    if (colour < 0 || colour > 3) return;
    eng::SceneObject* hud = Child(ui->hud.BombText, colour);
    // The game-over entry is set now, while the puzzle is still open, so that it is ready if the
    // player loses.
    eng::SceneObject* over = Child(Child(ui->levelEnd.GameOverScreen, 2), colour);
    Show(hud, true);
    Show(over, true);
    auto& loc = eng::Localization::Get();
    // English keeps the texts as they are laid out. For other languages the entries' own texts are
    // switched off, and on the game-over side child 1 takes the place of child 0 to carry the
    // translated line.
    if (loc.language() == "English") return;
    DisableText(hud);
    DisableText(over);
    Show(Child(over, 0), false);
    Show(Child(over, 1), true);
    if (hintText.empty()) return;
    std::string line = loc.Translate(hintText);
    WriteLine(Child(hud, 0), line);
    WriteLine(Child(over, 1), line);
}

void BombDiffuseManager::GetTotalNumberBands() {
    totalSolutionBands = static_cast<int>(solutionBands.size());
    totalWrongBands = static_cast<int>(wrongBands.size());
}

// Rebuilds both totals from the wires themselves, so nothing depends on the previous count. A null
// entry counts as cut: among wrongBands it would lose the puzzle at the first recount.
BandPuzzle::Verdict BombDiffuseManager::Recount() {
    totalSolutionBands = 0;
    for (size_t i = 0; i < solutionBands.size(); ++i) {
        eng::SceneObject* b = solutionBands[i];
        if (b && b->activeSelf()) {
            ++totalSolutionBands;
            continue;
        }
        // Counted again on every recount for every wire cut so far, as the mission expects.
        CountMission(MissionType::Diffuse);
        Play(solutionEffect, i);
    }
    totalWrongBands = 0;
    for (size_t i = 0; i < wrongBands.size(); ++i) {
        eng::SceneObject* b = wrongBands[i];
        if (b && b->activeSelf())
            ++totalWrongBands;
        else
            Play(wrongEffect, i);
    }
    // With 3 wrong wires and 2 standing, 2 < 3 means the trap is sprung and the puzzle is lost,
    // even if no answer wire is left. With all 3 standing and 1 of 2 answer wires cut, it stays
    // open.
    return Judge(totalWrongBands < static_cast<int>(wrongBands.size()), totalSolutionBands);
}

// Called before the base class writes the failure line and sets the Lose state, so the hint is
// gone and the blast has been asked for by then.
void BombDiffuseManager::OnLost() {
    if (UIController* ui = UIController::instance) Show(ui->hud.BombText, false);
    minigame_hud::ShowGameOverBlast();
    if (failAnim) failAnim->SetEnabled(true);
}

// By now the solution line is written; the hint is removed before the Win state is set.
void BombDiffuseManager::OnWon() {
    if (UIController* ui = UIController::instance) Show(ui->hud.BombText, false);
}

}  // namespace twang
