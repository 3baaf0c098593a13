/*
 * Decides what a level does when it starts and what each cut means, both looked up from the
 * level's kind. Start collects the tagged bands, runs the kind's opening and then prepares the
 * menu hint, the input and the weapon choice. From then on each call to DecreaseBandCount either
 * counts a cut and tests for the win or passes it to the current mini-game. The win test compares
 * totalBands, the cuts so far, with the size of bands, so that list must be filled before the
 * first cut is counted. A win ends in GameManager's Win state.
 */
#include "game/cutting/BandManger.h"

#include "engine/anim/Animator.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/Localization.h"
#include "game/cutting/InputManager.h"
#include "game/flow/GameManager.h"
#include "game/minigames/MiniGame.h"
#include "game/services/AnalyticsManager.h"
#include "game/shared/Progress.h"
#include "game/shared/Widgets.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"

namespace twang {

ENG_COMPONENT(BandManger);

namespace {

// What a level kind does at its start and on every cut.
enum class Start { Bands, BalloonBands, Knifeless, MiniGame, Nothing };
enum class OnCut { CountAndTest, MiniGame, Nothing };

// Start and cut are chosen separately because kinds mix them: Pinata and Shooting share the
// knifeless start, but only Pinata counts its cuts.
struct Row {
    Start start;
    OnCut cut;
};

// The switch has no default; a value outside the listed kinds reaches the last return and does
// nothing at either moment. Pinata counts cuts although its start registers no bands, so its bands
// list stays empty and the first counted cut wins.
Row RowFor(GameType t) {
    switch (t) {
        case GameType::Normal:
        case GameType::HairCutting:
            return {Start::Bands, OnCut::CountAndTest};
        case GameType::BalloonPop:
            return {Start::BalloonBands, OnCut::CountAndTest};
        case GameType::Pinata:
            return {Start::Knifeless, OnCut::CountAndTest};
        case GameType::Shooting:
            return {Start::Knifeless, OnCut::Nothing};
        case GameType::Math:
        case GameType::Tetris:
        case GameType::TicTacToe:
        case GameType::BombDiffuse:
        case GameType::FindObject:
        case GameType::Lights:
        case GameType::Align:
        case GameType::JigSaw:
            return {Start::MiniGame, OnCut::MiniGame};
        // The pins' level counts its balls at the start; cuts mean nothing there.
        case GameType::PullThePin:
            return {Start::MiniGame, OnCut::Nothing};
        case GameType::BalloonCut:
            return {Start::Nothing, OnCut::MiniGame};
        case GameType::CutTheRope:
        case GameType::ChestBox:
            return {Start::Nothing, OnCut::Nothing};
    }
    return {Start::Nothing, OnCut::Nothing};
}

// The list is emptied first, so without a current world the caller gets no objects instead of
// those from an earlier search.
void FindTagged(const char* tag, std::vector<eng::SceneObject*>& out) {
    out.clear();
    if (eng::World* w = eng::World::Current()) out = w->FindGameObjectsWithTag(tag);
}

}  // namespace

void BandManger::Describe(eng::Describer& d) {
    d.field("currentGameType", currentGameType);
    d.field("ballObject", ballObject);
    d.field("endAnimation", endAnimation);
    d.field("balloonParticle", balloonParticle);
}

void BandManger::Awake() { eng::ClaimInstance(instance, this); }

void BandManger::OnDestroy() { eng::ReleaseInstance(instance, this); }

// The four tag lists must be filled before InitGame, because GetTotalBands builds bands from them.
// Kinds that never call GetTotalBands keep the empty list made here.
void BandManger::Start() {
    FindTagged("Horizontal", hBands);
    FindTagged("Vertical", vBands);
    FindTagged("Diagonal", dBands);
    FindTagged("Balloon", balloons);
    bands.clear();
    InitGame();
    // The menu says how this level is played before PLAY is pressed: its kind's own words, or
    // the menu's own line for a level of bands.
    std::string prompt = MenuPrompt();
    // An empty prompt leaves the hint's text untouched, which is how the menu keeps its own line.
    if (UIController* ui = UIController::instance; ui && !prompt.empty()) SetText(ui->hud.levelHint, prompt);
    if (InputManager::instance) InputManager::instance->Init();
    // Some levels open with the weapon choice; chest and shooting levels have no knife to choose.
    int levels = Progress::LEVELCOUNT;
    // Offered at level counts 2, 4, 6 and so on. Zero needs its own test because 0 % 2 is 0 as
    // well.
    if (Progress::WEAPONSELECT == 1 && currentGameType != GameType::Pinata && currentGameType != GameType::Shooting &&
        levels != 0 && levels % 2 == 0)
        if (ShopManager* shop = ShopManager::instance) shop->CheckChooseWeapon();
}

void BandManger::InitGame() {
    switch (RowFor(currentGameType).start) {
        case Start::Bands:
            GetTotalBands();
            break;
        case Start::BalloonBands:
            GetTotalBands();
            if (UIController* ui = UIController::instance) {
                Show(ObjectOf(ui->hud.miniGameText), true);
                SetText(ui->hud.miniGameText, eng::Localization::Get().Translate("POP THE BALLOONS"));
            }
            break;
        case Start::Knifeless:
            KnifelessStart();
            break;
        case Start::MiniGame:
            if (MiniGame* game = MiniGame::current) game->GetTotalNumberBands();
            break;
        case Start::Nothing:
            break;
    }
}

// Balloon levels are answered before the mini-game is asked, so their phrase wins even if a
// mini-game is present.
std::string BandManger::MenuPrompt() const {
    if (currentGameType == GameType::BalloonPop) return "POP THE BALLOONS";
    if (MiniGame* game = MiniGame::current) return game->Prompt();
    return {};
}

// Enters the Game state and swaps the menu for the play screen at once, so these levels do not
// wait for PLAY.
void BandManger::KnifelessStart() {
    if (GameManager* gm = GameManager::Instance) gm->CURRENTGAMEPLAYSTATE(GameManager::GamePlayState::Game);
    if (UIController* ui = UIController::instance) {
        Show(ui->hud.MainMenuScreen, false);
        Show(ui->hud.GamePlayScreen, true);
    }
    if (InputManager::instance) InputManager::instance->DisableCutter();
}

// Only bands switched on at this moment are registered; the others count neither towards the win
// nor in later resets and material changes. With three horizontal and two vertical bands, one of
// them switched off, bandCount is 4. The cuts made so far are not cleared here.
void BandManger::GetTotalBands() {
    bands.clear();
    for (auto* list : {&hBands, &vBands, &dBands, &balloons})
        for (eng::SceneObject* b : *list)
            if (b && b->activeSelf()) bands.push_back(b);
    bandCount = static_cast<int>(bands.size());
}

// Counts up in spite of its name: totalBands holds the cuts made, not the bands left.
void BandManger::DecreaseBandCount() {
    switch (RowFor(currentGameType).cut) {
        case OnCut::CountAndTest:
            totalBands += 1;
            CheckWinState();
            break;
        case OnCut::MiniGame:
            if (MiniGame* game = MiniGame::current) game->CheckNumberBands();
            break;
        case OnCut::Nothing:
            break;
    }
}

void BandManger::CheckWinState() {
    // Floating point on purpose: the level is won once the cuts reach the registered bands, and
    // with none registered the first counted cut wins.
    if (!bands.empty() && static_cast<float>(totalBands) / static_cast<float>(bands.size()) < 1.0f) return;
    // Levels are reported from one, so a LEVELCOUNT of 4 gives 5. It is read before the switch to
    // Win below, since winning moves the count on.
    int levelNumber = Progress::LEVELCOUNT.plus(1);
    // Balloon and hair levels hide their text and cheer, normal levels hide the remaining bands,
    // and Pinata goes straight to the state change. That change comes last, after the report has
    // been sent.
    if (currentGameType == GameType::BalloonPop || currentGameType == GameType::HairCutting) {
        if (UIController* ui = UIController::instance) {
            Show(ObjectOf(ui->hud.miniGameText), false);
            ui->CheerEnd();
        }
        if (AnalyticsManager::instance) AnalyticsManager::instance->LevelComplete("level", levelNumber);
    } else if (currentGameType == GameType::Normal) {
        if (AnalyticsManager::instance) AnalyticsManager::instance->LevelComplete("level", levelNumber);
        DisableBand();
    }
    if (GameManager* gm = GameManager::Instance) gm->CURRENTGAMEPLAYSTATE(GameManager::GamePlayState::Win);
}

// Also restarts the count: every registered band is shown again and the cuts return to zero. A
// band without a renderer of its own keeps its look but is still reset.
void BandManger::ChangeBandMaterial(const std::shared_ptr<eng::Material>& newMaterial) {
    for (eng::SceneObject* b : bands)
        if (auto* r = b->GetComponent<eng::MeshRenderer>()) r->SetMaterial(newMaterial);
    ResetBands();
}

// Showing the bands and clearing the count belong together. With five bands and three cuts left in
// the count, two new cuts would already win.
void BandManger::ResetBands() {
    for (eng::SceneObject* b : bands) b->SetActive(true);
    totalBands = 0;
}

// Keeps the list and the count, so ResetBands can bring the same bands back.
void BandManger::DisableBand() {
    for (eng::SceneObject* b : bands) b->SetActive(false);
}

// Enabling the animators is all that happens here; empty entries in the list are skipped.
void BandManger::PlayAnimation() {
    for (eng::Animator* a : endAnimation)
        if (a) a->SetEnabled(true);
}

}  // namespace twang
