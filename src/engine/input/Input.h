#pragma once
// One pointer (the finger, or the mouse on a desktop) with touch phases per frame, and the back
// key. Positions are screen pixels with the origin at the bottom left, y up.
//
// Platform events queue up and are taken at the input step of each frame. A frame sees at most
// one press or release, so a tap that goes down and up between two frames still shows Began
// in one frame and Ended in the next; moves in between are folded into the latest position.
//
// The game is played with one finger: the first finger down is the pointer until it lifts, and
// every other finger's presses, moves and lifts are ignored meanwhile (they would otherwise pull
// the knife across the screen between two fingers).
#include <deque>

#include "engine/core/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Stationary;
};

struct PointerEvent {
    enum class Kind { Down, Move, Up, Cancel } kind;
    Vec2 position;
    // Which finger (the platform's id); the mouse and scripted input are finger 0.
    int64_t finger = 0;
};

class Input {
public:
    static void Reset();
    // From the platform layer or a script.
    static void Push(PointerEvent e);
    static void PushBack();
    // Frame step 2.
    static void Sample();

    static int touchCount();
    static const Touch& GetTouch(int index);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    // The back key (Escape, Android back) went down this frame.
    static bool backPressed();
    static bool pointerDown();
    // Events not yet taken (scripts wait for the queue to drain).
    static size_t pending();
};

}  // namespace eng
