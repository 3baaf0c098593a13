#pragma once
// The play scene's surroundings: the sky colour, the ground the bonus knife recolours, and the
// backdrop of the level in play. Each kind of level has a scene of its own around the object
// (a meadow, a room, a workshop, a fairground ...), a template of a few far props with the
// colours the camera and the ground take with it, so the object is framed without a rival.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Content.h"
#include "game/shared/GameTypes.h"

namespace eng {
class Describer;
class MeshRenderer;
class SceneObject;
}  // namespace eng

namespace twang {

// On the root of a backdrop template: what the scene around its props is like.
class Backdrop : public eng::Component {
public:
    eng::Color skyColor{0.56f, 0.83f, 1.0f, 1};  // the camera's clear colour and the fog's
    eng::Color groundColor{0.95f, 0.90f, 0.85f, 1};
    // Distance fog, from the camera; none while fogEnd <= fogStart (a room's walls are near).
    float fogStart = 30;
    float fogEnd = 70;

    void Describe(eng::Describer& d);
};

// Which backdrop a kind of level plays in.
struct BackdropChoice {
    GameType level = GameType::Normal;
    eng::TemplateRef backdrop;
    void Describe(eng::Describer& d);
};

class EnvironmentManager : public eng::Component {
public:
    static inline EnvironmentManager* instance = nullptr;

    eng::Color cameraColor{0.55f, 0.80f, 0.98f, 1};
    // The renderer of the object named "Plane", found on the first frame.
    eng::MeshRenderer* ground = nullptr;
    // By the level's kind; a kind with no entry plays in the entry of Normal.
    std::vector<BackdropChoice> backdrops;
    // Rescue levels are ordinary band levels, told apart by how they were chosen.
    eng::TemplateRef rescueBackdrop;
    // The backdrop spawned for the level in play, and its template.
    eng::SceneObject* backdrop = nullptr;

    void Describe(eng::Describer& d);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Puts the backdrop of `level`'s kind around it (`level` may be null: the ordinary one). The
    // same backdrop as before stays where it is.
    void ShowBackdrop(eng::SceneObject* level, bool rescue);

private:
    void FindGround();
    const eng::Template* shown_ = nullptr;
};

}  // namespace twang
