#pragma once
// An entry of the level-select screen: shows the name of the template it stands for.
#include "engine/core/Component.h"
#include "game/shared/GameTypes.h"

namespace eng {
class Text;
class Describer;
}  // namespace eng

namespace twang {

class LevelButton : public eng::Component {
public:
    LevelType levelType = LevelType::Level;
    int levelCount = 0;              // index into the list of `levelType`
    eng::Text* levelText = nullptr;  // the text of child 0, taken on the first frame

    void Describe(eng::Describer& d);
    void Start() override;
};

}  // namespace twang
