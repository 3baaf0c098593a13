#pragma once
// What the mini-games (the band and knife puzzles) write on the HUD and report when
// they decide, in one place so every kind hides and shows the same lines in the same order.
#include <string>
#include <string_view>

namespace twang {

namespace minigame_hud {

// The translation of a phrase key for the player's language.
std::string Localised(std::string_view key);
// The prompt line shows `text` as given.
void ShowPrompt(std::string_view text);
// The prompt goes and the solution line comes, in that order; the solution line keeps its text.
void HidePromptShowSolution();
void SetSolution(std::string_view text);
// The game-over screen's reason line.
void SetFailure(std::string_view text);
// A bomb went off: the game-over card comes with the blast behind it. The level's own blast is
// gone by then, so the card frames the explosion instead of sitting under it.
void ShowGameOverBlast();
// The level report to analytics and the game-play state, for a won or a lost puzzle.
void Win();
void Lose();

}  // namespace minigame_hud

}  // namespace twang
