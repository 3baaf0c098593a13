/*
 * Decides which template the "Gameplay" scene plays, spawns it and announces its start. Init
 * copies the stored flags into this object and starts the LoadLevel sequence, which chooses by
 * flags and counters, spawns, sets up the HUD and, a moment later, sends the label and the
 * analytics event. A template that fails to load moves the stored counters on and reloads the
 * scene. The level-select entry points work the same way: they write the counters and switch
 * scene, and the next choice reads them. The object outlives scenes, so what belongs to one is
 * dropped at each scene load.
 */
#include "game/flow/LevelManager.h"

#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/scene/Pool.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "engine/text/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cutting/EnvironmentManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/MainManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/shared/Widgets.h"
#include "game/ui/UIController.h"

namespace twang {

ENG_COMPONENT(LevelManager);

void LevelManager::Describe(eng::Describer& d) {
    d.field("LevelTemplates", LevelTemplates);
    d.field("MiniGameLevels", MiniGameLevels);
    d.field("MysteryLevelTemplates", MysteryLevelTemplates);
    d.field("PinataLevel", PinataLevel);
    d.field("RescueLevel", RescueLevel);
    d.field("levelIcon", levelIcon);
    d.field("loadingProgress", loadingProgress);
    d.field("loadingBar", loadingBar);
    d.field("miniGame", miniGame);
    d.field("checkLevel", checkLevel);
    d.field("checkMiniGame", checkMiniGame);
    // The cast picks the overload taking an int, since LoadLevel is also the name of the loading
    // sequence.
    d.method("LoadLevel", static_cast<void (LevelManager::*)(int)>(&LevelManager::LoadLevel));
    d.method("LoadMiniGame", &LevelManager::LoadMiniGame);
    d.method("LoadChest", &LevelManager::LoadChest);
    d.method("UnloadScene", &LevelManager::UnloadScene);
}

void LevelManager::Awake() {
    gameObject->world()->DontDestroyOnLoad(gameObject);
    eng::ClaimInstance(instance, this);
    if (PHASE == 0) PHASE = 1;

    // The loading widgets and the spawned template belong to their scenes and read null once
    // they go (this object outlives both); a level still loading goes with its scene too.
    if (auto* sm = eng::SceneManager::Current())
        sceneLoadedToken_ = sm->sceneLoaded.Subscribe([this](const std::string&) {
            loadedLevel = nullptr;
            loadedTemplate_.clear();
            // A level still loading belongs to the scene that just went.
            StopSequence(loadSequence_);
            // An empty handle makes loading() answer false without asking the sequence runner.
            loadSequence_ = {};
        });
}

// The subscription captured this object, so it has to be taken back before the object goes. The
// token stays 0 when no scene manager existed at Awake, and then there is nothing to undo.
void LevelManager::OnDestroy() {
    if (sceneLoadedToken_)
        if (auto* sm = eng::SceneManager::Current()) sm->sceneLoaded.Unsubscribe(sceneLoadedToken_);
    sceneLoadedToken_ = 0;
    eng::ReleaseInstance(instance, this);
}

// Values other than 0 and 1 leave the stored start type as it was.
void LevelManager::UpdateLevelStartType(int value) {
    if (value == 1)
        LEVELSTARTTYPE = "retry";
    else if (value == 0)
        LEVELSTARTTYPE = "new";
}

int LevelManager::MiniGameThreshold() { return MiniGameThreshold(MOREPINATA, CHESTLEVELCOUNT); }

// The value the count of levels must equal for a mini-game to come next. With morePinata at 0, 4
// chest levels still give 1 and 5 give 2; otherwise the step comes between 7 and 8.
int LevelManager::MiniGameThreshold(int morePinata, int chestLevelsWon) {
    if (morePinata != 0) return chestLevelsWon <= 7 ? 1 : 2;
    return chestLevelsWon <= 4 ? 1 : 2;
}

// Copies the counters into a value, so NextKind and AfterWin can work out what follows from their
// argument instead of reading the store.
LevelManager::Schedule LevelManager::StoredSchedule() const {
    Schedule s;
    s.totalLevels = TOTALLEVELCOUNT;
    s.chestCount = CHESTCOUNT;
    s.chestDue = ENABLECHEST != 0;
    s.chestLevels = CHESTLEVELCOUNT;
    s.morePinata = MOREPINATA;
    s.chestRecords = PinataLevel.size();
    return s;
}

// Keeps the order of ChooseTemplate: a due chest goes before a mini-game, and that before an
// ordinary level. Test, mystery and rescue levels are not part of the schedule, so a change to the
// order there has to be made here too.
LevelType LevelManager::NextKind(const Schedule& s) {
    if (s.chestDue) return LevelType::Pinata;
    if (s.totalLevels == MiniGameThreshold(s.morePinata, s.chestLevels)) return LevelType::MiniGame;
    return LevelType::Level;
}

// Moves a schedule past one win. With a threshold of 1 and no chest due, an ordinary win takes
// totalLevels from 0 to 1, NextKind then answers MiniGame, and winning that sets it back to 0.
void LevelManager::AfterWin(Schedule& s, LevelType won) {
    if (won == LevelType::Pinata) {
        // The test for 2 or 3 uses the raw new count, before InRange fits it to the list. A chest
        // win returns early, so it does not count towards the next chest.
        int chests = StoredInt::SaturatingAdd(s.chestLevels, 1);
        if (chests == 2 || chests == 3) s.totalLevels = 0;
        s.chestLevels = InRange(chests, s.chestRecords);
        s.chestDue = false;
        return;
    }
    s.totalLevels = won == LevelType::MiniGame ? 0 : StoredInt::SaturatingAdd(s.totalLevels, 1);
    UIController::ChestCount chest = UIController::CheckBonusLevel(s.chestCount, s.morePinata, s.chestLevels);
    s.chestCount = chest.count;
    // Only ever raised here: a chest that is due stays due until a chest level is won.
    if (chest.due) s.chestDue = true;
}

void LevelManager::Init() {
    if (GameManager* g = GameManager::Instance) {
        g->currentGamePlayState = GameManager::GamePlayState::Menu;
        g->SwitchState();
    }
    bonusKnife = 0;
    // mystryLevel is only raised here and keeps an earlier true, while rescueLevel follows its
    // stored flag both ways.
    if (MYSTERYLEVEL == 1) mystryLevel = true;
    rescueLevel = RESCUELEVEL == 1;
    if (KNIFETEASER != 0) {
        spKnife = SPKNIFE == 1;
        if (spKnife)
            if (UIController* ui = UIController::instance)
                for (eng::SceneObject* badge : ui->hud.shopNotification)
                    if (badge && badge->transform.parent()) badge->transform.parent()->gameObject()->SetActive(false);
    }
    // Stopping an earlier load keeps a second Init in the same scene from leaving two sequences
    // running.
    StopSequence(loadSequence_);
    loadSequence_ = StartSequence(LoadLevel());
}

// The handle is kept after the sequence ends, so a valid handle alone does not mean a level is
// still loading.
bool LevelManager::loading() const {
    return loadSequence_.valid() && gameObject->world()->sequences().IsRunning(loadSequence_);
}

// Returns the name at the stored index, and repairs that index in the store when it lies outside
// the list: with 12 entries, a stored 12 becomes 0 and the first name is returned. An empty result
// means there is nothing to spawn.
std::string LevelManager::Entry(const std::vector<std::string>& list, StoredInt& index, const char* listName) const {
    if (list.empty()) {
        eng::log::Error("LevelManager: {} is empty; no level is spawned", listName);
        return {};
    }
    int i = index;
    if (InRange(i, list.size()) != i) {
        // A level that spawns nothing can never be won: the player would be stuck for good.
        eng::log::Warn("LevelManager: {} has no entry {} ({} entries); it starts again from the first", listName, i,
                       list.size());
        index = 0;
        i = 0;
    }
    return list[static_cast<size_t>(i)];
}

// The first matching case wins: test mini-game, mystery, rescue, chest, mini-game, ordinary.
// Choosing can write to the store, because bad indexes are repaired on the way. The rescue checks
// come first so that the direct indexing in the rescue branch stays within its list.
LevelManager::TemplateChoice LevelManager::ChooseTemplate() {
    TemplateChoice c;
    if (rescueLevel && RescueLevel.empty()) {
        eng::log::Warn("LevelManager: a rescue level was taken but RescueLevel is empty; the flag is cleared");
        RESCUELEVEL = 0;
        rescueLevel = false;
    } else if (rescueLevel && (CURRENTRESCUELEVEL < 1 || CURRENTRESCUELEVEL > static_cast<int>(RescueLevel.size()))) {
        // The offer names a record the list does not have (a shorter list after an update, a
        // damaged save): the player paid for a rescue level with a video, so the list starts
        // again from the first, as the other template lists do.
        eng::log::Warn("LevelManager: RescueLevel has no rescue level {} ({} entries); it starts again from the first",
                       static_cast<int>(CURRENTRESCUELEVEL), RescueLevel.size());
        CURRENTRESCUELEVEL = 1;
    }
    // An empty name must stay empty: LoadLevel tells "nothing to spawn" by an empty path, and a
    // bare folder name would be taken for a template that failed to load.
    auto path = [](const char* folder, const std::string& name) {
        return name.empty() ? std::string() : folder + name;
    };
    if (miniGame) {
        // The test value overwrites the stored index, and 0 means no override, so the first entry
        // cannot be forced this way. checkLevel works alike for ordinary levels.
        if (checkMiniGame != 0) MINIGAMECOUNT = checkMiniGame;
        c.choice = Choice::TestMiniGame;
        c.path = path("MiniGames/", Entry(MiniGameLevels, MINIGAMECOUNT, "MiniGameLevels"));
    } else if (mystryLevel) {
        c.choice = Choice::Mystery;
        c.path = path("Mystery/", Entry(MysteryLevelTemplates, CURRENTMYSTERYLEVEL, "MysteryLevelTemplates"));
    } else if (rescueLevel) {
        c.choice = Choice::Rescue;
        // Counted from 1, and the offer that set the flag named the record: the record itself.
        c.path = path("Rescue/", RescueLevel[static_cast<size_t>(CURRENTRESCUELEVEL.plus(-1))].Level);
    } else if (ENABLECHEST != 0) {
        c.choice = Choice::Chest;
        std::vector<std::string> names;
        for (auto& p : PinataLevel) names.push_back(p.Level);
        c.path = path("Piniata/", Entry(names, CHESTLEVELCOUNT, "PinataLevel"));
    } else if (TOTALLEVELCOUNT == MiniGameThreshold()) {
        c.choice = Choice::MiniGame;
        c.path = path("MiniGames/", Entry(MiniGameLevels, MINIGAMECOUNT, "MiniGameLevels"));
    } else {
        if (checkLevel != 0) CURRENTLEVEL = checkLevel;
        c.choice = Choice::Ordinary;
        c.path = path("Levels/", Entry(LevelTemplates, CURRENTLEVEL, "LevelTemplates"));
    }
    return c;
}

// Runs as a sequence because it may have to wait. An empty path is not treated as a broken
// template: the sequence goes on to the HUD with loadedLevel null.
eng::Sequence LevelManager::LoadLevel() {
    TemplateChoice c = ChooseTemplate();
    loadedLevel = nullptr;
    loadedTemplate_.clear();
    if (!c.path.empty()) {
        // Only a template (a scene object tree) is spawned; a missing or broken one is logged by
        // the loader and the scene plays without a level.
        if (auto t = eng::Resources::LoadTemplate(c.path)) {
            loadedLevel = eng::ObjectPool::Spawn(t);
            if (loadedLevel) loadedTemplate_ = c.path;
        }
    }
    if (!c.path.empty() && !loadedLevel) {
        // On true the counters or flags have already moved, so the reload below chooses again from
        // changed values.
        if (!SkipBrokenTemplate(c.choice, c.path)) co_return;
        // The load that brought this scene is still finishing; a reload asked for now would be
        // taken for that same load.
        while (MainManager::mainManager && MainManager::mainManager->sceneState != MainManager::SceneState::Run)
            co_await eng::NextFrame();
        MainManager::SwitchScene("Gameplay");
        co_return;
    }
    // Only a successful spawn clears the count, which therefore measures failures in a row across
    // scene reloads.
    if (loadedLevel) brokenInARow_ = 0;
    if (EnvironmentManager* env = EnvironmentManager::instance)
        env->ShowBackdrop(loadedLevel, c.choice == Choice::Rescue);
    // A rescue level gets the kind Level below, so offLevel_ is what sets it apart from an
    // ordinary one.
    offLevel_ = c.choice == Choice::Mystery || c.choice == Choice::Rescue;
    kindInPlay_ = c.choice == Choice::Mystery                                        ? LevelType::MysteryLevel
                  : c.choice == Choice::Chest                                        ? LevelType::Pinata
                  : c.choice == Choice::MiniGame || c.choice == Choice::TestMiniGame ? LevelType::MiniGame
                                                                                     : LevelType::Level;
    if (UIController* ui = UIController::instance) ui->UpdateLevelIcon();
    auto label = [](const std::string& text) {
        if (UIController* ui = UIController::instance) ui->UpdateLevelCount(text);
    };
    // A test mini-game ends here, with no label and no start event.
    if (c.choice == Choice::TestMiniGame) co_return;
    if (c.choice == Choice::Rescue) {
        label("Rescu Level");  // untranslated and misspelt, as the game shows it
        co_return;
    }
    // The numbers are the spawned level's: taken now, they cannot be those of a win that a
    // screen holding game time (the weapon choice) lets come first.
    pendingStart_ = PendingStart{c.choice, LEVELCOUNT.plus(1), CURRENTMYSTERYLEVEL.plus(1), MLFAILED != 0,
                                 Progress::LevelLabelNumber()};
    co_await eng::Seconds(0.2f);
    SendLevelStart();
}

// Sends the start at most once per filed PendingStart: it is taken and cleared before anything
// goes out, so a repeated call returns at once.
void LevelManager::SendLevelStart() {
    if (!pendingStart_) return;
    PendingStart p = *pendingStart_;
    pendingStart_.reset();
    auto label = [](const std::string& text) {
        if (UIController* ui = UIController::instance) ui->UpdateLevelCount(text);
    };
    auto& loc = eng::Localization::Get();
    AnalyticsManager* analytics = AnalyticsManager::instance;
    switch (p.choice) {
        case Choice::Mystery:
            label(loc.Translate("Mystery Level"));
            if (analytics) {
                analytics->ML_Started(p.mysteryNumber, p.mysteryFailed ? "fail" : "new");
                analytics->OptionsLevelStarted();
            }
            break;
        case Choice::Chest:
            label(loc.Translate("Bonus Level"));
            if (analytics) analytics->LevelStart("bonus", p.levelNumber);
            break;
        case Choice::MiniGame:
            label(loc.Translate("Special Level"));
            if (analytics) analytics->LevelStart("level", p.levelNumber);
            break;
        // Ordinary levels land here; LoadLevel files no start for rescue levels or test
        // mini-games.
        default:
            // Counted wide: a stored order at the top of its range still labels the next level.
            label(loc.Translate("Level {0}", p.order));
            if (analytics) analytics->LevelStart("level", p.levelNumber);
            break;
    }
}

// Makes sure the next load does not pick the same broken entry for the same reason. Returns false
// once there have been more failures in a row than entries in all five lists: with 10 entries, the
// tenth failure still moves on and the eleventh gives up, which ends the chain of reloads.
bool LevelManager::SkipBrokenTemplate(Choice choice, const std::string& path) {
    size_t all = LevelTemplates.size() + MiniGameLevels.size() + PinataLevel.size() + MysteryLevelTemplates.size() +
                 RescueLevel.size();
    if (++brokenInARow_ > static_cast<int>(all)) {
        eng::log::Error("LevelManager: no level template loads; the scene stays without a level");
        return false;
    }
    // In a list of 5, index 4 steps to 5 and is set back to 0.
    auto wrap = [](StoredInt& index, size_t size) {
        index += 1;
        if (index >= static_cast<int>(size)) index = 0;
    };
    switch (choice) {
        case Choice::TestMiniGame:
            // The test switch forces one entry; it would come back every time.
            miniGame = false;
            [[fallthrough]];
        case Choice::MiniGame:
            UpdateMiniGameCount();
            if (MINIGAMECOUNT >= static_cast<int>(MiniGameLevels.size())) MINIGAMECOUNT = 0;
            break;
        case Choice::Mystery:
            wrap(CURRENTMYSTERYLEVEL, MysteryLevelTemplates.size());
            MYSTERYLEVEL = 0;
            mystryLevel = false;
            break;
        // Only the flag is dropped; the record number stays, and the reload chooses among the
        // remaining kinds.
        case Choice::Rescue:
            RESCUELEVEL = 0;
            rescueLevel = false;
            break;
        case Choice::Chest:
            wrap(CHESTLEVELCOUNT, PinataLevel.size());
            ENABLECHEST = 0;
            break;
        case Choice::Ordinary:
            wrap(CURRENTLEVEL, LevelTemplates.size());
            break;
    }
    eng::log::Warn("LevelManager: {} did not load; moving on to the next level", path);
    return true;
}

void LevelManager::UpdateMiniGameCount() {
    // Computed first, each stored once: the next mini-game comes already wrapped to the list.
    MINIGAMECOUNT = InRange(StoredInt::SaturatingAdd(MINIGAMECOUNT, 1), MiniGameLevels.size());
    // From a stored 0 the sum is 1, so the level count restarts at 0, which matches neither
    // threshold, and the next level is not another mini-game. Only a negative stored count skips
    // this: -3 becomes -2 and TOTALLEVELCOUNT is kept.
    int minis = StoredInt::SaturatingAdd(TOTALMINICOUNT, 1);
    if (minis >= 1) {
        TOTALLEVELCOUNT = 0;
        minis = 0;
    }
    TOTALMINICOUNT = minis;
}

void LevelManager::LoadLevel(int level) { SelectLevel(level); }

// Levels are numbered from 1 here and indexed from 0 in the store, so 5 stores 4. Zeroing the
// level count and the chest flag rules out the mini-game and chest branches, which ChooseTemplate
// tests before the ordinary one.
void LevelManager::SelectLevel(int level) {
    eng::PreferenceStore::Transaction choice(eng::PreferenceStore::Current());
    CURRENTLEVEL = level - 1;
    TOTALLEVELCOUNT = 0;
    ENABLECHEST = 0;
    Progress::NumberFrom(level);
    MainManager::SwitchScene("Gameplay");
}

void LevelManager::LoadMiniGame(int level) {
    MINIGAMECOUNT = level - 1;
    TOTALLEVELCOUNT = 2;
    ENABLECHEST = 0;
    MainManager::SwitchScene("Gameplay");
}

// CHESTLEVELCOUNT is both the record index and the number MiniGameThreshold weighs, so a pick here
// also shifts when mini-games come: choosing 6 stores 5, which gives a threshold of 2 while
// MOREPINATA is 0.
void LevelManager::LoadChest(int level) {
    CHESTLEVELCOUNT = level - 1;
    TOTALLEVELCOUNT = 0;
    ENABLECHEST = 1;
    MainManager::SwitchScene("Gameplay");
}

void LevelManager::UnloadScene() { eng::ObjectPool::ReturnAll(); }

}  // namespace twang
