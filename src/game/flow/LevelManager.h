#pragma once
// Which level the play scene plays, and every lasting value of the player's progress.
//
// LevelManager lives from the scene "Level" to the end of the run. Each load of "Gameplay" asks
// it once (Init) to choose a template from the stored counters and spawn it; the same stored
// values always give the same template. The counters are advanced elsewhere: after a win by the
// level result (GameManager::StoreLevelResult), by the level-end flow, the level select and the
// rewarded offers.
//
// The upper-case properties (LEVELCOUNT, COINSCOUNT ...) are the stored progress, declared in
// game/shared/Progress.h and named here as LevelManager's, as the game's design names them.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/shared/GameTypes.h"
#include "game/shared/Progress.h"

namespace eng {
class Text;
class Image;
class Describer;
}  // namespace eng

namespace twang {

class LevelManager : public eng::Component, public Progress {
public:
    static inline LevelManager* instance = nullptr;

    // 1 while the floating bonus knife is in use this level: upper case like the stored values,
    // but not stored.
    int BONUSKNIFE() const { return bonusKnife; }
    void BONUSKNIFE(int v) { bonusKnife = v; }

    // ---- Template lists and loading widgets, from the scene layout --------------------------
    std::vector<std::string> LevelTemplates;         // under "Levels/"
    std::vector<std::string> MiniGameLevels;         // under "MiniGames/"
    std::vector<std::string> MysteryLevelTemplates;  // under "Mystery/"
    std::vector<PinataData> PinataLevel;             // under "Piniata/", the folder's kept spelling
    std::vector<::twang::RescueLevel> RescueLevel;   // under "Rescue/"
    std::vector<eng::SpritePtr> levelIcon;           // pictures of the level strip
    eng::Ref<eng::Text> loadingProgress;
    eng::Ref<eng::Image> loadingBar;
    eng::Ref<eng::SceneObject> loadedLevel;
    // Test switches: always the current mini-game; force the ordinary or mini-game index.
    bool miniGame = false;
    int checkLevel = 0;
    int checkMiniGame = 0;

    // ---- Run-time flags ----------------------------------------------------------------------
    bool mystryLevel = false;  // the name the game's design spells
    bool rescueLevel = false;
    bool spKnife = false;
    int bonusKnife = 0;

    void Describe(eng::Describer& d);
    void Awake() override;
    void OnDestroy() override;

    // Picks and spawns this scene's level; once per load of "Gameplay".
    void Init();
    eng::Sequence LoadLevel();
    // The spawned level's label and start report, 0.2 s of game time after the spawn, or at once
    // when the level ends first (its end report must never come before its start).
    void SendLevelStart();
    void UpdateMiniGameCount();
    // 1 stores "retry", 0 stores "new"; other values change nothing.
    static void UpdateLevelStartType(int value);

    // Level select: `level` counts from 1; each ends in a load of "Gameplay".
    void LoadLevel(int level);
    // What LoadLevel does, for the interface's level select too: the ordinary level `level`
    // next, its counters reset, in one commit.
    static void SelectLevel(int level);
    void LoadMiniGame(int level);
    void LoadChest(int level);
    void UnloadScene();

    // The mini-game threshold: ordinary wins before a mini-game comes.
    static int MiniGameThreshold();
    static int MiniGameThreshold(int morePinata, int chestLevelsWon);

    // The ordinary schedule as the stored counters stand, for looking ahead (the level strip):
    // which kind of level the counters choose next, and how a win of that kind moves them, by the
    // same rules the win stores. Mystery and rescue levels come only of offers the player takes,
    // so no look ahead foresees them.
    struct Schedule {
        int totalLevels = 0;  // TOTALLEVELCOUNT
        int chestCount = 0;   // CHESTCOUNT
        bool chestDue = false;
        int chestLevels = 0;  // CHESTLEVELCOUNT
        int morePinata = 0;
        size_t chestRecords = 0;
    };
    Schedule StoredSchedule() const;
    static LevelType NextKind(const Schedule& s);
    static void AfterWin(Schedule& s, LevelType won);
    // The kind of level this scene plays (the ordinary schedule's, a mystery or a rescue one).
    LevelType KindInPlay() const { return kindInPlay_; }
    bool PlaysOffLevel() const { return offLevel_; }
    // `index` if it names an entry of a list of `count`, else 0: where a stored index starts again.
    static int InRange(int index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count ? index : 0; }

    // What the stored values choose (the first rule that applies).
    enum class Choice { TestMiniGame, Mystery, Rescue, Chest, MiniGame, Ordinary };
    struct TemplateChoice {
        Choice choice = Choice::Ordinary;
        std::string path;  // resource path; empty when the index is outside its list
    };
    TemplateChoice ChooseTemplate();

    // Resource path of the template spawned for this scene ("" when none).
    const std::string& loadedTemplate() const { return loadedTemplate_; }
    // The loading sequence of this scene has not finished yet.
    bool loading() const;

private:
    // The entry `index` of `list`. A stored index past the end (an older, longer list; a hand-edited
    // store) wraps to the start of the list, and is stored so; only an empty list gives "".
    std::string Entry(const std::vector<std::string>& list, StoredInt& index, const char* listName) const;
    // Moves the counters of `choice` past a template that did not load, so that loading the play
    // scene again gives the player the next level instead of an empty one. False after a run of
    // broken templates as long as every list together: there is nothing left that loads.
    bool SkipBrokenTemplate(Choice choice, const std::string& path);
    static inline int brokenInARow_ = 0;
    eng::SequenceHandle loadSequence_;
    std::string loadedTemplate_;
    LevelType kindInPlay_ = LevelType::Level;
    bool offLevel_ = false;  // a mystery or rescue level: the ordinary schedule waits behind it
    struct PendingStart {
        Choice choice;
        int levelNumber;    // LEVELCOUNT + 1 at the spawn
        int mysteryNumber;  // CURRENTMYSTERYLEVEL + 1 at the spawn
        bool mysteryFailed;
        long long order;  // LEVELORDER + 1 at the spawn
    };
    std::optional<PendingStart> pendingStart_;
    eng::Event<const std::string&>::Token sceneLoadedToken_ = 0;
};

}  // namespace twang
