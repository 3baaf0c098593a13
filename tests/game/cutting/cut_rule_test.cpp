// The cut rule on its own: every knife kind against every tag on both strokes. The bot plans its
// strokes from this rule and the knife cuts by it, so a wrong row here is a level neither can win.
#include <gtest/gtest.h>

#include "game/cutting/CutRule.h"

namespace {

using twang::CutAction;
using twang::CutRotation;
using twang::KnifeType;

struct RuleRow {
    KnifeType knife;
    const char* tag;
    CutAction sideways;  // the drag moved along x last
    CutAction upDown;    // the drag moved along y last
};

constexpr CutAction N = CutAction::None, V = CutAction::VerticalPiece, H = CutAction::HorizontalPiece,
                    R = CutAction::RandomPiece, B = CutAction::Balloon;

TEST(CutRule, EveryKnifeAgainstEveryTagOnBothStrokes) {
    const RuleRow rows[] = {
        {KnifeType::Light, "Vertical", V, N},
        {KnifeType::Light, "Horizontal", N, H},
        {KnifeType::Light, "Diagonal", R, R},
        {KnifeType::Light, "Balloon", B, B},
        {KnifeType::Light, "Untagged", N, N},
        {KnifeType::Heavy, "Vertical", V, V},
        {KnifeType::Heavy, "Horizontal", H, H},
        {KnifeType::Heavy, "Diagonal", R, R},
        {KnifeType::Heavy, "Balloon", B, B},
        {KnifeType::Heavy, "Wall", N, N},
        {KnifeType::Gun, "Vertical", N, N},
        {KnifeType::Gun, "Horizontal", N, N},
        {KnifeType::Gun, "Diagonal", N, N},
        {KnifeType::Gun, "Balloon", N, N},
        // Tags are compared exactly, as content spells them.
        {KnifeType::Heavy, "vertical", N, N},
        {KnifeType::Heavy, "", N, N},
    };
    for (const RuleRow& r : rows) {
        SCOPED_TRACE(std::string(eng::EnumName(r.knife)) + " / \"" + r.tag + "\"");
        EXPECT_EQ(twang::CutFor(r.knife, r.tag, CutRotation::Horizontal), r.sideways);
        EXPECT_EQ(twang::CutFor(r.knife, r.tag, CutRotation::Vertical), r.upDown);
        EXPECT_EQ(twang::Cuts(r.knife, r.tag, CutRotation::Horizontal), r.sideways != N);
    }
}

}  // namespace
