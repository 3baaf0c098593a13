#include "game/minigames/MiniGame.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/missions/MissionManager.h"

namespace twang {

// Not the managers' usual claim: an older mini-game's object belongs to its own level template
// and goes with it, so the newer one only takes the slot.
void MiniGame::Awake() { current = this; }

void MiniGame::OnDestroy() {
    if (current == this) current = nullptr;
}

namespace {

int CountTagged(eng::Transform& t, std::string_view tag) {
    int n = t.gameObject()->CompareTag(tag) ? 1 : 0;
    for (int i = 0; i < t.childCount(); ++i) n += CountTagged(*t.GetChild(i), tag);
    return n;
}

}  // namespace

int TaggedInTemplate(const eng::Component& c, std::string_view tag) {
    if (!c.gameObject) return 0;
    eng::Transform* root = c.gameObject->transform.root();
    return root ? CountTagged(*root, tag) : 0;
}

void CountMission(MissionType m) {
    if (MissionManager* missions = MissionManager::instance) missions->UpdateMissionCount(m, m);
}

eng::SceneObject* OwnerOf(eng::Collider* c) {
    if (!c) return nullptr;
    eng::Rigidbody* body = c->attachedRigidbody();
    return body ? body->gameObject : c->gameObject;
}

}  // namespace twang
