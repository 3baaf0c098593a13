#pragma once
// The game's use of remote configuration: none of the remote values changes how it plays. The
// manager only listens for the remote-ready event and, every time it starts, switches the
// floating bonus-knife offer and the not-ready overlay of the offer buttons on, so a normal run
// always has them; only the debug test groups set them otherwise, until the next start.
//
// The probe beside it reads the four placeholder keys and writes what it got to the log, to see
// from a device's log that remote values reach the game at all.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace eng {
class Describer;
}

namespace twang {

class RemoteManager : public eng::Component {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // The handler of the remote-ready event. The game takes nothing from remote values.
    void SetRemoteConfig(bool ready);

private:
    eng::Event<bool>::Token token_ = 0;
};

class RemoteValuesProbe : public eng::Component {
public:
    // The keys read; a layout may name others.
    std::string stringKey = "_stringKey";
    std::string intKey = "_intKey";
    std::string boolKey = "_boolKey";
    std::string floatKey = "_floatKey";

    void Describe(eng::Describer& d);
    void Awake() override;
};

}  // namespace twang
