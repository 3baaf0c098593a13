#pragma once
// A turntable: spins a level's object about its own up axis until the level is won.
#include "engine/core/Component.h"

namespace eng {
class Describer;
}

namespace twang {

class Objects : public eng::Component {
public:
    float speed = 100;  // degrees per second

    void Describe(eng::Describer& d);
    void Update() override;
};

}  // namespace twang
