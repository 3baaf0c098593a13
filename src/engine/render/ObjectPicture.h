#pragma once
// A picture of one object as the renderer draws it, with a transparent background: for icons of
// 3D models (a shop's item pictures) made offscreen, at content-build time or once at load.
//
// The object is framed by a camera made for the purpose (looking along `viewDirection` at the
// centre of its renderers' bounds, far enough back to fit them) and drawn twice, over black and
// over white; the difference between the two gives each pixel's coverage, so soft edges and
// multisampling keep their true alpha. Everything else the world draws is drawn too: call it
// with the object alone in view. Needs a current GL context (a window, or the offscreen video
// driver) and the render system; false otherwise.
#include "engine/core/Math.h"
#include "engine/render/Screenshot.h"

namespace eng {

class RenderSystem;
class SceneObject;

struct PictureSettings {
    Vec3 viewDirection{-1, -0.35f, 0.55f};  // from the camera towards the object
    float fieldOfView = 30;                 // vertical, degrees
    float margin = 0.92f;                   // times the bounds' radius framed (the box's sphere is generous)
};

// `out` takes the window's size (all of its drawable, also where the game's screen is a
// letterboxed part of it), rows top first, straight (not premultiplied) alpha.
bool RenderObjectPicture(RenderSystem& render, SceneObject& subject, const PictureSettings& settings, Screenshot& out);

}  // namespace eng
