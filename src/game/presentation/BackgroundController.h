#pragma once
// A plain backdrop under the advertising banner at the bottom of the screen, sized to the banner
// whenever the publisher's services report its height, so no game content shows through around
// the banner. The controller lives for the whole run: the first one stays, a later copy removes
// its own object. The last height is kept for the whole process, so a controller made again
// later restores it at once.
//
// The device nudge beside it moves one element down on the one phone whose screen cut-out
// would otherwise cover it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace eng {
class Describer;
class RectTransform;
class SceneObject;
}  // namespace eng

namespace twang {

class BackgroundController : public eng::Component {
public:
    static inline BackgroundController* Instance = nullptr;
    // The last banner height received, in the units of the banner event.
    static inline int backgroundLastHeight = 0;

    eng::SceneObject* backgroundImage = nullptr;
    eng::RectTransform* backgroundRect = nullptr;

    void Describe(eng::Describer& d);
    void Awake() override;
    void OnDestroy() override;

    // The handler of the banner event: `adHeight` 0 or less means no banner.
    void ShowBannersBackground(int adHeight);
    void DebugLog(const std::string& log);

private:
    void Setup();
    bool owner_ = false;
    eng::Event<int>::Token bannerToken_ = 0;
};

class Galaxy_s10e : public eng::Component {
public:
    static constexpr const char* kModel = "samsung SM-G970F";
    static constexpr const char* kName = "Galaxy S10e";
    static constexpr float kNudge = 30;

    eng::RectTransform* rect = nullptr;

    void Start() override;
};

}  // namespace twang
