// Every text of every screen, in every language of the game: the real play scene (on a chest
// level, so the pinata's labels are there too) is booted in each language, every text widget is
// laid out, hidden screens included, together with the phrases the game writes into its labels at
// run time, and each line must fit its box with no word split and no line dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/scene/Pool.h"
#include "engine/scene/Resources.h"
#include "engine/text/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "game/GameFixture.h"
#include "game/flow/LevelManager.h"
#include "game/missions/MissionManager.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"

using namespace twang;
using game_test::GameTest;

namespace {

// Every language with a phrase file, and Chinese, which reads the simplified one: a translator's
// new language is checked as soon as its file is there.
std::vector<std::string> Languages() {
    std::vector<std::string> out = {"Chinese"};
    for (const auto& f : std::filesystem::directory_iterator(game_test::RealAssets() / "locale"))
        if (f.path().extension() == ".json") out.push_back(f.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string PathOf(const eng::SceneObject* o) {
    std::string path = o->name;
    for (const eng::Transform* t = o->transform.parent(); t; t = t->parent()) path = t->gameObject()->name + "/" + path;
    return path;
}

// Letters of the game's scripts (signs such as the gear or the cross are not words).
bool HasLetters(const std::string& s) {
    std::vector<uint32_t> cps;
    eng::DecodeUtf8(s, cps);
    return std::any_of(cps.begin(), cps.end(), [](uint32_t c) {
        return (c < 0x80 && std::isalpha(static_cast<int>(c))) || (c >= 0xC0 && c <= 0x24F) ||
               (c >= 0x370 && c <= 0x52F) || (c >= 0x3040 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF);
    });
}

class TextFit : public GameTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        savedW_ = eng::Screen::width;
        savedH_ = eng::Screen::height;
        Preset("EnableChest", 1);  // a chest level: the pinata's labels join the screens
        Start("offline", GetParam());
        ReachPlay();
        ASSERT_EQ(eng::Localization::Get().language(), GetParam());
        // The floating bonus knife of the ordinary levels, with its cue, joins them too.
        auto floating = eng::Resources::LoadTemplate("Cutting/FloatingKnife");
        ASSERT_TRUE(floating);
        ASSERT_NE(eng::ObjectPool::Spawn(floating), nullptr);
    }
    void TearDown() override {
        eng::Screen::width = savedW_;
        eng::Screen::height = savedH_;
        GameTest::TearDown();
    }

    std::vector<eng::Text*> AllTexts() { return engine->world().FindObjectsOfType<eng::Text>(true); }

    // The level select's mini-game entries, built when the scene starts.
    std::vector<eng::Text*> MiniGameLabels() {
        std::vector<eng::Text*> out;
        eng::SceneObject* entries = UIController::instance->menus.miniGameEntries;
        for (int i = 0; entries && i < entries->transform.childCount(); ++i) {
            eng::SceneObject* o = entries->transform.GetChild(i)->gameObject();
            if (o->name.rfind("MiniGame", 0) == 0)
                if (auto* t = o->GetComponentInChildren<eng::Text>(true)) out.push_back(t);
        }
        return out;
    }

    // The bomb's hint lines the game writes outside English, by colour: the HUD entry's first
    // child and the game-over entry's second.
    std::vector<std::pair<eng::Text*, std::string>> WireHintLines() {
        std::vector<std::pair<eng::Text*, std::string>> out;
        UIController& ui = *UIController::instance;
        const char* colours[] = {"GREEN", "RED", "BLUE", "YELLOW"};
        for (int i = 0; i < 4; ++i) {
            std::string key = std::string("CUT THE ") + colours[i] + " WIRE";
            eng::SceneObject* hud = eng::ChildAt(eng::ChildAt(ui.hud.BombText, i), 0);
            eng::SceneObject* over = eng::ChildAt(eng::ChildAt(eng::ChildAt(ui.levelEnd.GameOverScreen, 2), i), 1);
            for (eng::SceneObject* o : {hud, over}) {
                EXPECT_NE(o, nullptr) << key;
                if (o) out.push_back({o->GetComponent<eng::Text>(), key});
            }
        }
        return out;
    }

    // The phrase keys the mini-game templates give their puzzle's prompt, win line and loss line.
    struct PuzzlePhrases {
        std::vector<std::string> prompt, solution, wrong;
    };
    static void CollectPhrases(const eng::Json& j, PuzzlePhrases& out) {
        if (j.is_object()) {
            for (auto [field, list] :
                 {std::pair{"miniGameText", &out.prompt}, std::pair{"miniGameSolutionText", &out.solution},
                  std::pair{"miniGameWrongText", &out.wrong}}) {
                auto it = j.find(field);
                if (it != j.end() && it->is_string() && !it->get<std::string>().empty())
                    list->push_back(it->get<std::string>());
            }
        }
        if (j.is_structured())
            for (const auto& v : j) CollectPhrases(v, out);
    }
    PuzzlePhrases MiniGamePhrases() {
        PuzzlePhrases out;
        for (const std::string& n : LevelManager::instance->MiniGameLevels)
            CollectPhrases(game_test::ReadJson(game_test::RealAssets() / ("MiniGames/" + n + ".json")), out);
        return out;
    }

    // The label of part `part` of a shop or weapon-choice slot (1 the price tag, 3 the lock).
    static eng::Text* SlotLabel(eng::SceneObject* slot, int part) {
        eng::SceneObject* label = eng::ChildAt(eng::ChildAt(slot, part), 0);
        return label ? label->GetComponent<eng::Text>() : nullptr;
    }
    // The knives' slots (the cards past the catalogue have no parts) and the weapon choice's.
    static std::vector<eng::SceneObject*> ShopSlots() {
        ShopManager& shop = *ShopManager::instance;
        const std::vector<eng::SceneObject*>& all = shop.Slots();
        std::vector<eng::SceneObject*> slots(all.begin(), all.begin() + std::min(all.size(), shop.Knifes.size()));
        for (const WeaponSlot& w : shop.weaponslot) slots.push_back(w.weaponSlot);
        return slots;
    }

    // Lays the label out with `value` (or what it holds) and records every way it does not fit.
    void ExpectFits(eng::Text* t, const std::string* value = nullptr) {
        std::string kept = t->text;
        if (value) t->text = *value;
        const eng::TextLayout& l = t->layout();
        eng::Rect r = t->rectTransform()->rect();
        std::string where = PathOf(t->gameObject) + " \"" + t->text + "\" at size " + std::to_string(l.fontSize) +
                            " in " + std::to_string(r.width) + " x " + std::to_string(r.height);
        EXPECT_EQ(l.missing, 0) << GetParam() << ": " << where << ": glyphs no font has";
        EXPECT_FALSE(l.brokeWord) << GetParam() << ": " << where << ": a word is split across lines";
        EXPECT_FALSE(l.truncated) << GetParam() << ": " << where << ": lines are dropped";
        EXPECT_LE(l.height, r.height + 0.5f) << GetParam() << ": " << where << ": the lines are taller than the box";
        for (size_t i = 0; i < l.lines.size(); ++i)
            EXPECT_LE(l.lines[i].width, r.width + 0.5f)
                << GetParam() << ": " << where << ": line " << i + 1 << " is " << l.lines[i].width << " wide";
        if (value) {
            t->text = kept;
            t->layout();
        }
    }

    // The description text of the rescue offer panel (child 0 -> child 4), or null.
    static eng::Text* RescueDescription() {
        eng::SceneObject* o = eng::ChildAt(eng::ChildAt(UIController::instance->levelEnd.RescueLevel, 0), 4);
        return o ? o->GetComponent<eng::Text>() : nullptr;
    }

    // The phrases the game writes into its labels while it runs, by widget.
    void ExpectRunTimePhrasesFit() {
        eng::Localization& loc = eng::Localization::Get();
        UIController& ui = *UIController::instance;
        std::vector<std::string> labels = {loc.Translate("Level {0}", 999), loc.Translate("Mystery Level"),
                                           loc.Translate("Bonus Level"), loc.Translate("Special Level"), "Rescu Level"};
        for (eng::Text* t : ui.hud.levels)
            for (const std::string& s : labels) ExpectFits(t, &s);
        for (const std::string& key : ui.hud.Cheers) {
            std::string cheer = loc.Translate(key);
            ExpectFits(ui.hud.cheerText, &cheer);
            ExpectFits(ui.hud.cheerText, &key);  // Cheer() shows the phrase as written
        }
        std::string caption = loc.Translate("POP THE BALLOONS");
        ExpectFits(ui.hud.miniGameText, &caption);
        // The toast is localized: its callers hand it the phrase key.
        eng::Text* toast = eng::ChildAt(ui.hud.messagePopUp, 0)->GetComponent<eng::Text>();
        for (std::string key : {"NOT ENOUGH COINS", "NO ADS AVAILABLE", "NO INTERNET CONNECTION"})
            ExpectFits(toast, &key);
        std::string coins = "9999999";
        for (eng::Text* t : ui.hud.coins) ExpectFits(t, &coins);
        std::string reward = "+9999";
        ExpectFits(ui.levelEnd.levelRewardText, &reward);
        ExpectFits(ui.hud.coinText->GetComponentInChildren<eng::Text>(true), &reward);
        std::string entry = "99";
        for (eng::Text* t : MiniGameLabels()) ExpectFits(t, &entry);
        for (auto& [t, key] : WireHintLines()) {
            std::string line = loc.Translate(key);
            ExpectFits(t, &line);
        }
        // The rescue offer's description, where the layout has the offer's panel.
        if (eng::Text* description = RescueDescription())
            for (const auto& r : LevelManager::instance->RescueLevel) {
                std::string line = loc.Translate(r.LevelDescription);
                ExpectFits(description, &line);
            }
        PuzzlePhrases phrases = MiniGamePhrases();
        // The main menu's line says each kind's own words before PLAY.
        std::vector<std::string> hints = phrases.prompt;
        hints.insert(hints.end(), {"SWIPE TO CUT EVERY BAND", "POP THE BALLOONS", "WATCH CLOSELY!"});
        for (auto& line : WireHintLines()) hints.push_back(line.second);
        for (const std::string& key : hints) {
            std::string line = loc.Translate(key);
            ExpectFits(ui.hud.levelHint, &line);
        }
        for (auto [t, keys] :
             {std::pair{ui.hud.miniGameText, &phrases.prompt}, std::pair{ui.hud.miniGameSolution, &phrases.solution},
              std::pair{ui.hud.LevelFailed, &phrases.wrong}})
            for (const std::string& key : *keys) {
                std::string line = loc.Translate(key);
                ExpectFits(t, &line);
            }
        // The offers' lines: the knife meter's percentage, its knife (description, power, the
        // unlock line), the triple-coin pay-out, the needle's coins and the rescue record.
        auto textOf = [](eng::SceneObject* o) { return o ? o->GetComponent<eng::Text>() : nullptr; };
        std::string full = "100%";
        ExpectFits(ui.offers.chestPercentage, &full);
        for (const KnifeSlot* k : ShopManager::instance->RVKnifes) {
            std::string unlocked = eng::UpperCase(loc.Translate(k->knifeName) + "\n" + loc.Translate("UNLOCKED!"),
                                                  loc.language() == "Turkish");
            ExpectFits(textOf(ui.offers.KnifeUnlocked), &unlocked);
            std::string description = loc.Translate(k->knifeDescription);
            ExpectFits(textOf(ui.offers.KnifeDescription), &description);
            std::string power = loc.Translate(k->knifePower);
            ExpectFits(textOf(eng::ChildAt(ui.offers.KnifeDescription, 0)), &power);
        }
        std::string tripled = loc.Translate("Reward: {0}", 9999);
        ExpectFits(textOf(ui.offers.newRewardText), &tripled);
        std::string most = "9999";
        ExpectFits(textOf(eng::ChildAt(eng::ChildAt(ui.offers.AdButton[1], 1), 3)), &most);
        ExpectFits(textOf(eng::ChildAt(eng::ChildAt(ui.offers.AdButton[1], 0), 2)), &most);
        for (const auto& r : LevelManager::instance->RescueLevel) {
            std::string description = loc.Translate(r.LevelDescription);
            ExpectFits(textOf(eng::ChildAt(eng::ChildAt(ui.levelEnd.RescueLevel, 0), 4)), &description);
        }
        // The missions' task lines, in every plural form their counts take (1, 2, 5, 21 cover
        // each form of the game's languages).
        MissionManager& missions = *MissionManager::instance;
        std::vector<const MissionRecord*> tasks;
        for (const auto& m : missions.dailyMissions) tasks.push_back(&m);
        for (const auto& m : missions.normalMissions) tasks.push_back(&m);
        for (const auto* slots : {&missions.dailyMissionSlots, &missions.normalMissionSlot})
            for (const MissionSlots& slot : *slots)
                for (const MissionRecord* m : tasks)
                    for (int n : {1, 2, 5, 21, m->Target()}) {
                        std::string line = loc.Translate(m->Task, n);
                        ExpectFits(slot.missionsText, &line);
                    }
        // The shop's locks and price tags, written when it shows its slots.
        std::vector<std::string> locks = {loc.Translate("Level {0}", 99), loc.Translate("Mission {0}", 99),
                                          loc.Translate("Week {0}", 99)};
        std::string price = "9999";
        for (eng::SceneObject* slot : ShopSlots()) {
            ASSERT_NE(SlotLabel(slot, 3), nullptr) << PathOf(slot);
            for (const std::string& s : locks) ExpectFits(SlotLabel(slot, 3), &s);
            ExpectFits(SlotLabel(slot, 1), &price);
        }
    }

    int savedW_ = 0, savedH_ = 0;
};

TEST_P(TextFit, EveryTextOfEveryScreenFitsItsBox) {
    // The reference canvas and a tall phone.
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        eng::Screen::width = w;
        eng::Screen::height = h;
        std::vector<eng::Text*> texts = AllTexts();
        ASSERT_GT(texts.size(), 50u);
        for (eng::Text* t : texts) ExpectFits(t);
        ExpectRunTimePhrasesFit();
    }
}

TEST_P(TextFit, EveryVisiblePhraseIsTranslated) {
    eng::Localization& loc = eng::Localization::Get();
    UIController& ui = *UIController::instance;
    // Labels the game writes translated phrases into while it runs (checked below by their keys).
    std::vector<const eng::Text*> written(ui.hud.levels.begin(), ui.hud.levels.end());
    written.insert(written.end(), {ui.hud.cheerText, ui.hud.miniGameText, RescueDescription()});
    for (eng::Text* t : MiniGameLabels()) written.push_back(t);
    for (auto& line : WireHintLines()) written.push_back(line.first);
    ASSERT_NE(ShopManager::instance, nullptr);
    for (eng::SceneObject* slot : ShopSlots()) written.push_back(SlotLabel(slot, 3));
    // The offers' lines the game writes (the knife's name, description and power, translated).
    for (eng::SceneObject* o : {ui.offers.KnifeUnlocked, ui.offers.KnifeDescription,
                                eng::ChildAt(ui.offers.KnifeDescription, 0), ui.offers.newRewardText})
        written.push_back(o->GetComponent<eng::Text>());
    for (eng::Text* t : AllTexts()) {
        std::string path = PathOf(t->gameObject);
        if (t->localized) {
            t->Localize();
            if (!t->phraseKey().empty()) {
                EXPECT_TRUE(loc.Has(t->phraseKey())) << GetParam() << ": " << path << " \"" << t->phraseKey() << "\"";
            }
        } else if (std::find(written.begin(), written.end(), t) == written.end()) {
            // Any other label holds a number, a sign or the game's name.
            EXPECT_FALSE(HasLetters(t->text) && t->text != "Twang")
                << GetParam() << ": " << path << " shows \"" << t->text << "\" without translating it";
        }
    }
    std::vector<std::string> keys = {
        "Level {0}",        "Mystery Level",    "Bonus Level",      "Special Level",
        "POP THE BALLOONS", "NOT ENOUGH COINS", "NO ADS AVAILABLE", "NO INTERNET CONNECTION",
        "Mission {0}",      "Week {0}",         "UNLOCKED!",        "Reward: {0}",
        "WATCH CLOSELY!"};
    for (const std::string& c : UIController::instance->hud.Cheers) keys.push_back(c);
    std::vector<const KnifeSlot*> knives;
    for (const KnifeSlot& k : ShopManager::instance->Knifes) knives.push_back(&k);
    knives.push_back(&ShopManager::instance->bonusKnife);
    for (const KnifeSlot* k : knives) {
        keys.push_back(k->knifeName);
        keys.push_back(k->knifeDescription);
        keys.push_back(k->knifePower);
    }
    for (const auto& r : LevelManager::instance->RescueLevel) keys.push_back(r.LevelDescription);
    keys.push_back("MINI");
    for (auto& line : WireHintLines()) keys.push_back(line.second);
    PuzzlePhrases phrases = MiniGamePhrases();
    for (const auto* list : {&phrases.prompt, &phrases.solution, &phrases.wrong})
        keys.insert(keys.end(), list->begin(), list->end());
    for (const std::string& k : keys) EXPECT_TRUE(loc.Has(k)) << GetParam() << ": no translation of \"" << k << "\"";
}

// The level select is built while it is closed; every mini-game entry still names its number,
// under the heading that names the kind.
TEST_P(TextFit, EveryMiniGameEntrySaysWhichMiniGameItIs) {
    std::vector<eng::Text*> labels = MiniGameLabels();
    ASSERT_EQ(labels.size(), LevelManager::instance->MiniGameLevels.size());
    for (size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(labels[i]->text, std::to_string(i + 1)) << GetParam() << ": " << PathOf(labels[i]->gameObject);
    eng::Transform* heading = UIController::instance->menus.LevelScreen->transform.Find("Card/HeadingMini");
    ASSERT_NE(heading, nullptr);
    eng::Text* word = heading->gameObject()->GetComponent<eng::Text>();
    word->Localize();
    EXPECT_EQ(word->text, eng::Localization::Get().Translate("MINI"));
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit, ::testing::ValuesIn(Languages()), [](const auto& i) { return i.param; });

}  // namespace
