/*
 * Links two components to the services facade. One holds a subscription to the remote-ready event
 * from Awake to OnDestroy and sets two Progress switches at each start; the other reads one remote
 * value of each type and logs the results.
 */
#include "game/services/RemoteManager.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/services/PublisherServices.h"
#include "game/shared/Progress.h"

namespace twang {

ENG_COMPONENT(RemoteManager);
ENG_COMPONENT(RemoteValuesProbe);

void RemoteManager::Awake() {
    // The handler captures `this`, so the token must be kept and given back in OnDestroy;
    // otherwise the event would call into a destroyed component.
    token_ = PublisherServices::RemoteValuesReady.Subscribe([this](bool ready) { SetRemoteConfig(ready); });
}

void RemoteManager::Start() {
    // Every start, whatever a test group stored in the last run.
    Progress::FLOATINGRV = 1;
    Progress::ADNOTREADY = 1;
}

void RemoteManager::OnDestroy() {
    // A zero token means no subscription, so a destroy without an earlier Awake does nothing.
    if (token_) PublisherServices::RemoteValuesReady.Unsubscribe(token_);
    token_ = 0;
}

void RemoteManager::SetRemoteConfig(bool) {}

void RemoteValuesProbe::Describe(eng::Describer& d) {
    d.field("stringKey", stringKey);
    d.field("intKey", intKey);
    d.field("boolKey", boolKey);
    d.field("floatKey", floatKey);
}

void RemoteValuesProbe::Awake() {
    using P = PublisherServices;
    eng::log::Alert("ZK_DEBUG:: RemoteValuesProbe:: start");
    std::string s = P::RemoteString(stringKey, "");
    eng::log::Alert("ZK_DEBUG:: RemoteValuesProbe:: {} = \"{}\"", stringKey, s);
    // The fallbacks mark a key without a value: 999 here.
    int i = P::RemoteInt(intKey, 999);
    eng::log::Alert("ZK_DEBUG:: RemoteValuesProbe:: {} = {}", intKey, i);
    bool b = P::RemoteBool(boolKey, true);
    eng::log::Alert("ZK_DEBUG:: RemoteValuesProbe:: {} = {}", boolKey, b ? "True" : "False");
    float f = P::RemoteFloat(floatKey, 999.0f);
    eng::log::Alert("ZK_DEBUG:: RemoteValuesProbe:: {} = {}", floatKey, f);
    eng::log::Alert("ZK_DEBUG:: RemoteValuesProbe:: end");
}

}  // namespace twang
