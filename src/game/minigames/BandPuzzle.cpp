/*
 * Turns each cut into at most one result for the puzzle. CheckNumberBands asks the derived
 * manager's Recount for a verdict, and once that is no longer Open it closes the puzzle, writes
 * the HUD, calls OnLost or OnWon, reports, and sets the game-play state last. The other functions
 * help the derived managers gather, count and hide their bands, and word the load-time rules for
 * their Describe.
 */
#include "game/minigames/BandPuzzle.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/text/Localization.h"
#include "game/flow/GameManager.h"
#include "game/minigames/MiniGameHud.h"
#include "game/missions/MissionManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/shared/Progress.h"
#include "game/shared/Widgets.h"

namespace twang {

namespace {

// An empty tag list accepts every object; otherwise one matching tag is enough.
bool Tagged(const eng::SceneObject* o, std::initializer_list<std::string_view> tags) {
    if (tags.size() == 0) return true;
    return std::find(tags.begin(), tags.end(), std::string_view(o->tag)) != tags.end();
}

}  // namespace

void BandPuzzle::DescribeTexts(eng::Describer& d) {
    d.field("miniGameText", miniGameText);
    d.field("miniGameSolutionText", miniGameSolutionText);
    d.field("miniGameWrongText", miniGameWrongText);
}

// A band counts as standing only while its own object is active; a null entry counts as gone.
int BandPuzzle::CountActive(const std::vector<eng::SceneObject*>& bands) {
    int n = 0;
    for (eng::SceneObject* b : bands)
        if (b && b->activeSelf()) ++n;
    return n;
}

void BandPuzzle::Hide(const std::vector<eng::SceneObject*>& bands) {
    for (eng::SceneObject* b : bands)
        if (b) b->SetActive(false);
}

// `out` is cleared first, so a null group leaves it empty rather than with old entries. With
// `first` at 1, child 0 is passed over and the bands start at child 1.
void BandPuzzle::Collect(eng::SceneObject* group, int first, std::vector<eng::SceneObject*>& out,
                         std::initializer_list<std::string_view> tags) {
    out.clear();
    if (!group) return;
    eng::Transform& t = group->transform;
    for (int i = first; i < t.childCount(); ++i) {
        eng::SceneObject* c = t.GetChild(i)->gameObject();
        if (Tagged(c, tags)) out.push_back(c);
    }
}

eng::Sequence BandPuzzle::InitAfter(float delay) {
    co_await eng::Seconds(delay);
    Init();
}

void BandPuzzle::Init() { minigame_hud::ShowPrompt(minigame_hud::Localised(miniGameText)); }

void BandPuzzle::CheckNumberBands() {
    // The stroke that decided may go on cutting in the same frame; those cuts change nothing.
    if (decided_) return;
    Verdict v = Recount();
    if (v == Verdict::Open) return;
    // Set before the hooks and the state change, so that a further check set off by any of them
    // returns at the top.
    decided_ = true;
    // The stored count starts from 0 and the report from 1: a LEVELCOUNT of 4 is reported as level
    // 5.
    int levelNumber = Progress::LEVELCOUNT.plus(1);
    if (v == Verdict::Lost) {
        OnLost();
        minigame_hud::HidePromptShowSolution();
        if (WritesFailureLine()) minigame_hud::SetFailure(minigame_hud::Localised(miniGameWrongText));
        if (AnalyticsManager* a = AnalyticsManager::instance) a->LevelFailed("level", levelNumber);
        if (GameManager* gm = GameManager::Instance) gm->CURRENTGAMEPLAYSTATE(GameManager::GamePlayState::Lose);
        return;
    }
    minigame_hud::HidePromptShowSolution();
    minigame_hud::SetSolution(minigame_hud::Localised(miniGameSolutionText));
    OnWon();
    if (AnalyticsManager* a = AnalyticsManager::instance) a->LevelComplete("level", levelNumber);
    MissionType m = MissionType::Rubberband;
    if (WinMission(m)) CountMission(m);
    if (GameManager* gm = GameManager::Instance) gm->CURRENTGAMEPLAYSTATE(GameManager::GamePlayState::Win);
}

// Returns an empty string when the rule holds, otherwise the complaint. It gathers through
// Collect, so it judges by the same children and tags the puzzle would get.
std::string GroupRule(eng::SceneObject* group, int first, std::initializer_list<std::string_view> tags) {
    if (!group) return "names no group";
    std::vector<eng::SceneObject*> bands;
    BandPuzzle::Collect(group, first, bands, tags);
    if (!bands.empty()) return {};
    return "\"" + group->name + "\" holds no bands" +
           (first > 0 ? " (its children from index " + std::to_string(first) + " on are its bands)" : std::string());
}

// Extra entries are fine. With 3 for a need of 4 it says "has 3 entries, needs one per entry of"
// the named list, "(4)".
std::string AtLeastAsLong(size_t have, size_t need, const char* what) {
    if (have >= need) return {};
    return "has " + std::to_string(have) + " entries, needs one per entry of " + what + " (" + std::to_string(need) +
           ")";
}

}  // namespace twang
