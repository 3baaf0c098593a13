/*
 * Supplies the block puzzle's rules to BandPuzzle: which bands count, how the state is judged and
 * what is hidden at the end. GetTotalNumberBands fills the two band lists, which Recount and OnWon
 * then work from, so it has to run before them.
 */
#include "game/minigames/TetrisManager.h"

#include "engine/core/Instance.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "game/shared/Widgets.h"
#include "game/ui/UIController.h"

namespace twang {

ENG_COMPONENT(TetrisManager);

namespace {
// The setup rules and the band lists share these tags, so what is checked is also what is counted.
const std::initializer_list<std::string_view> kBandTags = {"Horizontal", "Vertical", "Diagonal"};
}

void TetrisManager::Describe(eng::Describer& d) {
    DescribeTexts(d);
    d.field("SolutionBlock", SolutionBlock);
    d.field("WrongBlock", WrongBlock);
    d.require("SolutionBlock", [this] { return GroupRule(SolutionBlock, 0, kBandTags); });
    d.require("WrongBlock", [this] { return GroupRule(WrongBlock, 0, kBandTags); });
}

void TetrisManager::Awake() {
    MiniGame::Awake();
    eng::ClaimInstance(instance, this);
}

void TetrisManager::OnDestroy() {
    eng::ReleaseInstance(instance, this);
    MiniGame::OnDestroy();
}

void TetrisManager::Start() { StartSequence(InitAfter(0.3f)); }

// The block prompt goes on the caption's first line when the caption has one (a title over a
// hint), else on the caption itself.
void TetrisManager::Init() {
    UIController* ui = UIController::instance;
    if (!ui || !ui->hud.miniGameText) return;
    eng::Text* target = ui->hud.miniGameText;
    if (eng::Transform* first = ui->hud.miniGameText->gameObject->transform.GetChild(0))
        if (auto* t = first->gameObject()->GetComponent<eng::Text>()) target = t;
    // The caption's own object is shown even when the text goes to its child, since a child is not
    // visible under an inactive parent.
    Show(ObjectOf(ui->hud.miniGameText), true);
    SetText(target, eng::Localization::Get().Translate(miniGameText));
}

void TetrisManager::GetTotalNumberBands() {
    Collect(SolutionBlock, 0, solutionBlockBands, kBandTags);
    Collect(WrongBlock, 0, wrongBlockBands, kBandTags);
    totalSolutionBands = static_cast<int>(solutionBlockBands.size());
    totalWrongBands = static_cast<int>(wrongBlockBands.size());
}

// Counts afresh from the active bands instead of subtracting, so repeated calls agree. With 4
// wrong bands and 3 cut, 1 is left and the first argument is false; at 0 it turns true.
BandPuzzle::Verdict TetrisManager::Recount() {
    totalSolutionBands = CountActive(solutionBlockBands);
    totalWrongBands = CountActive(wrongBlockBands);
    return Judge(totalWrongBands <= 0, totalSolutionBands);
}

void TetrisManager::OnWon() {
    // The wrong block goes as a whole, while the solution loses only its bands and keeps its body.
    Show(WrongBlock, false);
    Hide(solutionBlockBands);
}

}  // namespace twang
