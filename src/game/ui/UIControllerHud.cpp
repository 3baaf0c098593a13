// Counters, shop badges, the level strip, the start of play, the level select, the cheer banner
// and the message toast.
#include <algorithm>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/text/Localization.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cutting/InputManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MainManager.h"
#include "game/shared/Widgets.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"

namespace twang {

namespace {
using L = LevelManager;

std::mt19937& CheerRandom() {
    static std::mt19937 r{std::random_device{}()};
    return r;
}
}  // namespace

// ---- Coins --------------------------------------------------------------------------------------

eng::Sequence UIController::UpdateCoins(int value) {
    int prev = L::COINSCOUNT;
    // Stored before anything moves: a quit during the count-up keeps the coins.
    int target = StoredInt::SaturatingAdd(prev, value);
    L::COINSCOUNT = target;
    // The level reward is paid at the win, before the win screen shows it.
    if (GameManager* g = GameManager::Instance;
        g && g->currentGamePlayState == GameManager::GamePlayState::Win && value > 0 && value == g->levelReward)
        SetText(levelRewardText, "+" + std::to_string(value));
    int counter = prev;
    std::string shown = std::to_string(counter);
    auto showAll = [this, &shown](int n) {
        shown = std::to_string(n);
        for (eng::Text* t : coins) SetText(t, shown);
    };
    showAll(counter);
    for (;;) {
        if (counter >= target) {
            co_await eng::NextFrame();
            showAll(target);
            EnableNotification();
            co_return;
        }
        counter = StoredInt::SaturatingAdd(counter, 10);
        showAll(counter);
        co_await eng::EndOfFrame();
    }
}

void UIController::DecreaseCoins(int value) {
    L::COINSCOUNT -= value;
    std::string shown = std::to_string(static_cast<int>(L::COINSCOUNT));
    for (eng::Text* t : coins) SetText(t, shown);
    EnableNotification();
}

// ---- Shop badges ----------------------------------------------------------------------------------

void UIController::EnableNotification() {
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
    for (eng::SceneObject* badge : shopNotification) {
        Show(badge, true);
        if (eng::SceneObject* label = eng::ChildAt(badge, 0)) SetText(label->GetComponent<eng::Text>(), count);
    }
}

void UIController::DisableNotification() {
    for (eng::SceneObject* badge : shopNotification) Show(badge, false);
}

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
    for (eng::Text* t : levels) SetText(t, value);
}

void UIController::UpdateLevelIcon() {
    LevelManager* lm = LevelManager::instance;
    int count = L::LEVELCOUNT;
    int nodes = LevelUI ? LevelUI->transform.childCount() : 0;
    for (int k = 0; k < nodes; ++k) {
        eng::SceneObject* pictureObject = eng::ChildAt(eng::ChildAt(LevelUI, k), 1);
        eng::Image* picture = pictureObject ? pictureObject->GetComponent<eng::Image>() : nullptr;
        if (!picture) continue;
        int index = count - k;
        eng::SpritePtr icon;
        if (lm && index >= 0 && index < static_cast<int>(lm->levelIcon.size())) icon = lm->levelIcon[static_cast<size_t>(index)];
        if (icon) {
            picture->sprite = icon;
            picture->SetEnabled(true);
        } else {
            picture->SetEnabled(false);
        }
    }
    CheckLevelUI();
}

void UIController::CheckLevelUI() {
    eng::SceneObject* first = eng::ChildAt(LevelUI, 0);
    if (L::LEVELCOUNT == 0) {
        Show(eng::ChildAt(first, 0), true);
        return;
    }
    Show(eng::ChildAt(first, 2), true);
    Show(eng::ChildAt(first, 1), false);
    Show(eng::ChildAt(eng::ChildAt(LevelUI, 1), 0), true);
}

void UIController::UpdateRescueLevelIcon() {
    LevelManager* lm = LevelManager::instance;
    int index = L::CURRENTRESCUELEVEL;
    if (!lm || index < 0 || index >= static_cast<int>(lm->RescueLevel.size())) return;
    const ::twang::RescueLevel& record = lm->RescueLevel[static_cast<size_t>(index)];
    eng::SceneObject* panel = eng::ChildAt(RescueLevel, 0);
    if (eng::SceneObject* iconObject = eng::ChildAt(eng::ChildAt(panel, 3), 0))
        // A record without a picture keeps the layout's.
        if (auto* icon = iconObject->GetComponent<eng::Image>(); icon && record.Icon) icon->sprite = record.Icon;
    // The description is a phrase of the level data, shown in the player's language.
    if (eng::SceneObject* description = eng::ChildAt(panel, 4))
        SetText(description->GetComponent<eng::Text>(), eng::Localization::Get().Translate(record.LevelDescription));
}

// ---- Starting play and the level select ---------------------------------------------------------------

void UIController::StartGame() {
    Show(MainMenuScreen, false);
    Show(GamePlayScreen, true);
    if (GameManager* g = GameManager::Instance) g->CURRENTGAMEPLAYSTATE(GameManager::GamePlayState::Game);
    UpdateKnifeFillUI();
}

void UIController::LoadLevel(int level) {
    L::CURRENTLEVEL = level - 1;
    L::TOTALLEVELCOUNT = 0;
    L::ENABLECHEST = 0;
    MainManager::SwitchScene("Gameplay");
}

void UIController::LoadMiniGame(int level) {
    L::MINIGAMECOUNT = level - 1;
    // The count of ordinary wins at which the level sequence serves a mini-game.
    int chests = L::CHESTLEVELCOUNT;
    if (L::MOREPINATA != 0) L::TOTALLEVELCOUNT = chests < 8 ? 1 : 2;
    else L::TOTALLEVELCOUNT = chests < 5 ? 1 : 2;
    L::ENABLECHEST = 0;
    MainManager::SwitchScene("Gameplay");
}

void UIController::LoadChest(int level) {
    L::CHESTLEVELCOUNT = level - 1;
    L::TOTALLEVELCOUNT = 0;
    L::ENABLECHEST = 1;
    MainManager::SwitchScene("Gameplay");
}

void UIController::LoadMysteryLevel(int level) {
    L::CURRENTMYSTERYLEVEL = level - 1;
    L::TOTALLEVELCOUNT = 0;
    L::MYSTERYLEVEL = 1;
    MainManager::SwitchScene("Gameplay");
}

void UIController::LoadRescue(int level) {
    // The same stored values an accepted offer leaves: the record's number and the flag.
    L::CURRENTRESCUELEVEL = level;
    L::RESCUELEVEL = 1;
    MainManager::SwitchScene("Gameplay");
}

void UIController::LoadChest() {
    L::ENABLECHEST = 1;
    MainManager::SwitchScene("Gameplay");
}

namespace {
// Makes one level-select entry from `entry` under `parent` for each of `count` levels, in rows of
// `columns` from `first`, `step` across and down, in front of `before` when it is a child of
// `parent`. The screen is closed while its entries are made: the label is looked for in a hidden
// hierarchy, or the entry would keep its layout's placeholder text.
template <typename Label, typename Click>
void FillEntries(eng::SceneObject* parent, eng::SceneObject* before, const eng::TemplateRef& entry, eng::Vec2 first,
                 eng::Vec2 step, int columns, int count, const std::string& name, Label label, Click click) {
    if (!parent || !entry) return;
    columns = std::max(1, columns);
    for (int i = 0; i < count; ++i) {
        eng::SceneObject* o = eng::Instantiate(*entry.asset, &parent->transform);
        if (!o) return;
        o->name = name + std::to_string(i + 1);
        if (before && before->transform.parent() == &parent->transform)
            o->transform.SetSiblingIndex(before->transform.GetSiblingIndex());
        if (auto* rect = eng::RectTransform::Of(o))
            rect->anchoredPosition = {first.x + static_cast<float>(i % columns) * step.x,
                                      first.y - static_cast<float>(i / columns) * step.y};
        if (auto* text = o->GetComponentInChildren<eng::Text>(true)) text->text = label(i);
        if (auto* button = o->GetComponent<eng::Button>()) button->clicked.Subscribe([click, i] { click(i + 1); });
    }
}
}  // namespace

void UIController::FillLevelEntries() {
    LevelManager* lm = LevelManager::instance;
    if (!lm) return;
    FillEntries(levelEntries, levelEntriesBefore, levelEntry, levelFirst, levelStep, levelColumns,
                static_cast<int>(lm->LevelTemplates.size()), "Level", [](int i) { return std::to_string(i + 1); },
                [this](int level) { LoadLevel(level); });
}

void UIController::FillMiniGameEntries() {
    LevelManager* lm = LevelManager::instance;
    if (!lm) return;
    std::string mini = eng::Localization::Get().Translate("MINI");
    FillEntries(miniGameEntries, miniGameEntriesBefore, miniGameEntry, miniGameFirst, miniGameStep, miniGameColumns,
                static_cast<int>(lm->MiniGameLevels.size()), "MiniGame",
                [&mini](int i) { return mini + "\n" + std::to_string(i + 1); },
                [this](int level) { LoadMiniGame(level); });
}

void UIController::LevelSelect(bool isOpen) {
    // A screen of its own: the settings it is opened from go while it shows (their close control
    // would show beside it) and come back when it closes.
    if (isOpen) {
        // Opened again while it shows, it must not forget the settings it stands in for.
        if (!LevelScreen || LevelScreen->activeSelf()) return;
        levelSelectFromSettings_ = SettingsScreen && SettingsScreen->activeSelf();
        Show(SettingsScreen, false);
    } else if (levelSelectFromSettings_) {
        Show(SettingsScreen, true);
        levelSelectFromSettings_ = false;
    }
    Show(LevelScreen, isOpen);
    HoldKnifeForScreens();
}

// ---- Cheers -----------------------------------------------------------------------------------------

void UIController::Cheer() { StartSequence(CheerSequence()); }

void UIController::CheerEnd() { StartSequence(CheerEndSequence()); }

eng::Sequence UIController::CheerSequence() {
    if (Cheers.empty()) co_return;
    std::uniform_int_distribution<size_t> pick(0, Cheers.size() - 1);
    SetText(cheerText, Cheers[pick(CheerRandom())]);
    Show(ImageCheer, true);
    co_await eng::Seconds(0.5f);
    Show(ImageCheer, false);
}

eng::Sequence UIController::CheerEndSequence() {
    if (Cheers.empty()) co_return;
    std::uniform_int_distribution<size_t> pick(0, Cheers.size() - 1);
    SetText(cheerText, eng::Localization::Get().Translate(Cheers[pick(CheerRandom())]));
    Show(ImageCheer, true);
    co_await eng::NextFrame();
}

// ---- Message toast --------------------------------------------------------------------------------------

eng::Sequence UIController::MessagePopUP(std::string message) {
    if (eng::SceneObject* label = eng::ChildAt(messagePopUp, 0)) SetText(label->GetComponent<eng::Text>(), message);
    Show(messagePopUp, true);
    // Real time: the toast also closes while a pausing screen holds game time.
    co_await eng::RealSeconds(1.0f);
    Show(messagePopUp, false);
}

}  // namespace twang
