#pragma once
// A service the frame loop drives (physics, drawing, audio, the window ...). Each hook runs at
// its place in the frame order; see Engine.h.
namespace eng {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual const char* Name() const = 0;
    virtual void PhysicsStep(float /*dt*/) {}  // step 1, once per fixed step
    virtual void AfterPhysics() {}             // step 1, contact and trigger callbacks
    virtual void PollEvents() {}               // step 2, before input is sampled
    virtual void BeforeLateUpdate() {}         // between steps 4 and 5
    virtual void BeforeDraw() {}               // step 7, before any system draws
    virtual void Draw() {}                     // step 7
    virtual void Present() {}                  // step 7, after every Draw
    virtual void EndFrame() {}                 // after step 8
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnLowMemory() {}  // drop what can be made again
};

}  // namespace eng
