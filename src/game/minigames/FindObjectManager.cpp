/*
 * Runs a puzzle of three strapped boxes. Awake leaves the shuffle animator off, and Start launches
 * Intro, which takes the knife away, plays the shuffle, then gives the knife back and changes the
 * prompt. After that, Recount refreshes the three strap totals and passes them to Judge, while
 * OnLost reads the same totals to pick which box to open. Prompt depends on shuffled_, so Intro
 * must set that flag before it speaks the second time.
 */
#include "game/minigames/FindObjectManager.h"

#include <cctype>

#include "engine/anim/Animator.h"
#include "engine/core/Instance.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/text/Localization.h"
#include "game/cutting/InputManager.h"
#include "game/shared/Widgets.h"
#include "game/ui/UIController.h"

namespace twang {

ENG_COMPONENT(FindObjectManager);

namespace {

// Shared by the load rules in Describe and the lists built in GetTotalNumberBands, so both go by
// the same straps.
const std::initializer_list<std::string_view> kStrapTags = {"Horizontal", "Vertical"};

// A box opens by having its animator enabled; a null box or one without an animator is left alone.
void Open(eng::SceneObject* box) {
    if (!box) return;
    if (auto* a = box->GetComponent<eng::Animator>()) a->SetEnabled(true);
}

}  // namespace

void FindObjectManager::Describe(eng::Describer& d) {
    DescribeTexts(d);
    d.field("SolutionBox", SolutionBox);
    d.field("Box1", Box1);
    d.field("Box2", Box2);
    d.field("anim", anim);
    d.require("SolutionBox", [this] { return GroupRule(SolutionBox, 0, kStrapTags); });
    d.require("Box1", [this] { return GroupRule(Box1, 0, kStrapTags); });
    d.require("Box2", [this] { return GroupRule(Box2, 0, kStrapTags); });
    d.require("anim", [this] { return anim ? std::string() : std::string("names no shuffle"); });
}

void FindObjectManager::Awake() {
    MiniGame::Awake();
    eng::ClaimInstance(instance, this);
    if (UIController* ui = UIController::instance) Show(ui->hud.shopButton, false);
    // Shuffling() reads this enabled flag, so it answers false until Intro switches the animator
    // on.
    if (anim) anim->SetEnabled(false);
}

void FindObjectManager::OnDestroy() {
    eng::ReleaseInstance(instance, this);
    MiniGame::OnDestroy();
}

void FindObjectManager::Start() { StartSequence(Intro()); }

bool FindObjectManager::Shuffling() const { return anim && anim->enabled(); }

std::string FindObjectManager::Prompt() const {
    if (!shuffled_) return kWatchPrompt;
    // The key is upper-cased, not its translation: the phrase files hold the upper-case keys.
    std::string key = miniGameText;
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char
    // first. "Find it" becomes "FIND IT".
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

void FindObjectManager::Say(const std::string& key) {
    UIController* ui = UIController::instance;
    if (!ui) return;
    Show(ObjectOf(ui->hud.miniGameText), true);
    SetText(ui->hud.miniGameText, eng::Localization::Get().Translate(key));
    SetText(ui->hud.levelHint, key);
}

eng::Sequence FindObjectManager::Intro() {
    if (InputManager* knife = InputManager::instance) knife->DisableCutter();
    // The boxes move while the player looks on: what to do meanwhile is to watch them.
    Say(Prompt());
    // Without an animator there is nothing to wait for, and the watch prompt is replaced at once.
    if (anim) {
        anim->SetEnabled(true);
        co_await eng::StatePlayed(*anim);
    }
    // Nothing from here to the end waits, so knife, prompt, animator and shop button change in one
    // go.
    if (InputManager* knife = InputManager::instance) knife->EnableCutter();
    shuffled_ = true;
    Say(Prompt());
    if (anim) anim->SetEnabled(false);
    if (UIController* ui = UIController::instance) Show(ui->hud.shopButton, true);
}

void FindObjectManager::GetTotalNumberBands() {
    Collect(SolutionBox, 0, solutionBoxBands, kStrapTags);
    Collect(Box1, 0, box1Bands, kStrapTags);
    Collect(Box2, 0, box2Bands, kStrapTags);
    totalSolutionBands = static_cast<int>(solutionBoxBands.size());
    totalBox1Bands = static_cast<int>(box1Bands.size());
    totalBox2Bands = static_cast<int>(box2Bands.size());
}

// One emptied wrong box is enough to lose: with 2 solution straps left, 0 on Box1 and 3 on Box2,
// Judge gets true as its first argument.
BandPuzzle::Verdict FindObjectManager::Recount() {
    totalSolutionBands = CountActive(solutionBoxBands);
    totalBox1Bands = CountActive(box1Bands);
    totalBox2Bands = CountActive(box2Bands);
    return Judge(totalBox1Bands <= 0 || totalBox2Bands <= 0, totalSolutionBands);
}

// Two separate tests, so both wrong boxes open if both totals are at zero.
void FindObjectManager::OnLost() {
    if (totalBox1Bands <= 0) Open(Box1);
    if (totalBox2Bands <= 0) Open(Box2);
}

void FindObjectManager::OnWon() { Open(SolutionBox); }

}  // namespace twang
