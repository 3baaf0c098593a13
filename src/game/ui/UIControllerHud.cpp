// Counters, shop badges, the level strip, the start of play, the mission button, the cheer
// banner and the message toast: the HUD record.
#include <algorithm>
#include <random>
#include <string>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cutting/EffectsController.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/shared/Widgets.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"

namespace twang {

namespace {
using L = LevelManager;

// The coin of each coin counter (its first child) squashes as the coins land in it.
void SquashCoins(const std::vector<eng::Text*>& counters) {
    EffectsController* fx = EffectsController::instance;
    if (!fx) return;
    // The coin is child 0 of the text's parent, so it is found through the layout's order of
    // children. A counter without a parent is passed over, and so is a coin on a hidden screen.
    for (eng::Text* t : counters)
        if (t && t->transform->parent())
            if (eng::SceneObject* coin = eng::ChildAt(t->transform->parent()->gameObject(), 0))
                if (coin->activeInHierarchy()) fx->Squash(&coin->transform);
}

// One generator serves both cheer sequences. It is seeded on the first call and keeps its state
// across scene loads, so a reload does not restart the row of picks.
std::mt19937& CheerRandom() {
    static std::mt19937 r{std::random_device{}()};
    return r;
}
}  // namespace

// The strings are the names the layout content uses. A member can be renamed freely, but its
// string has to stay or the field no longer finds its content.
void UIController::Hud::Describe(eng::Describer& d) {
    d.field("cheerText", cheerText);
    d.field("level", level);
    d.field("miniGameText", miniGameText);
    d.field("levelHint", levelHint);
    d.field("miniGameSolution", miniGameSolution);
    d.field("LevelFailed", LevelFailed);
    d.field("MainMenuScreen", MainMenuScreen);
    d.field("GamePlayScreen", GamePlayScreen);
    d.field("missionButton", missionButton);
    d.field("shopButton", shopButton);
    d.field("ImageCheer", ImageCheer);
    d.field("Cheers", Cheers);
    d.field("BombText", BombText);
    d.field("levels", levels);
    d.field("coins", coins);
    d.field("shopNotification", shopNotification);
    d.field("LevelUI", LevelUI);
    d.field("mysteryTutorial", mysteryTutorial);
    d.field("pinataTutorial", pinataTutorial);
    d.field("messagePopUp", messagePopUp);
    d.field("coinText", coinText);
    d.field("endCoinText", endCoinText);
}

// ---- Coins --------------------------------------------------------------------------------------

eng::Sequence UIController::UpdateCoins(int value) {
    int prev = L::COINSCOUNT;
    // Stored before anything moves: a quit during the count-up keeps the coins.
    int target = StoredInt::SaturatingAdd(prev, value);
    L::COINSCOUNT = target;
    co_await CountCoinsUp(prev, target);
}

// Works on the texts alone and stores nothing, so the caller must have paid the coins already.
// From 100 to 135 the texts show 100, 110, 120, 130 and 140, and the closing write then settles
// them on 135.
eng::Sequence UIController::CountCoinsUp(int from, int to) {
    int counter = from;
    std::string shown = std::to_string(counter);
    // `shown` is captured by reference, which holds across the waits because both it and the
    // lambda live in the sequence's own frame.
    auto showAll = [this, &shown](int n) {
        shown = std::to_string(n);
        for (eng::Text* t : hud.coins) SetText(t, shown);
    };
    showAll(counter);
    for (;;) {
        if (counter >= to) {
            co_await eng::NextFrame();
            showAll(to);
            // A count that did not rise (`to` equal to or below `from`) lands no coins, so nothing
            // squashes, yet the texts and the badges are still brought up to date.
            if (to > from) SquashCoins(hud.coins);
            EnableNotification();
            co_return;
        }
        // A plain addition could overflow for a wallet near the top of int, and `counter` would
        // then never reach `to`.
        counter = StoredInt::SaturatingAdd(counter, 10);
        showAll(counter);
        co_await eng::EndOfFrame();
    }
}

void UIController::DecreaseCoins(int value) {
    L::COINSCOUNT -= value;
    // The texts are filled from the stored value after the subtraction, so they show the real
    // balance at once, without a count-down.
    std::string shown = std::to_string(static_cast<int>(L::COINSCOUNT));
    for (eng::Text* t : hud.coins) SetText(t, shown);
    // Less money can put a knife out of reach, so the badges are worked out again and may
    // disappear here.
    EnableNotification();
}

// ---- Shop badges ----------------------------------------------------------------------------------

void UIController::EnableNotification() {
    // Also the way to switch the badges off: they show only if some coin-priced knife fits the
    // wallet, and are hidden otherwise, including when there is no shop. Call it after every
    // change of the wallet.
    ShopManager* shop = ShopManager::instance;
    int wallet = L::COINSCOUNT;
    bool affordable = false;
    if (shop)
        for (const KnifeSlot& k : shop->Knifes)
            if (k.coins != 0 && k.currencyType == CurrencyType::Coin && k.coins <= wallet) {
                affordable = true;
                break;
            }
    if (!affordable) {
        DisableNotification();
        return;
    }
    std::string count = std::to_string(CalculateKnifeCount());
    for (eng::SceneObject* badge : hud.shopNotification) {
        Show(badge, true);
        if (eng::SceneObject* label = eng::ChildAt(badge, 0)) SetText(label->GetComponent<eng::Text>(), count);
    }
}

void UIController::DisableNotification() {
    for (eng::SceneObject* badge : hud.shopNotification) Show(badge, false);
}

// Counts how many knives the wallet buys one after another in slot order, taking each price off
// the budget. With 500 coins and prices 200, 400 and 300 the first leaves 300, the second is
// passed over and the third fits, giving 2. Slots priced 0 do not count.
int UIController::CalculateKnifeCount() const {
    ShopManager* shop = ShopManager::instance;
    if (!shop) return 0;
    int budget = L::COINSCOUNT;
    int count = 0;
    for (const KnifeSlot& k : shop->Knifes)
        if (k.coins != 0 && k.coins <= budget) {
            budget -= k.coins;
            ++count;
        }
    return count;
}

// ---- Level counter and strip ------------------------------------------------------------------------

void UIController::UpdateLevelCount(const std::string& value) {
    for (eng::Text* t : hud.levels) SetText(t, value);
}

void UIController::UpdateLevelIcon() {
    // Node 0 is the level in play, each further node the level after it as the counters stand:
    // the player sees how far off the next chest and the next special level are. A mystery or
    // rescue level in play is no step of the schedule, so the node after it shows the level the
    // counters choose now.
    LevelManager* lm = LevelManager::instance;
    int nodes = hud.LevelUI ? hud.LevelUI->transform.childCount() : 0;
    if (!lm || nodes == 0) return;
    // The look-ahead advances this local schedule from node to node.
    LevelManager::Schedule s = lm->StoredSchedule();
    LevelType kind = lm->KindInPlay();
    for (int k = 0; k < nodes; ++k) {
        if (k > 0) {
            // Each node's kind is worked out from the one before, so this has to run even for a
            // node whose picture is missing; that is why the `continue` comes after it. In an
            // ordinary level node 1 is the schedule after one win and node 2 after two. With an
            // off-schedule level in play they are after none and after one.
            if (k > 1 || !lm->PlaysOffLevel()) LevelManager::AfterWin(s, kind);
            kind = LevelManager::NextKind(s);
        }
        // In a strip node child 0 is the mark and child 1 the picture.
        eng::SceneObject* pictureObject = eng::ChildAt(eng::ChildAt(hud.LevelUI, k), 1);
        eng::Image* picture = pictureObject ? pictureObject->GetComponent<eng::Image>() : nullptr;
        if (!picture) continue;
        auto index = static_cast<size_t>(kind);
        eng::SpritePtr icon = index < lm->levelIcon.size() ? lm->levelIcon[index] : nullptr;
        if (icon) {
            picture->sprite = icon;
            picture->SetEnabled(true);
        } else {
            // A kind without an icon hides the image, which would otherwise go on showing its
            // previous sprite under the wrong level.
            picture->SetEnabled(false);
        }
    }
    CheckLevelUI();
}

void UIController::CheckLevelUI() {
    // The mark (child 0) rings the level in play only.
    int nodes = hud.LevelUI ? hud.LevelUI->transform.childCount() : 0;
    for (int k = 0; k < nodes; ++k) Show(eng::ChildAt(eng::ChildAt(hud.LevelUI, k), 0), k == 0);
}

// ---- Starting play ------------------------------------------------------------------------------------

void UIController::StartGame() {
    Show(hud.MainMenuScreen, false);
    Show(hud.GamePlayScreen, true);
    if (GameManager* g = GameManager::Instance) g->CURRENTGAMEPLAYSTATE(GameManager::GamePlayState::Game);
    UpdateKnifeFillUI();
}

void UIController::CheckMissionButtons() {
    // Needs a stored level count of at least 3 and at least one of the two mission flags at 1. It
    // is evaluated only when called, so call it again after any of these values changes.
    Show(hud.missionButton, L::LEVELCOUNT >= 3 && (L::MISSION == 1 || L::DAILYMISSION == 1));
}

// ---- Cheers -----------------------------------------------------------------------------------------

void UIController::Cheer() { StartSequence(CheerSequence()); }

void UIController::CheerEnd() { StartSequence(CheerEndSequence()); }

eng::Sequence UIController::CheerSequence() {
    // Must come before the distribution: its upper bound is inclusive, and for an empty list
    // `size() - 1` would wrap round to a huge index.
    if (hud.Cheers.empty()) co_return;
    std::uniform_int_distribution<size_t> pick(0, hud.Cheers.size() - 1);
    SetText(hud.cheerText, hud.Cheers[pick(CheerRandom())]);
    Show(hud.ImageCheer, true);
    // Game time, unlike the toast's wait: if a screen stops the time scale, the banner stays up
    // until play resumes.
    co_await eng::Seconds(0.5f);
    Show(hud.ImageCheer, false);
}

eng::Sequence UIController::CheerEndSequence() {
    // The same guard as in CheerSequence, for the same inclusive bound. This sequence has no
    // hiding step, so the banner stays up after it ends.
    if (hud.Cheers.empty()) co_return;
    std::uniform_int_distribution<size_t> pick(0, hud.Cheers.size() - 1);
    SetText(hud.cheerText, eng::Localization::Get().Translate(hud.Cheers[pick(CheerRandom())]));
    Show(hud.ImageCheer, true);
    co_await eng::NextFrame();
}

// ---- Message toast --------------------------------------------------------------------------------------

eng::Sequence UIController::MessagePopUP(std::string message) {
    if (eng::SceneObject* label = eng::ChildAt(hud.messagePopUp, 0)) SetText(label->GetComponent<eng::Text>(), message);
    Show(hud.messagePopUp, true);
    // Real time: the toast also closes while a pausing screen holds game time.
    co_await eng::RealSeconds(1.0f);
    Show(hud.messagePopUp, false);
}

}  // namespace twang
